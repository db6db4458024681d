#include "missions/MissionPause.h"

#include "missions/GameManager.h"
#include "platform/core/Engine.h"

namespace rb {

void MissionPause::Update() {
  // Update runs at time scale 0 too, so the same keys also leave the pause.
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const Input& input = Engine::Current().input();
  if (input.focusLost() && gm->playing()) {
    gm->Pause();
    return;
  }
  bool pause = input.GetButtonDown(PauseInput), back = input.GetButtonDown(BackInput);
  if (!pause && !back) return;
  if (gm->playing()) {
    if (pause) gm->Pause();
    return;
  }
  if (!gm->PauseScreen || !gm->PauseScreen->activeSelf() || gm->IsLoading) return;
  if (ControlsHelp && ControlsHelp->activeSelf()) {
    ControlsHelp->SetActive(false);
    return;
  }
  gm->Resume();
}

}  // namespace rb
