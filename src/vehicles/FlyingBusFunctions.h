#pragma once
// The transforming bus: drives on its wheels in ground mode, flies on eight
// folded-out rotors in air mode, and fires its weapons in both.
//
// Each mode change is a timed sequence of 1.5 s. Take-off (AirMode) folds the
// display wheels into rotors and the side machine guns away, unfolds the wings
// at 1 s and spins the rotors at 1.5 s; landing (GroundMode) runs the same the
// other way round. The steps are scheduled calls in scaled time, so a paused
// game holds a transformation where it is.
//
// Firing, every frame in both modes (not while the game is paused): the held virtual button "FireMachineGuns"
// fires machine guns A then B, "FireHandleGun" machine guns C then D. Every
// request is LaunchWeapon(0) on the controller concerned: its launcher decides
// by ammunition and fire rate whether a shot leaves.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "weapons/HandleGun.h"

namespace rb {

class AudioSource;
class BoxCollider;
class HelicopterFlightController;
class Rigidbody;
class WeaponController;
class WheeledVehicleController;

// With the weapon system in the build the bus is a HandleGun: a tap on an
// enemy fires its gunner's gun.
class FlyingBusFunctions : public Component, public HandleGun {
 public:
  // What the bus is doing; the four states of the transformation.
  enum class State { Ground, TakeOff, Air, Landing };

  // Rigid-body settings of the two modes (fixed: the feel of the bus rests on them).
  static constexpr float kGroundMass = 2000.0f;
  static constexpr float kGroundDrag = 0.01f;
  static constexpr float kGroundAngularDrag = 0.5f;
  static constexpr float kAirMass = 60.0f;
  static constexpr float kAirDrag = 1.0f;
  static constexpr float kAirAngularDrag = 1.0f;
  static constexpr int kAirConstraints = 80;  // rotation about X and Z frozen
  // Delays of the transformation steps.
  static constexpr float kSwapDelay = 1.0f;     // wings and machine guns change places
  static constexpr float kGravityDelay = 1.0f;  // the lifted bus weighs again
  static constexpr float kFinishDelay = 1.5f;   // rotors spin / wheels take over
  static constexpr int kDisplayWheels = 8;

  // Scene references, in the order a designer sets them.
  Ref<GameObject> VisibleWheels;  // children 0..7: Animator + Spin each
  Ref<GameObject> ActualWheels;
  Ref<Rigidbody> BusRigidbody;
  Ref<WheeledVehicleController> DriveController;
  Ref<HelicopterFlightController> FlightController;
  Ref<BoxCollider> DriveCollider;
  Ref<BoxCollider> FlightCollider;
  Ref<GameObject> WheelColliders;
  Ref<GameObject> LeftWing, RightWing;
  Ref<GameObject> LeftMachineGun, RightMachineGun;
  Ref<GameObject> BusBody;
  Ref<GameObject> AirModeButton;
  Ref<GameObject> GroundModeButton;
  Ref<GameObject> GroundControls;
  Ref<GameObject> AirControls;
  Ref<GameObject> GroundMachineGunsButton;  // with an Image
  Ref<GameObject> AirMachineGunsButton;     // with an Image
  Ref<WeaponController> MachineGunAController, MachineGunBController;
  Ref<WeaponController> MachineGunCController, MachineGunDController;
  Ref<WeaponController> RocketLauncherController;
  Ref<WeaponController> GrenadeLauncherAController, GrenadeLauncherBController;
  Ref<WeaponController> HandleMachineGunController;
  Ref<GameObject> TransformAudio;
  Ref<GameObject> TransformReverseAudio;
  Ref<AudioSource> FlyingSound;  // taken from the bus's own object before the first frame

  State state() const { return state_; }
  static const char* StateName(State state);

  void Start() override;
  void Update() override;

  // The mode buttons.
  void AirMode();
  void GroundMode();

  // Weapons.
  void FireMachineGunsA();
  void FireMachineGunsB();
  void FireMachineGunsC();
  void FireMachineGunsD();
  void FireGrenades();
  void FireRocket();
  void FireHandleGun() override;

  // Take-off steps.
  void MachineGunReplaceWithWings();
  void ActivateFlyWheelRotation();
  void ReestablishGravity();
  // Landing steps.
  void WingsReplaceWithMachineGuns();
  void ActivateGroundWheels();

 private:
  State state_ = State::Ground;
};

}  // namespace rb
