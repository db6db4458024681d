#include "missions/DropOffPassengers.h"

#include "missions/Passenger.h"
#include "missions/PassengerCount.h"
#include "platform/core/GameObject.h"

namespace rb {

void DropOffPassengers::Begin(GameObject& vehicle) {
  PassengerCount* count = PassengerCount::Current();
  if (!count) return;
  People = count->SetDownAll();
  // They step out at the door, one after the other a little apart, and walk
  // to the stop's spots (round it again when there are more of them).
  Transform* stop = transform().parent();
  Vec3 door = DoorOf(vehicle);
  for (size_t i = 0; i < People.size(); ++i) {
    Passenger* p = People[i].get();
    p->transform().SetParent(stop, true);
    p->transform().SetPosition(door + vehicle.transform().forward() * (0.6f * static_cast<float>(i)));
    p->gameObject().SetActive(true);
    p->WalkTo(Spots.empty() ? door + vehicle.transform().right() * 4.0f : Spots[i % Spots.size()]);
  }
}

bool DropOffPassengers::Done(GameObject&) {
  for (const Ref<Passenger>& p : People)
    if (p && !p->arrived()) return false;
  return true;
}

}  // namespace rb
