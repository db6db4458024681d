#pragma once
// On the game manager's object: the passengers aboard the player's vehicle.
// Boarding hides a passenger and keeps it here; setting down hands them all
// back to the stop that lets them off. Aboard, they ride with the mission
// through a change of vehicles. The HUD shows how many ride, under the
// enemies-left panel, while any do.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Passenger;

class PassengerCount : public Component {
 public:
  // The count of the running mission, or null.
  static PassengerCount* Current();

  void Board(Passenger& passenger);
  // Everyone aboard, shown again and handed over; none ride after.
  std::vector<Ref<Passenger>> SetDownAll();
  int aboard() const;

  void OnInterface(Painter& painter) override;

 private:
  std::vector<Ref<Passenger>> aboard_;
};

}  // namespace rb
