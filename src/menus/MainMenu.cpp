/*
 * Restores time and sound on entry, fills the cash box, then reacts to the menu's buttons.
 * PlayButton and ShopButton share the Loading coroutine, which sets asyncLevelLoad for Update to
 * show as a fill amount; the store and exit buttons start no scene load.
 */
#include "menus/MainMenu.h"

#include <string>

#include "menus/SceneHandOver.h"
#include "menus/StorePages.h"
#include "missions/Cash.h"
#include "missions/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rb {

void MainMenu::Awake() {
  // A mission's pause, win or lose screen may have left time and sound stopped.
  Time::SetTimeScale(1.0f);
  AudioListener::SetVolume(1.0f);
  // Read once here, so a balance changed later shows only when the menu loads again.
  CashBoxText->SetText(std::to_string(cash::Stored()));
  StorePages::CheckOnce();
}

void MainMenu::Start() {
  Time::SetTimeScale(1.0f);
  Device::SetKeepScreenAwake(true);
  Analytics::ProgressionEvent("Start", "Main Menu");
}

void MainMenu::Update() {
  // asyncLevelLoad is empty until Loading assigns it, so the flag is tested before the pointer is
  // used.
  if (IsLoading) LoadingImage->fillAmount = asyncLevelLoad->progress();
}

void MainMenu::PlayButton() {
  StartCoroutine(Loading("ModeSelection"));
  PlayClickSound();
}

// The shop starts at the suit screen, which goes on to the bus screen.
void MainMenu::ShopButton() {
  StartCoroutine(Loading("SuitSelection"));
  PlayClickSound();
}

void MainMenu::MoreGamesButton() {
  StorePages::Open(StorePages::MoreGames());
  PlayClickSound();
}

void MainMenu::RateUsButton() {
  StorePages::Open(StorePages::RateUs());
  PlayClickSound();
}

void MainMenu::ExitGameButton() {
  // The click is requested before the quit; ExitGame quits without one.
  PlayClickSound();
  Device::Quit();
}

void MainMenu::CloseExitMenu() { PlayClickSound(); }

void MainMenu::ExitGame() { Device::Quit(); }

void MainMenu::PlayClickSound() { PlayClickIfSoundOn(SFXPlayer.get(), ClickSound); }

Routine MainMenu::Loading(std::string LevelName) {
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
