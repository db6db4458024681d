#pragma once
// A checkpoint where passengers get on or off (see CheckpointTrigger.h). It
// completes only once the player's vehicle has stopped inside it and the
// passengers have done so: they walk to the vehicle's door and board
// (PickUpPassengers), or step out of it and walk to the stop's spots
// (DropOffPassengers). A vehicle that moves off before they are done leaves
// them where they are: pick-up passengers walk back to their spots and wait.

#include <vector>

#include "missions/CheckpointTrigger.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Passenger;

class PassengerStop : public CheckpointTrigger {
 public:
  // Slower than this (units per second) a vehicle stands still.
  static constexpr float kStoppedSpeed = 1.0f;
  // The door, in the vehicle's frame: on the right, towards the front.
  static inline const Vec3 kDoor{2.2f, 0.0f, 1.5f};

  // The people of this stop and the spots they stand on.
  std::vector<Ref<Passenger>> People;
  std::vector<Vec3> Spots;
  float GroundHeight = 0.0f;  // of the street the stop stands on

  void FixedUpdate() override;

  bool exchanging() const { return exchanging_; }

 protected:
  bool Ready(Collider& player) override;
  // The vehicle has stopped: the passengers start getting on or off.
  virtual void Begin(GameObject& vehicle) = 0;
  // Whether they are all on or off; called each step while the vehicle waits.
  virtual bool Done(GameObject& vehicle) = 0;
  // The vehicle has moved off before they were done.
  virtual void Interrupt() {}

  // The vehicle's door, on the street.
  Vec3 DoorOf(const GameObject& vehicle) const;
  // Whether a passenger stands at it.
  bool AtDoor(const Passenger& passenger, const GameObject& vehicle) const;

 private:
  bool exchanging_ = false;
  float lastWait_ = -1e9f;
};

}  // namespace rb
