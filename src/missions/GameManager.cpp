/*
 * Runs one mission, in level progression or free mode, from its start screen to a win or a loss.
 * Awake calls StartGame, which sets up time, health and the bus, then stops the world until
 * OkayLevelStart. After that Update counts the time down, and damage comes in through
 * ReducePlayerHealth. A loss ends in LoseMission, a win in WinSignal and, after a delay, WinLevel;
 * they share gameOver, so the first outcome stands. The mode, level and cash come from the
 * preferences, while phase() works out the state from the screens that are active.
 */
#include "missions/GameManager.h"

#include "missions/Cash.h"
#include "missions/LevelAccomplishment.h"
#include "missions/LevelStats.h"
#include "missions/PrefKeys.h"
#include "missions/SoundSettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rb {

// Null while no manager is enabled, so callers such as CheckpointTrigger test it before use.
GameManager* GameManager::instance = nullptr;

namespace {

constexpr float kFreeModeTime = 300.0f;
constexpr float kFreeModeHealth = 4000.0f;
// This and the two bounds below limit the random draws and do not depend on the scene's lists; a
// draw past the end of a shorter list is ignored where it is used.
constexpr int kFreeModeStartPoints = 10;
constexpr int kFreeModeEnemyKinds = 14;
constexpr int kFreeModeEnemyPoints = 17;
constexpr int kFreeModeKillReward = 500;
constexpr int kKillsPerReinforcement = 2;
// Longer than the 1.5 s camera effect that WinSignal starts, so the effect is over before the win
// screen appears.
constexpr float kWinDelay = 2.5f;
constexpr float kFaderTime = 2.95f;
constexpr float kCamEffectTime = 1.5f;

// The world stands still and falls silent together: every screen that stops
// play sets both, and play sets both back.
void SetWorldRunning(bool running) {
  Time::SetTimeScale(running ? 1.0f : 0.0f);
  AudioListener::SetVolume(running ? 1.0f : 0.0f);
}

void Show(const Ref<Text>& label, const std::string& value) {
  if (label) label->SetText(value);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void PlaceAt(GameObject& object, const Ref<GameObject>& point) {
  if (!point) return;
  object.transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
}

void FillSlider(const Ref<Slider>& slider, float value) {
  if (!slider) return;
  // The maximum goes first, so the new value already lies within the slider's range when it is
  // set.
  slider->maxValue = value;
  slider->SetValue(value);
}

}  // namespace

bool GameManager::progressionMode() const { return Prefs::GetInt(pref::kSelectedMode) == pref::kProgressionMode; }

void GameManager::Awake() {
  instance = this;
  // Leaving from the pause, win or lose screen does not restart the world, so each new mission has
  // to undo the standstill here.
  SetWorldRunning(true);
  PlayerCash = cash::Stored();
  activePlayer = BusPlayer;
  StartGame();
}

// A game manager that is switched off (also while its scene is torn down) runs
// no mission, so the triggers that fire on deactivation find no one to call.
void GameManager::OnEnable() { instance = this; }
void GameManager::OnDisable() {
  // Compared first, because another manager may have taken the pointer already and must not lose
  // it.
  if (instance == this) instance = nullptr;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::StartGame() {
  PlayCamEffect(true);
  if (progressionMode()) {
    int level = Prefs::GetInt(pref::kCurrentLevel);
    GameObject* levelObject = nullptr;
    // Levels count from 1 and children from 0: level 3 is child 2. A number outside the range
    // leaves levelObject null and ends in the guard below.
    if (Levels && level >= 1 && level <= Levels->transform().childCount())
      levelObject = &Levels->transform().GetChild(level - 1)->gameObject();
    ActiveLevel = levelObject ? levelObject->GetComponent<LevelStats>() : nullptr;
    // A stored level the scene has no definition for cannot be played; the
    // scene checks this before it builds a GameManager, so this is a guard only.
    if (!ActiveLevel) return;
    levelObject->SetActive(true);
    Show(StartingDialogText, ActiveLevel->LevelStartingText);
    FillSlider(TimeSlider, ActiveLevel->TimeToComplete);
    TimeSlice = ActiveLevel->TimeToComplete;
    FillSlider(HealthSlider, static_cast<float>(ActiveLevel->PlayerHealth));
    PlayerHealth = static_cast<float>(ActiveLevel->PlayerHealth);
    // Keeps the starting health, which healthFraction divides by.
    MaxPlayerHealth = PlayerHealth;
    if (BusPlayer) {
      // Placed before it is activated, so the bus comes up at the spawn point.
      PlaceAt(*BusPlayer, ActiveLevel->PlayerSpawnPoint);
      BusPlayer->SetActive(true);
    }
    // The countdown is armed here, but the world is stopped a few lines below, so the player loses
    // no time while reading the start screen.
    TimeStart = true;
    if (LevelNoText) {
      LevelNoText->gameObject().SetActive(true);
      Transform& t = LevelNoText->transform();
      if (t.childCount() > 0)
        if (Text* number = t.GetChild(0)->gameObject().GetComponent<Text>()) number->SetText(std::to_string(level));
    }
    ActivateLevelStartScreen();
    TotalEnemies = ActiveLevel->TotalEnemies;
    Show(EnemiesLeftText, std::to_string(TotalEnemies));
    SetActive(EnemiesLeftObject, true);
    Analytics::ProgressionEvent("Start", "GamePlay Level Progression");
    Analytics::ProgressionEvent("Start", "Start Level " + std::to_string(level));
  } else {
    Show(StartingDialogText, "Eliminate All Enemies!");
    FillSlider(TimeSlider, kFreeModeTime);
    TimeSlice = kFreeModeTime;
    FillSlider(HealthSlider, kFreeModeHealth);
    PlayerHealth = kFreeModeHealth;
    MaxPlayerHealth = PlayerHealth;
    RandomPlayerLocation = Random::Range(0, kFreeModeStartPoints);
    if (BusPlayer) {
      // A draw past the end of the list leaves the bus where the scene put it.
      if (RandomPlayerLocation < static_cast<int>(FreeModeStartingPositions.size()))
        PlaceAt(*BusPlayer, FreeModeStartingPositions[static_cast<size_t>(RandomPlayerLocation)]);
      BusPlayer->SetActive(true);
    }
    ActivateLevelStartScreen();
    SetActive(TimeBar, false);
    Show(GameplayCashBoxText, std::to_string(PlayerCash));
    SetActive(GameplayCashBox, true);
    Analytics::ProgressionEvent("Start", "GamePlay Free Mode");
    // TimeStart stays false: free mode has no time limit.
  }
}

void GameManager::ActivateLevelStartScreen() {
  // Stopped first, so the checkpoint or the first enemies are set up in a world that stands still.
  SetWorldRunning(false);
  if (progressionMode()) {
    if (ActiveLevel) ActiveLevel->StartCheckpoint();
  } else {
    InstantiateRandomEnemies();
  }
  SetActive(LevelStartScreen, true);
}

void GameManager::OkayLevelStart() {
  SetWorldRunning(true);
  PlayClickSound();
  SetActive(LevelStartScreen, false);
}

void GameManager::Update() {
  // False in free mode and after either outcome, so the time can neither run down nor cause a loss
  // then.
  if (!TimeStart) return;
  TimeSlice -= Time::deltaTime();
  if (TimeSlider) TimeSlider->SetValue(TimeSlice);
  CheckTimer();
}

void GameManager::CheckTimer() {
  if (TimeSlice <= 0.0f) LoseMission("Out Of Time");
}

float GameManager::healthFraction() const {
  // Without a maximum the player counts as unhurt, which also avoids a division by zero.
  if (MaxPlayerHealth <= 0.0f) return 1.0f;
  // The last hit can take the health below 0: -50 of 4000 is reported as 0.
  return Clamp01(PlayerHealth / MaxPlayerHealth);
}

void GameManager::ReducePlayerHealth(float Damage, const Vec3& struckAt) {
  // Runs before the place is filled in, because the plain form resets located to false. If this
  // hit is fatal, LoseMission has already run when the point is stored.
  ReducePlayerHealth(Damage);
  lastHit_.located = true;
  lastHit_.point = struckAt;
}

void GameManager::ReducePlayerHealth(float Damage) {
  // The running count tells two hits apart even when their damage is equal.
  ++lastHit_.count;
  lastHit_.damage = Damage;
  lastHit_.time = Time::time();
  lastHit_.located = false;
  PlayerHealth -= Damage;
  if (HealthSlider) HealthSlider->SetValue(PlayerHealth);
  CheckForDeath();
}

void GameManager::CheckForDeath() {
  // Hits after the end still get here; LoseMission ignores them through gameOver.
  if (PlayerHealth <= 0.0f) LoseMission(PlayerDamagedReason);
}

void GameManager::SetActivePlayer(GameObject& vehicle, std::string damagedReason) {
  activePlayer = vehicle;
  // Shown as the reason on the lose screen when health runs out, so it changes together with the
  // vehicle.
  PlayerDamagedReason = std::move(damagedReason);
}

void GameManager::LoseMission(std::string Message) {
  TimeStart = false;
  // The first outcome stands: a second hazard, or a hit during the win
  // countdown, does not overwrite it or report a second loss.
  if (gameOver) return;
  gameOver = true;
  // Keeps the reason in a field as well, apart from the label, which may be unset.
  LoseReason = Message;
  SetWorldRunning(false);
  Show(LoseReasonText, Message);
  SetActive(LoseScreen, true);
  if (progressionMode())
    Analytics::ProgressionEvent("Start", "Lost Level " + std::to_string(Prefs::GetInt(pref::kCurrentLevel)));
  else
    Analytics::ProgressionEvent("Start", "Dead Free Mode");
}

void GameManager::UpdateEnemyCountText() {
  ++MissionKills;
  --TotalEnemies;
  Show(EnemiesLeftText, std::to_string(TotalEnemies));
}

void GameManager::UpdateFreeModeKillCount() {
  ++MissionKills;
  ++EnemyKillCount;
  // Added to the running balance in memory, with the same limits as the stored cash.
  PlayerCash = cash::After(PlayerCash, kFreeModeKillReward);
  Show(GameplayCashBoxText, std::to_string(PlayerCash));
  CheckForRespawnEnemies();
}

void GameManager::CheckForRespawnEnemies() {
  // The second kill calls in reinforcements and the count starts again from 0; MissionKills is
  // left to run on.
  if (EnemyKillCount >= kKillsPerReinforcement) {
    InstantiateRandomEnemies();
    EnemyKillCount = 0;
  }
}

void GameManager::InstantiateRandomEnemies() {
  for (int i = 0; i < 2; ++i) {
    RandomEnemy = Random::Range(0, kFreeModeEnemyKinds);
    RandomEnemyLocation = Random::Range(0, kFreeModeEnemyPoints);
    // Kind and place are drawn separately. A draw that finds no enemy or no point is skipped and
    // not repeated, so one call creates from none to two enemies.
    if (RandomEnemy >= static_cast<int>(Enemies.size()) || !Enemies[static_cast<size_t>(RandomEnemy)]) continue;
    if (RandomEnemyLocation >= static_cast<int>(FreeModeEnemyLocations.size())) continue;
    const Ref<GameObject>& point = FreeModeEnemyLocations[static_cast<size_t>(RandomEnemyLocation)];
    if (!point) continue;
    Instantiate(*Enemies[static_cast<size_t>(RandomEnemy)], point->transform().position(),
                point->transform().rotation());
  }
}

void GameManager::UpdateCheckpoint() {
  if (ActiveLevel) ActiveLevel->UpdateCheckpoint();
}

void GameManager::WinSignal() {
  if (gameOver) return;
  // The last stage is done: the win can no longer be lost, and the time bar
  // keeps the time the player finished with.
  gameOver = true;
  TimeStart = false;
  PlayCamEffect(false);
  // The world keeps running during this delay; gameOver is already set, so a hit or a hazard in
  // the meantime cannot turn the win into a loss.
  Invoke(&GameManager::WinLevel, kWinDelay);
}

void GameManager::WinLevel() {
  TimeStart = false;
  // Without an active level the reward is 0 and no marks are recorded, but the rest of the win
  // still runs.
  int reward = ActiveLevel ? ActiveLevel->RewardCash : 0;
  // Reward, unlock and marks are one transaction: a crash or a full disk
  // leaves the progress as it was before the win or with all of it.
  Prefs::Transaction win;
  // Starts from the stored balance and not from PlayerCash, which was read when the mission
  // loaded.
  int cash = cash::After(cash::Stored(), reward);
  win.SetInt(pref::kCash, cash);
  CheckLevelUnlock(win);
  if (ActiveLevel) RecordAccomplishment(win, ActiveLevel->AccomplishmentKey, ActiveLevel->earnedMarks());
  // Cash, unlock and marks are all queued on the transaction by now; a later SetInt would not be
  // part of this commit.
  ProgressSaved = win.Commit();
  // After a failed commit the label goes back to the stored balance, so it does not show cash the
  // player has not got.
  Show(CashText, std::to_string(ProgressSaved ? cash : cash::Stored()));
  Show(RewardText, "+" + std::to_string(reward));
  if (SaveProblemText) {
    SaveProblemText->SetText(ProgressSaved ? "" : "Your progress could not be saved");
    SaveProblemText->gameObject().SetActive(!ProgressSaved);
  }
  SetWorldRunning(false);
  CheckWinButtonAvailability();
  SetActive(WinScreen, true);
  if (progressionMode())
    Analytics::ProgressionEvent("Start", "Completed Level " + std::to_string(Prefs::GetInt(pref::kCurrentLevel)));
}

void GameManager::CheckWinButtonAvailability() {
  // There is no level after the last one, so the button leading to it is hidden.
  if (Prefs::GetInt(pref::kCurrentLevel) >= LastLevel) SetActive(NextWinButton, false);
}

void GameManager::CheckLevelUnlock(Prefs::Transaction& win) {
  int current = Prefs::GetInt(pref::kCurrentLevel);
  // Winning the newest level opens one more: with 5 unlocked, winning level 5 stores 6, while
  // replaying level 3 changes nothing. The write goes into the caller's transaction and takes
  // effect with its commit.
  if (current >= Prefs::GetInt(pref::kLevelsUnlocked)) win.SetInt(pref::kLevelsUnlocked, current + 1);
}

void GameManager::InitiateLevelEnemies() {
  if (progressionMode() && ActiveLevel) ActiveLevel->StartCheckpoint();
}

void GameManager::ActivateFader() {
  SetActive(Fader, true);
  // Equal to FadeInOut's default Duration, so the fader is hidden just as its alpha gets back to
  // 0; change the two together.
  Invoke(&GameManager::DisableFader, kFaderTime);
}

void GameManager::DisableFader() { SetActive(Fader, false); }

void GameManager::ActivateInformationBox(std::string Message) {
  Show(InformationText, Message);
  SetActive(InformationBox, true);
}

void GameManager::ActivatePowerUpMessage(std::string ThisPowerUpText) {
  Show(PowerUpText, ThisPowerUpText);
  SetActive(PowerUpWindow, true);
}

void GameManager::HealthIncrease() { ActivatePowerUpMessage("Health Up"); }
void GameManager::TimeIncrease() { ActivatePowerUpMessage("Time Awarded"); }

void GameManager::EnableMissileCam() { SetActive(MissileCam, true); }
void GameManager::DisableMissileCam() { SetActive(MissileCam, false); }

void GameManager::PlayCamEffect(bool Condition) {
  // StopCamEffect switches both parts off after each run, so they are enabled again before the
  // trigger is set.
  if (CamEffect) CamEffect->SetEnabled(true);
  if (CamEffectAnimator) {
    CamEffectAnimator->SetEnabled(true);
    // True plays the effect of the mission's start, false the one of its win.
    CamEffectAnimator->SetTrigger(Condition ? "StartEffect" : "EndEffect");
  }
  Invoke(&GameManager::StopCamEffect, kCamEffectTime);
}

void GameManager::StopCamEffect() {
  if (CamEffectAnimator) CamEffectAnimator->SetEnabled(false);
  if (CamEffect) CamEffect->SetEnabled(false);
}

bool GameManager::playing() const { return phase() == MissionPhase::Playing; }

MissionPhase GameManager::phase() const {
  // A screen that is not set counts as not shown.
  auto up = [](const Ref<GameObject>& screen) { return screen && screen->activeSelf(); };
  // The order decides when several screens are active: a running load comes before all of them,
  // and an outcome comes before pause and start.
  if (IsLoading) return MissionPhase::Loading;
  if (up(LoseScreen)) return MissionPhase::Lost;
  if (up(WinScreen)) return MissionPhase::Won;
  if (up(PauseScreen)) return MissionPhase::Paused;
  if (up(LevelStartScreen)) return MissionPhase::LevelStart;
  return MissionPhase::Playing;
}

const char* MissionPhaseName(MissionPhase phase) {
  switch (phase) {
    case MissionPhase::LevelStart: return "LevelStart";
    case MissionPhase::Playing: return "Playing";
    case MissionPhase::Paused: return "Paused";
    case MissionPhase::Won: return "Won";
    case MissionPhase::Lost: return "Lost";
    case MissionPhase::Loading: return "Loading";
    // Leaves the switch to share the final return with values outside the enum; phase() itself
    // does not return None.
    case MissionPhase::None: break;
  }
  return "None";
}

// Progression pays its reward into the preferences at the win, while free mode adds each kill to
// PlayerCash, so each mode reads the place its own sum is kept.
int GameManager::shownCash() const { return progressionMode() ? cash::Stored() : PlayerCash; }

void GameManager::Pause() {
  // Pausing over the start, win or lose screen would let Resume restart the
  // clock underneath them.
  if (!playing()) return;
  // Stops scaled time and sound, so the countdown in Update stands still until Resume.
  SetWorldRunning(false);
  SetActive(PauseScreen, true);
  PlayClickSound();
}

void GameManager::Resume() {
  SetWorldRunning(true);
  SetActive(PauseScreen, false);
  PlayClickSound();
}

void GameManager::PlayClickSound() {
  // The source is optional: without one the buttons work silently.
  if (SoundEffectsOn() && SFXPlayer) SFXPlayer->PlayOneShot(ClickSound);
}

void GameManager::NextLevelIterator() { Prefs::SetInt(pref::kCurrentLevel, Prefs::GetInt(pref::kCurrentLevel) + 1); }

// A second leave request while a load runs is ignored: a double tap on "next"
// must not skip a level.
void GameManager::NextLevel() {
  if (IsLoading) return;
  // Raised before the load, because StartGame in the new scene reads the level from this
  // preference.
  NextLevelIterator();
  StartCoroutine(Loading("GamePlay"));
  PlayClickSound();
}

void GameManager::RestartLevel() {
  if (IsLoading) return;
  StartCoroutine(Loading("GamePlay"));
  PlayClickSound();
}

void GameManager::BackToMenu() {
  if (IsLoading) return;
  StartCoroutine(Loading("MainMenu"));
  PlayClickSound();
}

Routine GameManager::Loading(std::string LevelName) {
  SetActive(LoadingDialog, true);
  IsLoading = true;
  asyncLevelLoad = Engine::Current().scenes().LoadSceneAsync(LevelName);
  // The bar shows the load's real progress, as the front-end screens do.
  while (!asyncLevelLoad->isDone()) {
    if (LoadingFiller) LoadingFiller->fillAmount = asyncLevelLoad->progress();
    // Waits frame by frame instead of through one awaited condition, so the bar can be updated in
    // between.
    co_await NextFrame();
  }
  // The loop ends without copying the final progress, so the bar is filled here.
  if (LoadingFiller) LoadingFiller->fillAmount = 1.0f;
}

}  // namespace rb
