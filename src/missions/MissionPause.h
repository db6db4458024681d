#pragma once
// The keys of a mission's pause: the virtual button "Pause" (Escape, P, the
// pad's Start) pauses a mission being played and leaves the pause screen
// again; the back button "Cancel" (Escape, the pad's B) steps back out of the
// pause screens: from the controls help to the pause screen, from there into
// play. A window that loses the player (focus elsewhere, minimised) pauses a
// mission being played at once. Only while a mission is played or paused:
// the start, win and lose screens and the menus are left alone.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class MissionPause : public Component {
 public:
  std::string PauseInput = "Pause";
  std::string BackInput = "Cancel";
  Ref<GameObject> ControlsHelp;  // shown over the pause screen; may be empty

  void Update() override;
};

}  // namespace rb
