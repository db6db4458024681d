#include "platform/kit/HelicopterFlightController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void HelicopterFlightController::OnEnable() {
  body_ = GetComponentInParent<Rigidbody>();
  holdAltitude_ = transform().position().y;
  holding_ = true;
}

void HelicopterFlightController::FixedUpdate() {
  body_ = GetComponentInParent<Rigidbody>();
  if (!body_ || body_->isKinematic()) return;
  float dt = Time::fixedDeltaTime();
  if (useInputAxes) {
    Input& input = Engine::Current().input();
    liftInput = input.GetAxis(liftAxis);
    forwardInput = input.GetAxis(forwardAxis);
    turnInput = input.GetAxis(turnAxis);
  }
  float lift = Clamp(liftInput, -1.0f, 1.0f);
  float forward = Clamp(forwardInput, -1.0f, 1.0f);
  float turn = Clamp(turnInput, -1.0f, 1.0f);

  Transform& t = body_->transform();
  Vec3 heading = t.forward();
  heading.y = 0.0f;
  heading = Normalized(heading);
  if (heading == Vec3(0.0f)) heading = vec3::forward;

  // Vertical: climb or sink at the lift's rate; idle holds the altitude it
  // had when the stick was let go.
  float y = t.position().y;
  float targetVy;
  if (std::abs(lift) > 0.05f) {
    targetVy = lift * climbSpeed;
    holding_ = false;
  } else {
    if (!holding_) {
      holdAltitude_ = y;
      holding_ = true;
    }
    targetVy = Clamp((holdAltitude_ - y) * response, -climbSpeed, climbSpeed);
  }
  float top = forward >= 0.0f ? forwardSpeed : 0.5f * forwardSpeed;
  Vec3 targetVelocity = heading * (forward * top) + Vec3(0.0f, targetVy, 0.0f);

  // Approach the target velocity at a mass-independent rate, and cancel
  // gravity so that a hover needs no input.
  float blend = 1.0f - std::exp(-response * dt);
  // The body's drag takes its share after each step; aim higher by as much so
  // that the flight settles at the target speeds whatever the drag.
  targetVelocity *= 1.0f + body_->drag() * dt / blend;
  Vec3 v = body_->velocity();
  Vec3 change = (targetVelocity - v) * blend;
  if (body_->useGravity()) {
    PhysicsWorld* world = body_->world();
    Vec3 g = world ? world->gravity() : Physics::gravity();
    change -= g * dt;
  }
  body_->AddForce(change, ForceMode::VelocityChange);

  // Yaw towards the turn rate; roll and pitch of the body stay as they are
  // (the vehicle freezes them).
  Vec3 w = body_->angularVelocity();
  float targetYaw = turn * turnRate;
  w.y += (targetYaw - w.y) * (1.0f - std::exp(-response * 2.0f * dt));
  body_->SetAngularVelocity(w);

  // The visual body banks into the turn and dips its nose when flying forward.
  float tilt = 1.0f - std::exp(-tiltResponse * dt);
  bank_ += (turn * maxBankAngle - bank_) * tilt;
  pitch_ += (forward * maxPitchAngle - pitch_) * tilt;
  if (GameObject* visual = visualBody.get()) visual->transform().SetLocalRotation(Euler(pitch_, 0.0f, -bank_));
}

}  // namespace rb
