/*
 * Shakes, sounds and then spawns debris in OnEnable, giving each piece its own random place, spin
 * and push.
 */
#include "weapons/ExplosionObject.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/CameraEffects.h"
#include "weapons/EffectSound.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void ExplosionObject::OnEnable() {
  Vec3 at = transform().position();
  CameraEffects::Shake(ShakeForce, at);
  PlayRandomClipAt(Sounds, at);
  // Shake and sound have already gone out, so a blast without debris still has both.
  if (!Prefab) return;
  for (int i = 0; i < Num; ++i) {
    // The integer Range leaves out its upper bound, so after the division sideways offsets run
    // from -1 to 0.9 and upward ones from -1 to 1.9.
    Vec3 offset(static_cast<float>(Random::Range(-10, 10)), static_cast<float>(Random::Range(-10, 20)),
                static_cast<float>(Random::Range(-10, 10)));
    offset /= 10.0f;
    Quat spin = Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f));
    GameObject& piece = WeaponSystem::Spawn(*Prefab, at + offset, spin, LifeTimeObject);
    // For Scale 20 the random sizes are whole numbers from 1 to 19.
    float scale = static_cast<float>(RandomScale ? Random::Range(1, Scale) : Scale);
    piece.transform().SetLocalScale(Vec3(scale));
    if (auto* body = piece.GetComponent<Rigidbody>())
      body->AddForce(
          Vec3(Random::Range(-Force.x, Force.x), Random::Range(-Force.y, Force.y), Random::Range(-Force.z, Force.z)));
  }
}

}  // namespace rb
