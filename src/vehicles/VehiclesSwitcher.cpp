/*
 * Passes the chosen vehicle kind to the current roster, doing nothing without a roster.
 */
#include "vehicles/VehiclesSwitcher.h"

#include "vehicles/VehicleRoster.h"

namespace rb {

void VehiclesSwitcher::BeforeStageChange() {
  if (!Vehicle) return;
  if (VehicleRoster* roster = VehicleRoster::Current()) roster->SwitchTo(*Vehicle, VehicleAt.get());
}

}  // namespace rb
