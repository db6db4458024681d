#include "vehicles/FlyingBusFunctions.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kit/HelicopterFlightController.h"
#include "platform/kit/Spin.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "weapons/WeaponController.h"

namespace rb {

namespace {

void Show(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

template <class T>
void Switch(const Ref<T>& component, bool enabled) {
  if (T* c = component.get()) c->SetEnabled(enabled);
}

// A fire button that stops taking touches lets a finger through to whatever
// lies under it; its twin of the other mode takes them instead.
void TakesTouches(const Ref<GameObject>& button, bool takes) {
  if (GameObject* go = button.get())
    if (Image* image = go->GetComponent<Image>()) image->raycastTarget = takes;
}

void Launch(const Ref<WeaponController>& controller) {
  if (WeaponController* c = controller.get()) c->LaunchWeapon(0);
}

// Runs fn on the components T of display wheels 0..7, in child order.
template <class T, class Fn>
void EachWheel(const Ref<GameObject>& wheels, Fn fn) {
  GameObject* parent = wheels.get();
  if (!parent) return;
  Transform& t = parent->transform();
  int count = std::min(t.childCount(), FlyingBusFunctions::kDisplayWheels);
  for (int i = 0; i < count; ++i)
    if (T* c = t.GetChild(i)->gameObject().GetComponent<T>()) fn(*c);
}

void Trigger(const Ref<GameObject>& object, const char* trigger) {
  if (GameObject* go = object.get())
    if (Animator* animator = go->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

const char* FlyingBusFunctions::StateName(State state) {
  switch (state) {
    case State::Ground: return "ground";
    case State::TakeOff: return "take-off";
    case State::Air: return "air";
    case State::Landing: return "landing";
  }
  return "ground";
}

void FlyingBusFunctions::Start() {
  FlyingSound = GetComponent<AudioSource>();
  Show(RightWing, false);
  Show(LeftWing, false);
}

void FlyingBusFunctions::Update() {
  // A paused game (time scale 0) fires nothing: a key held on the pause
  // screen would otherwise leave a volley hanging in the frozen air.
  if (Time::timeScale() <= 0.0f) return;
  // Both buttons are read in every mode: the mode only decides which
  // on-screen fire button can be pressed. A before B, C before D.
  const Input& input = Engine::Current().input();
  if (input.GetButton("FireMachineGuns")) {
    FireMachineGunsA();
    FireMachineGunsB();
  }
  if (input.GetButton("FireHandleGun")) {
    FireMachineGunsC();
    FireMachineGunsD();
  }
}

void FlyingBusFunctions::AirMode() {
  state_ = State::TakeOff;
  Show(TransformAudio, true);
  Show(GroundControls, false);
  TakesTouches(GroundMachineGunsButton, false);
  TakesTouches(AirMachineGunsButton, true);
  Switch(FlightCollider, true);
  Switch(DriveCollider, false);
  Show(WheelColliders, false);
  Show(VisibleWheels, true);
  Show(ActualWheels, false);
  if (WheeledVehicleController* drive = DriveController.get()) {
    drive->canControl = false;
    drive->speed = 0.0f;
    drive->SetEnabled(false);
  }
  Switch(FlightController, true);
  // Every animator is on before the first trigger, so the eight folds start together.
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetEnabled(true); });
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetTrigger("AirMode"); });
  Trigger(LeftMachineGun, "AirMode");
  Trigger(RightMachineGun, "AirMode");
  Invoke(&FlyingBusFunctions::MachineGunReplaceWithWings, kSwapDelay);
  Invoke(&FlyingBusFunctions::ActivateFlyWheelRotation, kFinishDelay);
  if (Rigidbody* body = BusRigidbody.get()) {
    body->SetMass(kAirMass);
    body->SetDrag(kAirDrag);
    body->SetAngularDrag(kAirAngularDrag);
    body->SetConstraints(kAirConstraints);
    body->SetUseGravity(false);
  }
  Invoke(&FlyingBusFunctions::ReestablishGravity, kGravityDelay);
  Show(AirModeButton, false);
}

void FlyingBusFunctions::MachineGunReplaceWithWings() {
  Show(LeftMachineGun, false);
  Show(RightMachineGun, false);
  Show(RightWing, true);
  Show(LeftWing, true);
  Trigger(RightWing, "AirMode");
  Trigger(LeftWing, "AirMode");
}

void FlyingBusFunctions::ReestablishGravity() {
  if (Rigidbody* body = BusRigidbody.get()) body->SetUseGravity(true);
  Show(GroundModeButton, true);
  // Enabled without player control: the wheels catch the bus if it touches
  // down before the rotors take over at 1.5 s.
  Switch(DriveController, true);
}

void FlyingBusFunctions::ActivateFlyWheelRotation() {
  // The rotors spin up even when the player has already asked to land: this
  // step is never cancelled.
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetEnabled(false); });
  EachWheel<Spin>(VisibleWheels, [](Spin& s) { s.SetEnabled(true); });
  Show(TransformAudio, false);
  // A landing that began between 1 s and 1.5 s owns the controls, the fire
  // buttons, the flight sound and the wheels by now. Handing them to the air
  // mode here would leave the landed bus with its drive switched off and the
  // flying controls on screen, so the air-side steps are left out.
  if (state_ != State::TakeOff) return;
  state_ = State::Air;
  Show(AirControls, true);
  Show(GroundMachineGunsButton, false);
  Show(AirMachineGunsButton, true);
  Switch(FlyingSound, true);
  Switch(DriveController, false);
}

