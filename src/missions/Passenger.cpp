/*
 * Walks a figure over the ground in a straight line and poses its limbs from a running phase.
 * WalkTo stores a goal, Update works it out anew each frame through destination(), steps towards
 * it and clears walking_ on arrival. Animate then picks the walking or standing pose from that
 * same flag.
 */
#include "missions/Passenger.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

namespace {

void Swing(const Ref<GameObject>& limb, float pitch, float roll = 0.0f) {
  if (GameObject* go = limb.get()) go->transform().SetLocalEulerAngles(Vec3(pitch, 0.0f, roll));
}

}  // namespace

void Passenger::WalkTo(const Vec3& spot) {
  // Without this, destination() would read the new world spot in the frame of the object followed
  // before.
  follow_ = nullptr;
  spot_ = spot;
  walking_ = true;
}

void Passenger::WalkTo(GameObject& follow, const Vec3& localSpot) {
  follow_ = follow;
  spot_ = localSpot;
  walking_ = true;
}

Vec3 Passenger::destination() const {
  if (!walking_) return transform().position();
  if (GameObject* f = follow_.get()) return f->transform().TransformPoint(spot_);
  return spot_;
}

void Passenger::Update() {
  float dt = Time::deltaTime();
  if (walking_) {
    Vec3 here = transform().position();
    Vec3 to = destination() - here;
    // Height is left out, so the figure keeps its own y and a goal above or below it still counts
    // as reached.
    to.y = 0.0f;
    float distance = Length(to);
    if (distance <= kArrived) {
      walking_ = false;
    } else {
      // The step never overshoots: with 0.4 left and a dt of 0.2 it is 0.4, not 0.52. The distance
      // is above kArrived here, so the divisions never meet zero.
      Vec3 step = to / distance * std::min(distance, WalkSpeed * dt);
      transform().SetPosition(here + step);
      transform().SetRotation(LookRotation(to / distance));
    }
  }
  Animate(dt);
}

// Legs and arms swing opposite ways at a pace that matches the stride; a
// figure that stands shifts its weight, or waves with its right arm.
void Passenger::Animate(float dt) {
  if (walking_) {
    phase_ += dt * WalkSpeed * 3.2f;
    float swing = std::sin(phase_) * Stride;
    Swing(LeftLeg, swing);
    Swing(RightLeg, -swing);
    Swing(LeftArm, -swing * 0.8f);
    Swing(RightArm, swing * 0.8f);
    return;
  }
  phase_ += dt * 2.0f;
  float sway = std::sin(phase_) * 3.0f;
  Swing(LeftLeg, 0.0f, sway);
  Swing(RightLeg, 0.0f, sway);
  Swing(LeftArm, 0.0f, 4.0f);
  if (waving_)
    Swing(RightArm, 0.0f, -150.0f + std::sin(phase_ * 4.0f) * 20.0f);
  else
    Swing(RightArm, 0.0f, -4.0f);
}

}  // namespace rb
