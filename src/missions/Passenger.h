#pragma once
// A passenger: a figure that waits at a stop (shifting from foot to foot and
// waving at the player's vehicle when it comes near), walks where the stop
// sends it, swinging its arms and legs, and stands again when it arrives.
// A passenger is nobody's target: it has no health, no tag the enemies or
// the player's weapons look for and no solid collider (rounds pass through).
// Walking follows a moving spot (the door of the vehicle it boards) when
// given an object to follow.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Passenger : public Component {
 public:
  // Moved by the walk and the idle sway.
  Ref<GameObject> LeftLeg, RightLeg, LeftArm, RightArm;
  float WalkSpeed = 2.6f;  // units per second
  float Stride = 28.0f;    // degrees the legs swing either way
  static constexpr float kArrived = 0.35f;

  // Walks to a fixed spot on the ground.
  void WalkTo(const Vec3& spot);
  // Walks to a spot given in `follow`'s frame, following it as it moves.
  void WalkTo(GameObject& follow, const Vec3& localSpot);
  // Where it is heading now (its own position once it stands).
  Vec3 destination() const;
  bool arrived() const { return !walking_; }
  // Waving at the vehicle, which `near` says is within sight.
  void Wave(bool near) { waving_ = near; }

  void Update() override;

 private:
  void Animate(float dt);

  Vec3 spot_{0.0f};
  Ref<GameObject> follow_;
  bool walking_ = false;
  bool waving_ = false;
  float phase_ = 0.0f;
};

}  // namespace rb
