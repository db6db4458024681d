#pragma once
// The two screens about the player's controls: the controls page of the
// main menu's settings (rebind every action for the keyboard and a pad,
// reset to the defaults) and the controls help over a mission's pause screen.

#include <functional>

#include "platform/core/Scene.h"

namespace rb {

class Button;

// A dialog filling `parent` (the settings panel), opened by `opener`; returns
// its back button, which the menu's back key presses first.
Button& BuildControlsPage(Scene& scene, Transform& parent, Button& opener);

// The help over the pause screen on the mission canvas, opened by `opener`
// (inactive when built); vehiclesInUse says whose actions to list.
GameObject& BuildControlsHelp(Scene& scene, Transform& canvas, Button& opener, std::function<unsigned()> vehiclesInUse);

}  // namespace rb
