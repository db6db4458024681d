#pragma once
// One wheel of a WheeledVehicleController, on a child object of the vehicle.
// The object's position is the top of the suspension; the wheel centre hangs
// suspensionDistance below it when the spring is fully out. The wheel is a ray
// cast, not a collider: it pushes only through its suspension. A wheel whose
// object is inactive (or that is disabled) is taken off the vehicle.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;

class WheelCollider : public Component {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  // Spring and damper per unit of vehicle mass, so a change of mass keeps the
  // ride: stiffness in 1/s² (natural frequency²), damping in 1/s.
  float suspensionStiffness = 40.0f;
  float suspensionDamping = 4.0f;
  // Tyre grip: the largest sideways/forward friction as a multiple of the load.
  float friction = 2.5f;
  bool steer = false;  // turned by the steering input
  bool motor = true;   // driven by the engine
  // Optional wheel model the controller places at the hub and rolls each frame.
  Ref<GameObject> wheelModel;

  // State, updated by the controller every physics step.
  bool isGrounded() const { return grounded_; }
  // 0 (spring fully out) to 1 (fully in).
  float compression() const { return compression_; }
  Vec3 contactPoint() const { return contactPoint_; }
  Vec3 hubPosition() const { return hubPosition_; }
  float steerAngle() const { return steerAngle_; }  // degrees, positive right
  float rollAngle() const { return rollAngle_; }    // degrees rolled so far

 private:
  friend class WheeledVehicleController;
  bool grounded_ = false;
  float compression_ = 0.0f;
  Vec3 contactPoint_{0.0f};
  Vec3 hubPosition_{0.0f};
  float steerAngle_ = 0.0f;
  float rollAngle_ = 0.0f;
};

}  // namespace rb
