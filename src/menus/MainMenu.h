#pragma once
// The main menu screen: shows the cash balance, starts the way into play,
// opens the shop, the two store pages, quits, and hands over to the mode screen behind
// its loading dialog, whose fill bar follows the load.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

namespace rb {

class AudioSource;
class Image;
class Text;

class MainMenu : public Component {
 public:
  Ref<GameObject> LoadingDialog;
  std::shared_ptr<AsyncLoad> asyncLevelLoad;
  Ref<Image> LoadingImage;
  Ref<AudioSource> SFXPlayer;
  AudioClipPtr ClickSound;
  Ref<Text> CashBoxText;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Button handlers.
  void PlayButton();
  void ShopButton();
  void MoreGamesButton();
  void RateUsButton();
  void ExitGameButton();
  void CloseExitMenu();
  void ExitGame();
  void PlayClickSound();

  Routine Loading(std::string LevelName);

  bool isLoading() const { return IsLoading; }

 private:
  bool IsLoading = false;
};

}  // namespace rb