void FlyingBusFunctions::GroundMode() {
  state_ = State::Landing;
  Show(AirControls, false);
  Show(TransformReverseAudio, true);
  TakesTouches(AirMachineGunsButton, false);
  TakesTouches(GroundMachineGunsButton, true);
  Switch(DriveCollider, true);
  Switch(FlightCollider, false);
  Show(WheelColliders, true);
  if (WheeledVehicleController* drive = DriveController.get()) {
    drive->canControl = true;
    drive->SetEnabled(true);
  }
  Switch(FlightController, false);
  Show(GroundModeButton, false);
  EachWheel<Spin>(VisibleWheels, [](Spin& s) { s.SetEnabled(false); });
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetEnabled(true); });
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetTrigger("GroundMode"); });
  Trigger(RightWing, "GroundMode");
  Trigger(LeftWing, "GroundMode");
  Invoke(&FlyingBusFunctions::WingsReplaceWithMachineGuns, kSwapDelay);
  Invoke(&FlyingBusFunctions::ActivateGroundWheels, kFinishDelay);
  if (Rigidbody* body = BusRigidbody.get()) {
    body->SetMass(kGroundMass);
    body->SetDrag(kGroundDrag);
    body->SetAngularDrag(kGroundAngularDrag);
    body->SetConstraints(0);
    body->SetUseGravity(true);
  }
}

void FlyingBusFunctions::WingsReplaceWithMachineGuns() {
  Show(LeftMachineGun, true);
  Show(RightMachineGun, true);
  Trigger(LeftMachineGun, "GroundMode");
  Trigger(RightMachineGun, "GroundMode");
  Show(LeftWing, false);
  Show(RightWing, false);
}

void FlyingBusFunctions::ActivateGroundWheels() {
  EachWheel<Animator>(VisibleWheels, [](Animator& a) { a.SetEnabled(false); });
  Show(VisibleWheels, false);
  Show(ActualWheels, true);
  Show(AirModeButton, true);
  if (GameObject* body = BusBody.get()) body->transform().SetLocalRotation(kIdentity);
  Show(GroundControls, true);
  Show(AirMachineGunsButton, false);
  Show(GroundMachineGunsButton, true);
  Show(TransformReverseAudio, false);
  Switch(FlyingSound, false);
  state_ = State::Ground;
}

void FlyingBusFunctions::FireMachineGunsA() { Launch(MachineGunAController); }
void FlyingBusFunctions::FireMachineGunsB() { Launch(MachineGunBController); }
void FlyingBusFunctions::FireMachineGunsC() { Launch(MachineGunCController); }
void FlyingBusFunctions::FireMachineGunsD() { Launch(MachineGunDController); }

void FlyingBusFunctions::FireGrenades() {
  Launch(GrenadeLauncherAController);
  Launch(GrenadeLauncherBController);
}

void FlyingBusFunctions::FireRocket() { Launch(RocketLauncherController); }
void FlyingBusFunctions::FireHandleGun() { Launch(HandleMachineGunController); }

}  // namespace rb
