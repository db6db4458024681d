/*
 * Holds a checkpoint back until a stopped vehicle has exchanged its passengers. Ready calls Begin
 * once, then asks Done on each call and stamps lastWait_. FixedUpdate calls Interrupt when that
 * stamp grows older than kGone, and the next stop begins a new exchange.
 */
#include "missions/PassengerStop.h"

#include "missions/Passenger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
// A vehicle not seen standing inside for this long has gone.
constexpr float kGone = 0.1f;
}  // namespace

Vec3 PassengerStop::DoorOf(const GameObject& vehicle) const {
  Vec3 door = vehicle.transform().TransformPoint(kDoor);
  door.y = GroundHeight;
  return door;
}

bool PassengerStop::AtDoor(const Passenger& passenger, const GameObject& vehicle) const {
  Vec3 gap = passenger.transform().position() - DoorOf(vehicle);
  gap.y = 0.0f;
  // Twice the walking tolerance, 0.7 in all, so a passenger who halted 0.35 short still counts
  // after the vehicle creeps a little.
  return Length(gap) <= Passenger::kArrived * 2.0f;
}

bool PassengerStop::Ready(Collider& player) {
  Rigidbody* body = player.attachedRigidbody();
  GameObject& vehicle = body ? body->gameObject() : player.transform().root().gameObject();
  // Leaves before the stamp, so a vehicle that keeps moving lets the wait run out.
  if (body && Length(body->velocity()) > kStoppedSpeed) return false;
  lastWait_ = Time::time();
  if (!exchanging_) {
    exchanging_ = true;
    Begin(vehicle);
  }
  return Done(vehicle);
}

void PassengerStop::FixedUpdate() {
  if (!exchanging_ || fired() || Time::time() - lastWait_ <= kGone) return;
  exchanging_ = false;
  Interrupt();
}

}  // namespace rb
