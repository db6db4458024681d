#pragma once
// The checkpoint where the passengers get off (see PassengerStop.h): when
// the player's vehicle stops inside it, everyone aboard steps out of its
// door and walks to the stop's spots, and then the stage moves on. A drop-off
// with nobody aboard completes on the stop alone.

#include "missions/PassengerStop.h"

namespace rb {

class DropOffPassengers : public PassengerStop {
 protected:
  void Begin(GameObject& vehicle) override;
  bool Done(GameObject& vehicle) override;
};

}  // namespace rb
