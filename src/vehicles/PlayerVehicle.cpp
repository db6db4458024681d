/*
 * Switches a vehicle between driven and parked by retagging its object tree and turning its
 * camera, controls, sounds, input readers and wheels on or off. Park() records how the readers and
 * wheels stood before it switches them off; TakeControl() puts that back and empties the record
 * for the next Park(). A plane parked in the air goes on to FlyAway(), which schedules Remove().
 */
#include "vehicles/PlayerVehicle.h"

#include "missions/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "vehicles/PlaneController.h"

namespace rb {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

void RetagTree(Transform& t, const char* from, const char* to) {
  // Only objects that carry the from tag change, so children with other tags keep theirs through
  // parking and taking.
  if (t.gameObject().CompareTag(from)) t.gameObject().SetTag(to);
  for (int i = 0; i < t.childCount(); ++i) RetagTree(*t.GetChild(i), from, to);
}

}  // namespace

const char* PlayerVehicle::KindName(Kind kind) {
  switch (kind) {
    case Kind::Bus: return "bus";
    case Kind::Truck: return "truck";
    case Kind::Plane: return "plane";
  }
  return "bus";
}

std::optional<PlayerVehicle::Kind> PlayerVehicle::ParseKind(std::string_view name) {
  for (Kind k : {Kind::Bus, Kind::Truck, Kind::Plane})
    if (name == KindName(k)) return k;
  return std::nullopt;
}

const char* PlayerVehicle::DamagedReason(Kind kind) {
  switch (kind) {
    case Kind::Bus: return "Bus Damaged!";
    case Kind::Truck: return "Truck Damaged!";
    case Kind::Plane: return "Plane Damaged!";
  }
  return "Bus Damaged!";
}

void PlayerVehicle::Retag(const char* from, const char* to) { RetagTree(transform(), from, to); }

void PlayerVehicle::TakeControl() {
  // Remove() spares a driven plane, but one retaken and soon parked again would be removed early
  // by the old timer.
  CancelInvoke(&PlayerVehicle::Remove);
  gameObject().SetActive(true);
  Retag(kParkedTag, kPlayerTag);
  // Restores the recorded state instead of enabling everything: a reader that was off before
  // parking stays off.
  for (auto& [component, wasEnabled] : parkedStates_)
    if (Component* c = component.get()) c->SetEnabled(wasEnabled);
  parkedStates_.clear();
  if (auto* plane = GetComponent<PlaneController>()) plane->takesPlayerInput = true;
  if (WheeledVehicleController* wheels = Wheels.get(); wheels && wheelsHadControl_)
    wheels->canControl = *wheelsHadControl_;
  wheelsHadControl_.reset();
  // With sound effects switched off the engines stay as their gate left them.
  if (!SoundEffectsOff())
    for (const Ref<GameObject>& sound : EngineSounds) SetActive(sound, true);
  SetActive(Controls, true);
  SetActive(Camera, true);
  driven_ = true;
}

void PlayerVehicle::Park() {
  Retag(kPlayerTag, kParkedTag);
  SetActive(Camera, false);
  SetActive(Controls, false);
  for (const Ref<GameObject>& sound : EngineSounds) SetActive(sound, false);
  if (WheeledVehicleController* wheels = Wheels.get()) {
    // On a second Park() in a row canControl is already false; recording it then would leave the
    // wheels dead after TakeControl().
    if (!wheelsHadControl_) wheelsHadControl_ = wheels->canControl;
    wheels->canControl = false;
  }
  // The readers follow the same rule: a filled record is kept, since by now they are all off.
  if (parkedStates_.empty()) {
    for (const Ref<Component>& reader : InputReaders)
      if (Component* c = reader.get()) parkedStates_.emplace_back(reader, c->enabled());
  }
  for (const Ref<Component>& reader : InputReaders)
    if (Component* c = reader.get()) c->SetEnabled(false);
  driven_ = false;
  auto* plane = GetComponent<PlaneController>();
  if (plane && !plane->isGrounded() && gameObject().activeInHierarchy()) FlyAway();
}

// The plane flies on by itself: its controller keeps the throttle and levels
// the wings, the player's stick and buttons no longer reach it.
void PlayerVehicle::FlyAway() {
  auto* plane = GetComponent<PlaneController>();
  // Park() has just switched off the controller if it is among InputReaders, and it must run for
  // the plane to keep flying.
  plane->SetEnabled(true);
  plane->takesPlayerInput = false;
  Invoke(&PlayerVehicle::Remove, kFlyAwaySeconds);
}

void PlayerVehicle::Remove() {
  if (!driven_) gameObject().SetActive(false);
}

}  // namespace rb
