#pragma once
// Flies a Rigidbody like an arcade helicopter: lift climbs and descends, forward
// flies along the heading, turn yaws. With no lift input it holds its altitude;
// with no forward input it comes to a hover. A visual body (optional) banks into
// turns and pitches into forward flight; the rigid body itself stays level (the
// vehicle freezes its rotation about X and Z). Mass-independent: the same
// tuning flies 60 kg and 2000 kg. Does nothing while disabled.
//
// Inputs (-1..1) come from the named axes every step while useInputAxes is
// true; on-screen controls and the autopilot feed those axes. With
// useInputAxes false, code writes liftInput, forwardInput and turnInput itself.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;
class Rigidbody;

class HelicopterFlightController : public Component {
 public:
  bool useInputAxes = true;
  std::string liftAxis = "Lift";
  std::string forwardAxis = "Vertical";
  std::string turnAxis = "Horizontal";
  float liftInput = 0.0f;
  float forwardInput = 0.0f;
  float turnInput = 0.0f;

  float climbSpeed = 8.0f;      // units/s at full lift
  float forwardSpeed = 24.0f;   // units/s at full forward (half that backwards)
  float turnRate = 80.0f;       // degrees/s at full turn
  float response = 3.0f;        // 1/s: how fast velocities reach their targets
  float maxBankAngle = 22.0f;   // degrees of visual roll at full turn
  float maxPitchAngle = 10.0f;  // degrees of visual nose-down at full forward
  float tiltResponse = 4.0f;    // 1/s
  Ref<GameObject> visualBody;

  // The altitude held while liftInput is 0.
  float holdAltitude() const { return holdAltitude_; }

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Rigidbody* body_ = nullptr;
  float holdAltitude_ = 0.0f;
  bool holding_ = false;
  float bank_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace rb
