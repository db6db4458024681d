#pragma once
// The physics sandbox ("PhysicsSandbox"): flat ground, a kerb, two ramps, a
// stack of crates, a water pool and the play area around it all, and a car on
// the kit's wheeled vehicle controller, tagged "Player" and driven by the
// "Vertical" and "Horizontal" axes. Driving into the water or out of the play
// area puts the car back at the start. It is the place to tune the driving
// feel; headless, a script drives it and the log below tells what happened.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Scene;
class Collider;
class Rigidbody;
class WheeledVehicleController;

// On the object "Sandbox": what the car has done so far.
class SandboxLog : public Component {
 public:
  Ref<GameObject> car;
  Vec3 startPosition{0.0f};
  float startHeading = 0.0f;

  float distanceDriven = 0.0f;  // along the ground, units
  float topSpeed = 0.0f;        // forward, units/s
  int waterEntries = 0;
  int playAreaExits = 0;
  int resets = 0;
  float airTime = 0.0f;  // seconds with no wheel on the ground

  // Puts the car back at the start, standing still.
  void ResetCar();
  void FixedUpdate() override;
  // The tuning readout in the top-left corner.
  void OnInterface(Painter& painter) override;

 private:
  Vec3 last_{0.0f};
  bool hasLast_ = false;
};

// A hazard volume: the "Player" car entering the water, or leaving the play
// area, counts in the log and sends the car back to the start.
class SandboxZone : public Component {
 public:
  enum class Kind { Water, PlayArea };
  Kind kind = Kind::Water;
  Ref<SandboxLog> log;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

void BuildPhysicsSandbox(Scene& scene);

}  // namespace rb
