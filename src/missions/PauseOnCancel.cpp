#include "missions/PauseOnCancel.h"

#include "missions/GameManager.h"
#include "platform/core/Engine.h"

namespace rb {

void PauseOnCancel::Update() {
  // Update runs at time scale 0 too, so the same button also leaves the pause.
  GameManager* gm = GameManager::instance;
  if (!gm || !Engine::Current().input().GetButtonDown("Cancel")) return;
  if (gm->playing())
    gm->Pause();
  else if (gm->PauseScreen && gm->PauseScreen->activeSelf() && !gm->IsLoading)
    gm->Resume();
}

}  // namespace rb
