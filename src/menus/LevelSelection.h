#pragma once
// The level screen: one button per level, unlocked up to "LevelsUnlocked" when
// the screen loads. A level button stores its number in "CurrentLevel" and
// loads the mission behind the loading dialog, whose fill follows the load.
//
// Each level button is built locked: its button component disabled, the text
// label of its child 1 disabled and the lock marks at children 2 and 3
// active. Unlocking reverses exactly those four things; child 0 is the
// button's own art and is never touched.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

namespace rb {

class AudioSource;
class Image;

class LevelSelection : public Component {
 public:
  std::vector<Ref<GameObject>> LevelButtons;  // element 0 is level 1
  Ref<AudioSource> AudioPlayer;
  AudioClipPtr ClickSound;
  Ref<GameObject> LoadingDialog;
  Ref<Image> LoadingImage;
  std::shared_ptr<AsyncLoad> asyncLevelLoad;

  void Awake() override;
  void Start() override;
  void Update() override;

  // i: the 1-based level number of the pressed button.
  void TaskButtonPress(int i);
  void BackButtonMain();
  void PlayClickSound();

  Routine Loading(std::string LevelName);

  bool isLoading() const { return IsLoading; }
  int levelsUnlocked() const { return LevelsUnlocked; }

 private:
  void Unlock(GameObject& button);

  bool IsLoading = false;
  int LevelsUnlocked = 0;
};

}  // namespace rb
