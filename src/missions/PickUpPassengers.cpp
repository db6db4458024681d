/*
 * Runs the boarding side of a stop: Begin sends the passengers to the door, Done takes aboard
 * those who have reached it, and Interrupt sends the rest back to their spots. The active flag
 * separates the two groups, since boarding clears it and later calls skip whoever is inactive.
 */
#include "missions/PickUpPassengers.h"

#include "missions/GameManager.h"
#include "missions/Passenger.h"
#include "missions/PassengerCount.h"
#include "platform/core/GameObject.h"

namespace rb {

namespace {
constexpr float kWaveDistance = 45.0f;
}  // namespace

void PickUpPassengers::Update() {
  GameManager* gm = GameManager::instance;
  GameObject* player = gm ? gm->activePlayer.get() : nullptr;
  bool near = player && Distance(player->transform().position(), transform().position()) < kWaveDistance;
  for (const Ref<Passenger>& p : People)
    if (p && p->arrived()) p->Wave(near && !exchanging());
}

void PickUpPassengers::Begin(GameObject& vehicle) {
  for (const Ref<Passenger>& p : People)
    if (p) p->WalkTo(vehicle, PassengerStop::kDoor);
}

bool PickUpPassengers::Done(GameObject& vehicle) {
  PassengerCount* count = PassengerCount::Current();
  bool all = true;
  for (Ref<Passenger>& ref : People) {
    Passenger* p = ref.get();
    if (!p || !p->gameObject().activeSelf()) continue;
    if (!AtDoor(*p, vehicle)) {
      // The loop goes on after a miss, so one slow walker does not keep those already at the door
      // from boarding.
      all = false;
      continue;
    }
    if (count)
      count->Board(*p);
    else
      p->gameObject().SetActive(false);
  }
  return all;
}

void PickUpPassengers::Interrupt() {
  // Spots pair with People by index; a passenger beyond the end of Spots gets no new order.
  for (size_t i = 0; i < People.size() && i < Spots.size(); ++i)
    if (Passenger* p = People[i].get(); p && p->gameObject().activeSelf()) p->WalkTo(Spots[i]);
}

}  // namespace rb
