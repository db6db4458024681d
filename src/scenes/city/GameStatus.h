#pragma once
// What the run status line says about the mission: read from the game
// manager of the gameplay scene; outside it, phase None and "-" elsewhere.

#include "platform/app/AppExtensions.h"

namespace rb {

class GameManager;

// The report for this game manager (null: no mission is running).
StatusReport GameStatusOf(const GameManager* manager);
// Registers the reporter that the app's status line uses.
void RegisterGameStatusReporter();

}  // namespace rb
