#pragma once
// The graphics-quality panel of the main menu: lights the stored level when the
// menu loads and records the player's choice in "GraphicsQuality". The level
// is real: 1 draws without shadows at a reduced resolution, 2 with smaller
// shadows at a slightly reduced resolution, 3 with full shadows at full
// resolution. The renderer applies the stored level; a choice made here also
// takes effect at once.

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Image;

class MainMenuGraphicsManager : public Component {
 public:
  static constexpr int kLevels = 3;

  // One highlight per level; element 0 is level 1.
  std::vector<Ref<Image>> SelectionGlow;

  void Awake() override;

  void CheckPreference();
  void DeactivateAllPreferenceSelection();
  // i: the 1-based level the level button passes.
  void SelectGraphicsQuality(int i);

  int currentSelectedIndex() const { return CurrentSelectedIndex; }

  // Applies a stored level to the renderer's settings; values outside 1..3
  // (a level never chosen) leave the settings as they are.
  static void ApplyToRenderer(int level);

 private:
  int CurrentSelectedIndex = -1;  // zero-based level stored when the menu loaded
};

}  // namespace rb
