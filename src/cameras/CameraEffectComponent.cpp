/*
 * Sets the camera to its rest position plus the present shake each frame, so offsets do not add
 * up.
 */
#include "cameras/CameraEffectComponent.h"

#include "platform/core/Transform.h"
#include "weapons/CameraEffects.h"
#include "weapons/CameraShaker.h"

namespace rb {

void CameraEffectComponent::Start() {
  restPosition = transform().parent() ? transform().localPosition() : transform().position();
}

void CameraEffectComponent::Update() {
  CameraShaker* shaker = CameraEffects::Shaker.get();
  if (!shaker) return;
  float distance = Distance(transform().position(), shaker->PositionShaker);
  // With MaxDistance 100, a shake 25 units away has strength 0.75. A MaxDistance of zero gives no
  // shake instead of a division by zero.
  float strength = MaxDistance > 0.0f ? Clamp(MaxDistance - distance, 0.0f, MaxDistance) / MaxDistance : 0.0f;
  Vec3 offset = shaker->ShakeMagnitude * strength * ShakeMult;
  if (transform().parent())
    transform().SetLocalPosition(restPosition + offset);
  else
    transform().SetPosition(restPosition + offset);
}

}  // namespace rb
