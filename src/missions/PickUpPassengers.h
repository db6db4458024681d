#pragma once
// The checkpoint where passengers wait to be picked up (see PassengerStop.h):
// when the player's vehicle stops inside it they walk to its door and board,
// and once all are aboard the stage moves on. They ride in PassengerCount.

#include "missions/PassengerStop.h"

namespace rb {

class PickUpPassengers : public PassengerStop {
 public:
  void Update() override;  // the waiting ones wave at the vehicle coming near

 protected:
  void Begin(GameObject& vehicle) override;
  bool Done(GameObject& vehicle) override;
  void Interrupt() override;
};

}  // namespace rb
