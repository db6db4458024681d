#pragma once
// Drives a Rigidbody on its wheels (btRaycastVehicle underneath), tuned for an
// arcade feel: grip that holds at speed, little body roll (tyre forces act as
// if the centre of mass sat at the axles), downforce, a pull back upright and
// steering that narrows as speed rises. Wheels are the WheelCollider
// components on the objects below the vehicle's body; when none steers
// explicitly, the front axle steers. The controller keeps its body from sleeping.
//
// Input: "Vertical" (throttle forward / reverse, or brake against the motion)
// and "Horizontal" (steering, positive right), read each step while canControl.
// With canControl false it ignores input, coasts and brakes gently. While the
// component is disabled it does nothing at all: the wheels leave the world.
// speed is the current forward speed (world units/s); writing it sets the
// vehicle's forward speed at the next step, or at once when the component is
// switched off right after (0 stops it and its drive, sideways slide included).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Rigidbody;
class WheelCollider;

class WheeledVehicleController : public Component {
 public:
  WheeledVehicleController();
  ~WheeledVehicleController() override;

  bool canControl = true;
  float speed = 0.0f;

  // Tuning (scene values).
  float maxSpeed = 22.0f;             // units/s forward
  float maxReverseSpeed = 7.0f;       // units/s backwards
  float acceleration = 9.0f;          // units/s² at full throttle, any mass
  float brakeDeceleration = 18.0f;    // units/s² braking against the motion
  float coastDeceleration = 3.0f;     // units/s² with no input ("brakes gently")
  float maxSteerAngle = 32.0f;        // degrees at rest
  float highSpeedSteerAngle = 14.0f;  // degrees at maxSpeed
  float steerRate = 150.0f;           // degrees per second the wheels turn
  float downforce = 0.04f;            // × mass × speed² newtons, pressing it down
  float rollInfluence = 0.08f;        // 0: tyre forces never roll the body
  float uprightTorque = 4.0f;         // pulls a tilted body upright (to the ground's normal on wheels):
                                      // 4 × this rad/s² per radian of tilt, critically damped, any mass
  std::string verticalAxis = "Vertical";
  std::string horizontalAxis = "Horizontal";

  // The inputs in use this step (-1..1), for displays and the autopilot.
  float throttleInput() const { return throttle_; }
  float steerInput() const { return steer_; }
  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  int groundedWheelCount() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  struct Vehicle;
  void Build();
  void Tear();
  void ApplySpeed(float target);
  bool Stale() const;
  // Wheel states from the last step; with placeModels also the hubs and models.
  void ReadWheels(bool placeModels);

  // A wheel model's rotation relative to the body when first seen at rest:
  // models keep whatever orientation their mesh needs while they roll.
  Quat ModelRest(GameObject& model);
  std::vector<std::pair<Ref<GameObject>, Quat>> modelRest_;

  Rigidbody* body_ = nullptr;
  std::vector<WheelCollider*> wheels_;
  std::unique_ptr<Vehicle> vehicle_;
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  float steerAngle_ = 0.0f;  // degrees
  float reportedSpeed_ = 0.0f;
};

}  // namespace rb
