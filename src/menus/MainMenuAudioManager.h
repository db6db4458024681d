#pragma once
// The music and sound-effect switches of the main menu. At load the toggles
// are set from the stored values; the notification that set-up raises is
// absorbed, so loading the menu never changes a setting. After that each
// change of a toggle flips its stored value, and the menu music follows.

#include "platform/core/Component.h"

namespace rb {

class Toggle;

class MainMenuAudioManager : public Component {
 public:
  Ref<Toggle> BGMToggle;
  Ref<Toggle> SFXToggle;
  Ref<GameObject> MainMenuBGM;

  void Awake() override;

  void CheckPreferences();
  // Wired to the toggles' value-changed notifications.
  void OnBGMToggleChange();
  void OnSFXToggleChange();

  bool bgmFirstPass() const { return BGMFirstPass; }
  bool sfxFirstPass() const { return SFXFirstPass; }

 private:
  bool BGMFirstPass = false;
  bool SFXFirstPass = false;
};

}  // namespace rb
