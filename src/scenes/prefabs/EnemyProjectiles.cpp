// What the enemies fire (the missile, the energy orb), the orb projectile that
// hurts enemies, and what hits and deaths leave (the blast, the hit sparks).
// The enemies' shots and the hit sparks carry a pool record: in a scene with
// the weapon system's pool they are parked and reused, not built per shot.

#include "enemies/EnemyMissileObject.h"
#include "enemies/EnemyOrb.h"
#include "enemies/OrbMover.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "weapons/ObjectPool.h"

namespace rb {

namespace prefab_parts {

// Removes its object a set time after it starts (effects nobody else removes).
class RemoveAfter : public Component {
 public:
  float seconds = 2.0f;
  // The delay is read here, so a builder must set seconds before Start runs, as BlastPrefab does
  // straight after adding the component.
  void Start() override { Destroy(gameObject(), seconds); }
};

}  // namespace prefab_parts

using namespace enemy_parts;

namespace {

using prefab_parts::RemoveAfter;

// Without gravity or drag a launched shot keeps its speed and flies straight, and the frozen
// rotation stops contacts from turning it. The zero sleep threshold keeps the physics from putting
// a slow body to rest.
Rigidbody& Projectile(GameObject& root, float mass) {
  auto& body = root.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetUseGravity(false);
  body.SetDrag(0.0f);
  body.SetAngularDrag(0.0f);
  body.SetConstraints(kFreezeRotation);
  body.SetSleepThreshold(0.0f);
  return body;
}

TrailRenderer& Trail(GameObject& root, Vec4 color, float width, float time) {
  auto& trail = root.AddComponent<TrailRenderer>();
  trail.time = time;
  trail.startWidth = width;
  trail.endWidth = 0.0f;
  trail.startColor = color;
  // The tail keeps the head's RGB and drops alpha to 0, so the trail fades out without shifting
  // towards another colour.
  trail.endColor = Vec4(Vec3(color), 0.0f);
  return trail;
}

ParticleSystem& Burst(GameObject& go, int count, float speed, float lifetime, float size, Vec4 from, Vec4 to) {
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.emissionRate = 0.0f;
  ps.burstCount = count;
  ps.duration = 0.1f;
  ps.startSpeed = speed;
  ps.startLifetime = lifetime;
  ps.startSize = size;
  ps.endSize = size * 2.5f;
  ps.startColor = from;
  ps.endColor = to;
  ps.coneAngle = 180.0f;
  ps.playOnAwake = true;
  return ps;
}

}  // namespace

const Prefab& EnemyMissilePrefab(float damage) {
  // Damage is part of the key because it is fixed in the template: the default drone's 30 and the
  // swarm drone's 18 need two missile prefabs, while enemies with equal damage share one.
  // Vec3(damage) just repeats the number to suit Key.
  return CachedPrefab(Key("missile", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("EnemyMissile", [damage](GameObject& root) {
      Projectile(root, 1.0f);
      layers::ApplyLayerMatrix();
      root.SetLayer(layers::kEnemyShot);
      // The 90 degree turn about X lays the cylinder along Z, the axis on which the nose, fins and
      // flame are placed and along which the capsule below runs.
      Shape(root, "Body", Cylinder(0.16f, 1.1f, 8), Paint(Vec4(0.85f, 0.85f, 0.8f, 1.0f)), Vec3(0.0f),
            Vec3(90.0f, 0.0f, 0.0f));
      Shape(root, "Nose", Cone(0.16f, 0.35f), Paint(kRedGlow), Vec3(0.0f, 0.0f, 0.72f), Vec3(90.0f, 0.0f, 0.0f));
      Shape(root, "Fins", Box(Vec3(0.6f, 0.05f, 0.25f)), Paint(kDark), Vec3(0.0f, 0.0f, -0.45f));
      Shape(root, "Flame", Sphere(0.14f), Glow(Vec4(1.0f, 0.6f, 0.15f, 1.0f)), Vec3(0.0f, 0.0f, -0.6f));
      Trail(root, Vec4(0.8f, 0.8f, 0.8f, 0.6f), 0.3f, 0.5f);
      // Direction 2 is the Z axis. The radius of 0.3 is nearly twice the body's 0.16, so near
      // misses count as hits. As a trigger it reports overlaps without pushing what it meets.
      auto& hit = root.AddComponent<CapsuleCollider>();
      hit.SetRadius(0.3f);
      hit.SetHeight(1.4f);
      hit.SetDirection(2);
      hit.SetIsTrigger(true);
      auto& missile = root.AddComponent<EnemyMissileObject>();
      missile.PlayerDamageCounter = damage;
      missile.HitParticles = &HitSparksPrefab();
      root.AddComponent<ObjectPool>();
    });
  });
}

const Prefab& EnergyOrbPrefab(float damage) {
  // The "orb" prefix keeps this key apart from a missile or player orb of the same damage, since
  // all of them share one cache.
  return CachedPrefab(Key("orb", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("EnergyOrb", [damage](GameObject& root) {
      Projectile(root, 0.2f);
      layers::ApplyLayerMatrix();
      root.SetLayer(layers::kEnemyShot);
      // A sphere needs no turning, so the mesh sits on the root itself and not on a child as the
      // missile's parts do.
      root.AddComponent<MeshRenderer>(Sphere(0.22f), Glow(Vec4(0.95f, 0.25f, 1.0f, 1.0f)));
      Trail(root, Vec4(0.9f, 0.3f, 1.0f, 0.8f), 0.25f, 0.25f);
      auto& hit = root.AddComponent<SphereCollider>();
      hit.SetRadius(0.35f);
      hit.SetIsTrigger(true);
      auto& orb = root.AddComponent<EnemyOrb>();
      orb.DamageMultiplier = damage;
      orb.DestroyTime = 3.0f;
      root.AddComponent<ObjectPool>();
    });
  });
}

// Unlike the two enemy shots, this one is not put on the enemy-shot layer and gets no ObjectPool
// component.
const Prefab& OrbProjectilePrefab(float damage) {
  return CachedPrefab(Key("playerorb", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("OrbProjectile", [damage](GameObject& root) {
      Projectile(root, 1.0f);
      root.AddComponent<MeshRenderer>(Sphere(0.35f), Glow(Vec4(0.2f, 0.85f, 1.0f, 1.0f)));
      Trail(root, Vec4(0.3f, 0.9f, 1.0f, 0.8f), 0.4f, 0.3f);
      auto& hit = root.AddComponent<SphereCollider>();
      hit.SetRadius(0.5f);
      hit.SetIsTrigger(true);
      auto& orb = root.AddComponent<OrbMover>();
      orb.DamageMultiplier = damage;
      orb.HitParticles = &HitSparksPrefab();
    });
  });
}

const Prefab& BlastPrefab() {
  // With no parameters to tell versions apart, one function-local static does the job of the
  // cache, and its address is stable for those who keep a pointer to it.
  static const Prefab prefab{
      "Blast", [](GameObject& root) {
        Burst(root, 70, 11.0f, 0.9f, 0.9f, Vec4(1.0f, 0.75f, 0.2f, 1.0f), Vec4(0.6f, 0.1f, 0.0f, 0.0f));
        GameObject& smoke = Child(root, "Smoke");
        // Smoke outlasts the flash, 2.2 seconds against 0.9. With the 0.1 second burst it is over
        // by about 2.3, so removing the root at 2.5, which takes this child along, does not cut it
        // short.
        auto& s = Burst(smoke, 30, 3.0f, 2.2f, 1.4f, Vec4(0.25f, 0.22f, 0.2f, 0.8f), Vec4(0.1f, 0.1f, 0.1f, 0.0f));
        // Upward gravity makes the smoke rise.
        s.gravity = Vec3(0.0f, 1.5f, 0.0f);
        s.emissive = false;
        root.AddComponent<RemoveAfter>().seconds = 2.5f;
      }};
  return prefab;
}

const Prefab& HitSparksPrefab() {
  static const Prefab prefab{"HitSparks", [](GameObject& root) {
                               // Sparks live 0.4 seconds, well inside the one-second LifeTime, so
                               // they have faded before the object goes. Gravity of -9 bends them
                               // down by about 0.5 * 9 * 0.4 * 0.4 = 0.72 units over that life.
                               auto& ps = Burst(root, 24, 7.0f, 0.4f, 0.25f, Vec4(1.0f, 0.9f, 0.4f, 1.0f),
                                                Vec4(1.0f, 0.3f, 0.0f, 0.0f));
                               ps.gravity = Vec3(0.0f, -9.0f, 0.0f);
                               // Gone (or back in the pool) a second after each hit.
                               root.AddComponent<ObjectPool>().LifeTime = 1.0f;
                             }};
  return prefab;
}

}  // namespace rb
