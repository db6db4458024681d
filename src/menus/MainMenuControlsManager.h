#pragma once
// The control-scheme panel of the main menu: lights the stored scheme when the
// menu loads and records the player's choice in "TruckController".

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Image;

class MainMenuControlsManager : public Component {
 public:
  // One highlight per scheme; element 0 is scheme 1.
  std::vector<Ref<Image>> SelectionGlow;

  void Awake() override;

  void CheckPreferences();
  void DeactivateAllPreferences();
  // i: the 1-based scheme number the scheme button passes.
  void SelectController(int i);

  int currentControls() const { return CurrentControls; }

 private:
  int CurrentControls = -1;  // zero-based scheme stored when the menu loaded
};

}  // namespace rb
