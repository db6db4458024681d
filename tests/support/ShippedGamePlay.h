#pragma once
// The shipped gameplay scene, loaded the way the level screen leaves it: the
// mode and level written to the preference store, then the scene built from
// the game's build list and data/levels.json. Install the stores first.

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "scenes/BuildList.h"

namespace rb::test {

// The mission's game manager, or null when the scene did not load or shows
// the mission-error screen instead of a mission.
inline GameManager* LoadShippedGamePlay(Engine& engine, int mode, int level = 1) {
  engine.scenes().SetBuildList(MakeBuildList());
  Prefs::SetInt("SelectedMode", mode);
  Prefs::SetInt("CurrentLevel", level);
  if (!engine.scenes().LoadImmediately(engine.scenes().IndexOf("GamePlay"))) return nullptr;
  return GameManager::instance;
}

}  // namespace rb::test
