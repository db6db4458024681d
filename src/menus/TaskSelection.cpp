/*
 * Opens the buttons of the levels reached so far, and stores the pressed level before the gameplay
 * scene loads. Both ways out go through Loading, which sets IsLoading; from then on Update copies
 * the load's progress into the bar.
 */
#include "menus/TaskSelection.h"

#include <algorithm>

#include "menus/SceneHandOver.h"
#include "platform/audio/AudioSource.h"
#include "missions/PrefKeys.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rb {

namespace {
// The child order that each level button must follow in the scene: the caption is child 1, the
// locks are children 2 and 3.
constexpr int kCaptionChild = 1;
constexpr int kFirstLockChild = 2;
constexpr int kSecondLockChild = 3;
}  // namespace

void TaskSelection::Awake() {
  LevelsUnlocked = Prefs::GetInt(pref::kLevelsUnlocked);
  if (LevelsUnlocked < 1) return;
  // Winning the last level stores one past it: that unlocks every button.
  int count = std::min(LevelsUnlocked, static_cast<int>(LevelButtons.size()));
  // With ten buttons, a stored 3 unlocks indexes 0 to 2, and a stored 11 is cut to 10.
  for (int i = 0; i < count; ++i) Unlock(*LevelButtons[static_cast<size_t>(i)]);
}

void TaskSelection::Unlock(GameObject& button) {
  Transform& t = button.transform();
  t.GetChild(kSecondLockChild)->gameObject().SetActive(false);
  t.GetChild(kFirstLockChild)->gameObject().SetActive(false);
  t.GetChild(kCaptionChild)->gameObject().GetComponent<Text>()->SetEnabled(true);
  button.GetComponent<Button>()->SetEnabled(true);
}

void TaskSelection::Start() { Analytics::ProgressionEvent("Start", "Level Selection"); }

void TaskSelection::Update() {
  // The flag also guards the pointer: asyncLevelLoad is filled by the same hand-over that sets
  // IsLoading.
  if (IsLoading) LoadingImage->fillAmount = asyncLevelLoad->progress();
}

void TaskSelection::TaskButtonPress(int i) {
  // Stored before the load starts, because GameManager reads the level to play from this
  // preference.
  Prefs::SetInt(pref::kCurrentLevel, i);
  StartCoroutine(Loading("GamePlay"));
  PlayClickSound();
}

void TaskSelection::BackButtonMain() {
  StartCoroutine(Loading("ModeSelection"));
  PlayClickSound();
}

void TaskSelection::PlayClickSound() { PlayClickIfSoundOn(AudioPlayer.get(), ClickSound); }

Routine TaskSelection::Loading(std::string LevelName) {
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
