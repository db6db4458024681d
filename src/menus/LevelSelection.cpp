/*
 * Unlocks the level buttons once at load, then waits for a press that starts a scene load. Both
 * the level buttons and the back button go through the Loading coroutine, which keeps the running
 * load in asyncLevelLoad; Update copies its progress to the fill bar while IsLoading is set.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "menus/SceneHandOver.h"
#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rb {

namespace {
constexpr int kCaptionChild = 1;
constexpr int kFirstLockChild = 2;
constexpr int kSecondLockChild = 3;
}  // namespace

void LevelSelection::Awake() {
  LevelsUnlocked = Prefs::GetInt(pref::kLevelsUnlocked);
  // A stored value below 1 leaves every button locked, level 1 included.
  if (LevelsUnlocked < 1) return;
  // Winning the last level stores one past it: that unlocks every button.
  int count = std::min(LevelsUnlocked, static_cast<int>(LevelButtons.size()));
  // With 3 stored and 5 buttons, elements 0 to 2 are unlocked; with 6 stored, the cap of 5 keeps
  // the index inside the list.
  for (int i = 0; i < count; ++i) Unlock(*LevelButtons[static_cast<size_t>(i)]);
}

void LevelSelection::Unlock(GameObject& button) {
  Transform& t = button.transform();
  t.GetChild(kSecondLockChild)->gameObject().SetActive(false);
  t.GetChild(kFirstLockChild)->gameObject().SetActive(false);
  t.GetChild(kCaptionChild)->gameObject().GetComponent<Text>()->SetEnabled(true);
  button.GetComponent<Button>()->SetEnabled(true);
}

void LevelSelection::Start() { Analytics::ProgressionEvent("Start", "Level Selection"); }

void LevelSelection::Update() {
  if (IsLoading) LoadingImage->fillAmount = asyncLevelLoad->progress();
}

void LevelSelection::TaskButtonPress(int i) {
  // Stored before the load starts, so the number is in place when the mission scene comes up.
  Prefs::SetInt(pref::kCurrentLevel, i);
  StartCoroutine(Loading("GamePlay"));
  PlayClickSound();
}

void LevelSelection::BackButtonMain() {
  StartCoroutine(Loading("ModeSelection"));
  PlayClickSound();
}

void LevelSelection::PlayClickSound() { PlayClickIfSoundOn(AudioPlayer.get(), ClickSound); }

Routine LevelSelection::Loading(std::string LevelName) {
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
