/*
 * Builds three columns in one pass over the action table, skipping actions that share no vehicle
 * bit with the mask, then fills whichever labels are set.
 */
#include "controls/ControlsHelp.h"

#include "controls/GameControls.h"
#include "platform/ui/Text.h"

namespace rb {

void ControlsHelp::OnEnable() {
  unsigned vehicles = VehiclesInUse ? VehiclesInUse() : controls::kEveryVehicle;
  std::string actions, keys, pads;
  for (const controls::Action& a : controls::Actions()) {
    if ((a.vehicles & vehicles) == 0) continue;
    // The break goes into all three columns, keeping rows aligned.
    if (!actions.empty()) actions += '\n', keys += '\n', pads += '\n';
    actions += a.label;
    keys += controls::ControlNames(a, false);
    pads += controls::ControlNames(a, true);
  }
  if (Text* t = Actions.get()) t->SetText(actions);
  if (Text* t = Keys.get()) t->SetText(keys);
  if (Text* t = Pads.get()) t->SetText(pads);
}

}  // namespace rb
