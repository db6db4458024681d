/*
 * Start takes the two angles from the transform once; after that LateUpdate works from the stored
 * values, turning only the yaw by input and rebuilding the whole pose each frame.
 */
#include "cameras/OrbitCamera.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

float OrbitCamera::ClampAngle(float angle, float min, float max) {
  // At most one turn is undone before the limits apply: -370 becomes -10.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Clamp(angle, min, max);
}

void OrbitCamera::Start() {
  Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  if (auto* body = GetComponent<Rigidbody>()) body->SetConstraints(body->constraints() | kFreezeRotation);
}

void OrbitCamera::LateUpdate() {
  GameObject* followed = target.get();
  if (!followed) return;
  x += Engine::Current().input().GetAxis("Mouse X") * xSpeed * Time::deltaTime();
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  Quat rotation = Euler(y, x, 0.0f);
  transform().SetRotation(rotation);
  transform().SetPosition(followed->transform().position() + rotation * Vec3(0.0f, 0.0f, -distance));
}

}  // namespace rb
