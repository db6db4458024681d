/*
 * Keeps one listed vehicle under player control by pairing Park on the others with HandOver on the
 * chosen one. Awake sets that state up, and SwitchTo later changes it, finding the vehicle in use
 * by asking each one whether it is driven. No index is stored, so the vehicles' own state decides.
 */
#include "vehicles/VehicleRoster.h"

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// A vehicle this near its waiting spot is already there.
constexpr float kThere = 1.0f;

void MoveTo(PlayerVehicle& vehicle, const GameObject& spot) {
  Transform& t = vehicle.transform();
  const Transform& at = spot.transform();
  // Within one unit nothing changes, not even the rotation; at exactly 1.0 the vehicle is placed.
  if (Distance(t.position(), at.position()) < kThere) return;
  t.SetPositionAndRotation(at.position(), at.rotation());
  if (auto* body = vehicle.GetComponent<Rigidbody>()) {
    // Clears the old motion, which would otherwise carry the body away from the spot.
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
}

// A vehicle left on its wheels stops where it is, behind the fader.
void Stop(PlayerVehicle& vehicle) {
  if (WheeledVehicleController* wheels = vehicle.Wheels.get()) {
    if (wheels->isActiveAndEnabled()) wheels->speed = 0.0f;
  }
}

}  // namespace

VehicleRoster* VehicleRoster::Current() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->GetComponent<VehicleRoster>() : nullptr;
}

void VehicleRoster::Awake() {
  GameManager* gm = GetComponent<GameManager>();
  for (const Ref<PlayerVehicle>& ref : Vehicles) {
    PlayerVehicle* vehicle = ref.get();
    if (!vehicle) continue;
    // Without a game manager on this object every listed vehicle parks.
    if (gm && gm->BusPlayer.SameAs(&vehicle->gameObject()))
      HandOver(*gm, *vehicle);
    else
      vehicle->Park();
  }
}

PlayerVehicle* VehicleRoster::Find(PlayerVehicle::Kind kind) const {
  for (const Ref<PlayerVehicle>& ref : Vehicles)
    if (PlayerVehicle* v = ref.get(); v && v->kind == kind) return v;
  return nullptr;
}

PlayerVehicle* VehicleRoster::active() const {
  for (const Ref<PlayerVehicle>& ref : Vehicles)
    if (PlayerVehicle* v = ref.get(); v && v->driven()) return v;
  return nullptr;
}

void VehicleRoster::SwitchTo(PlayerVehicle::Kind kind, const GameObject* waitingAt) {
  PlayerVehicle* next = Find(kind);
  PlayerVehicle* current = active();
  GameManager* gm = GetComponent<GameManager>();
  // All checks come before the first change, so a refused switch leaves the current vehicle driven
  // and the count as it was.
  if (!next || next == current || !gm) return;
  if (current) {
    Stop(*current);
    current->Park();
  }
  if (waitingAt) MoveTo(*next, *waitingAt);
  HandOver(*gm, *next);
  ++switches_;
}

void VehicleRoster::HandOver(GameManager& gm, PlayerVehicle& vehicle) {
  vehicle.TakeControl();
  gm.SetActivePlayer(vehicle.gameObject(), PlayerVehicle::DamagedReason(vehicle.kind));
  gm.CamEffect = vehicle.ScreenEffect;
  gm.CamEffectAnimator = vehicle.ScreenEffectAnimator;
}

}  // namespace rb
