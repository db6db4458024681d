#include "vehicles/PlaneController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicles/PlaneEngineFanForce.h"

namespace rb {

namespace {

// Moves an angle toward 0 along the shorter arc by t of its distance.
float TowardLevel(float angle, float t) { return LerpAngle(angle, 0.0f, t); }

// Euler angles read back from a rotation carry rounding: a bank written as
// 30 may read 29.99999. The limits allow for it, so a bank or pitch stops at
// its limit instead of one step beyond it.
constexpr float kLimitSlack = 1e-3f;

}  // namespace

float PlaneController::ClampAngle(float angle) {
  angle = std::abs(angle);
  if (angle > 270.0f) angle -= 360.0f;
  return angle;
}

void PlaneController::OnEnable() {
  rb_ = GetComponent<Rigidbody>();
  capsule_ = GetComponent<CapsuleCollider>();
  audio_ = GetComponent<AudioSource>();
  if (GameObject* cam = mainCam.get())
    if (Camera* camera = cam->GetComponent<Camera>()) camera->farClipPlane = kFarClip;
}

void PlaneController::PlaneForward(float inputValue) {
  forwardInput_ = inputValue;
  if (PlaneEngineFanForce* fan = FanForce.get()) fan->FanRotateSpeed = inputValue * kFanPerThrottle;
}

void PlaneController::SetEnemy(GameObject& target) {
  enemyTarget_ = target;
  lookAtTarget = true;
}

void PlaneController::ClearEnemy() {
  enemyTarget_ = Ref<GameObject>();
  lookAtTarget = false;
}

void PlaneController::FixedUpdate() {
  // The spawn point faces the locked enemy; a lock on an object that is gone
  // points it straight ahead again.
  if (GameObject* spawn = missileSpawnLocation.get()) {
    GameObject* target = enemyTarget_.get();
    if (lookAtTarget && target && !target->destroyed())
      spawn->transform().LookAt(BodyCentre(*target));
    else
      spawn->transform().SetLocalEulerAngles(Vec3(0.0f));
  }
  isGrounded_ = Physics::Raycast(transform().position(), -transform().up(), kProbeLength, layerMask_, hit_);
  TakeInputs();
}

void PlaneController::TakeInputs() {
  const Input& input = Engine::Current().input();
  const float dt = Time::deltaTime();
  Transform& plane = transform();
  Transform* body = planeBody.get() ? &planeBody->transform() : nullptr;

  const float h = takesPlayerInput ? input.GetAxis("Horizontal") : 0.0f;
  if (h == 0.0f || !takeHorizontalInput_) {
    if (body) {
      float roll = body->localEulerAngles().z;
      body->SetLocalEulerAngles(Vec3(0.0f, 0.0f, TowardLevel(roll, dt * tiltBackSpeedMesh)));
    }
  } else if (h > kStickThreshold) {
    Vec3 e = plane.eulerAngles();
    plane.SetEulerAngles(Vec3(e.x, e.y + rotationSpeedH, 0.0f));
    if (body) {
      float roll = body->localEulerAngles().z;
      if (ClampAngle(roll) > -kMaxBank + kLimitSlack && !isGrounded_)
        body->SetLocalEulerAngles(Vec3(0.0f, 0.0f, roll - tiltSpeedMesh));
    }
  } else if (h < -kStickThreshold) {
    Vec3 e = plane.eulerAngles();
    plane.SetEulerAngles(Vec3(e.x, e.y - rotationSpeedH, 0.0f));
    if (body) {
      float roll = body->localEulerAngles().z;
      if (ClampAngle(roll) < kMaxBank - kLimitSlack && !isGrounded_)
        body->SetLocalEulerAngles(Vec3(0.0f, 0.0f, roll + tiltSpeedMesh));
    }
  }
  // A small deflection with turning accepted leaves everything as it is.

  const float v = takesPlayerInput ? input.GetAxis("Vertical") : 0.0f;
  if (v == 0.0f || !takeVerticalInput_) {
    Vec3 e = plane.localEulerAngles();
    float t = dt * tiltBackSpeed;
    plane.SetLocalEulerAngles(Vec3(TowardLevel(e.x, t), e.y, TowardLevel(e.z, t)));
  } else if (v > kStickThreshold) {
    // On the ground the nose wheel stops the nose at level: pushing the
    // stick there would stand the plane on its nose.
    Vec3 e = plane.eulerAngles();
    float pitch = ClampAngle(e.x);
    if (isGrounded_)
      plane.SetEulerAngles(Vec3(std::min(pitch + rotationSpeedV, std::max(pitch, 0.0f)), e.y, 0.0f));
    else if (pitch < kMaxPitch - kLimitSlack)
      plane.SetEulerAngles(Vec3(e.x + rotationSpeedV, e.y, 0.0f));
  } else if (v < -kStickThreshold) {
    Vec3 e = plane.eulerAngles();
    if (ClampAngle(e.x) > -kMaxPitch + kLimitSlack) plane.SetEulerAngles(Vec3(e.x - rotationSpeedV, e.y, 0.0f));
  }

  if (forwardInput_ > 0.0f)
    if (Rigidbody* body_ = rb_.get())
      body_->AddForce(plane.forward() * moveSpeed * forwardInput_ * dt, ForceMode::Acceleration);
}

void PlaneController::FallingDown() {
  Rigidbody* body = rb_.get();
  if (!body) return;
  body->SetUseGravity(true);
  // Lift of one unit per second squared: the throttle-less plane sinks
  // slower than a stone.
  body->AddForce(vec3::up * body->mass(), ForceMode::Force);
  Vec3 e = transform().eulerAngles();
  if (ClampAngle(e.x) < kMaxPitch - kLimitSlack) transform().SetEulerAngles(Vec3(e.x + rotationSpeedV, e.y, 0.0f));
}

void PlaneController::Update() {
  Rigidbody* body = rb_.get();
  if (!body) return;
  const float speed = Length(body->velocity());
  takeVerticalInput_ = speed > kPitchSpeedGate;
  takeHorizontalInput_ = speed > kTurnSpeedGate;

  if (forwardInput_ < kFallThrottle && !isGrounded_)
    FallingDown();
  else
    body->SetUseGravity(false);

  const float now = Time::time();
  if (takesPlayerInput && Engine::Current().input().GetButtonDown("FireMissile") && now > nextFireTime_ + missileRate) {
    nextFireTime_ = now;
    GameObject* spawn = missileSpawnLocation.get();
    if (missile && spawn) {
      const Transform& at = spawn->transform();
      GameObject& copy = Instantiate(*missile, at.position(), at.rotation());
      spawnedMissile_ = copy;
      if (Rigidbody* push = copy.GetComponent<Rigidbody>())
        push->AddForce(copy.transform().forward() * speed * missileSpeedAdjustment, ForceMode::Impulse);
    }
    nextFireTime_ += missileRate;
  }
}

}  // namespace rb
