/*
 * Plays each screen from a plan, a list of clicks with next_ as the cursor. Step runs once a
 * frame: when the active scene differs from the last one seen, Enter resets the per-scene state
 * and takes a plan from PlanFor, and the end of a mission swaps in the plan from MissionOver.
 * nextClickAt_ spaces the clicks on the unscaled clock. A required click that finds no target is
 * retried until the failure limit throws, which ends a stuck run.
 */
#include "SoakDriver.h"

#include <stdexcept>

#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Selectable.h"
#include "scenes/city/LevelMarks.h"

namespace rb::soak {

namespace {

// A player reads a screen before pressing, and the scene changes behind a
// loading dialog: clicks come this far apart (unscaled seconds).
constexpr double kClickGap = 0.6;
// How long free mode is played within the cycle before it is left by pause.
constexpr double kFreeModeVisit = 150.0;
// Misses in a row that are tolerated. Retries come one kClickGap apart, so the 21st miss throws
// about 12 s after the first (20 x 0.6).
constexpr int kMostFailures = 20;

}  // namespace

SoakDriver::SoakDriver(Engine& engine, bool cycle, unsigned seed) : engine_(engine), cycle_(cycle), rng_(seed) {}

std::string SoakDriver::Where() const {
  std::string where = scene_ ? scene_->name() : std::string("-");
  if (GameManager* gm = GameManager::instance) where += std::string(" ") + MissionPhaseName(gm->phase());
  return where;
}

bool SoakDriver::TryClick(const std::string& name) {
  Scene* scene = engine_.activeScene();
  std::string reason;
  Selectable* target = scene ? FindClickTarget(*scene, name, reason) : nullptr;
  if (target) target->Click();
  return target != nullptr;
}

std::vector<SoakDriver::Click> SoakDriver::PlanFor(const std::string& scene) {
  std::uniform_int_distribution<int> pick(0, 9);
  if (scene == "MainMenu") {
    ++stats_.menuVisits;
    // Rolls 0 and 1 tour the settings, 2 and 3 open the shop, and 4 to 9 go straight to play.
    int roll = pick(rng_);
    if (roll < 2)
      return {{"SettingsButton"}, {"BGMToggle"}, {"SFXToggle"},     {"SelectGraphicsQuality2"},
              {"BGMToggle"},      {"SFXToggle"}, {"CloseSettings"}, {"PlayButton"}};
    if (roll < 4) return {{"ShopButton"}};
    return {{"PlayButton"}};
  }
  if (scene == "SuitSelection") return {{"Right"}, {"Right"}, {"Left"}, {"Left"}, {"OnForward"}};
  if (scene == "GunSelection")
    return {{"Right"},
            {"UnlockButton", true},
            {"OnBuyYes", true},
            {"OnBuySuccessOkay", true},
            {"OnBuyFailureOkay", true},
            {"OnBuyErrorOkay", true},
            {"Left"},
            {"OnForward"}};
  if (scene == "ModeSelection") return {{pick(rng_) < 7 ? "SelectMode1" : "SelectMode2"}};
  if (scene == "LevelSelection") {
    // Both bounds are raised to at least 1, because the distribution needs 1 <= open: 0 unlocked
    // gives level 1, and 12 unlocked of 10 shipped gives 1 to 10.
    int open = std::min(std::max(1, Prefs::GetInt(pref::kLevelsUnlocked)), std::max(1, ShippedLevelCount()));
    return {{"TaskButtonPress" + std::to_string(std::uniform_int_distribution<int>(1, open)(rng_))}};
  }
  // With an empty plan Step clicks nothing, which leaves a running mission to the autopilot until
  // Step sets a plan itself.
  return {};
}

// What a player does at the end of a mission.
std::vector<SoakDriver::Click> SoakDriver::MissionOver(const GameManager& gm) {
  bool won = gm.phase() == MissionPhase::Won;
  if (!cycle_) return {{"LoseScreen/RestartLevel"}};
  int roll = std::uniform_int_distribution<int>(0, 9)(rng_);
  // After the last level the win screen offers no next level.
  if (won && roll < 5) return {{"WinScreen/NextLevel", true}, {"WinScreen/BackToMenu"}};
  if (won) return {{"WinScreen/BackToMenu"}};
  return {{roll < 3 ? "LoseScreen/RestartLevel" : "LoseScreen/BackToMenu"}};
}

void SoakDriver::Enter(Scene& scene) {
  scene_ = &scene;
  enteredAt_ = engine_.clock().unscaledTime;
  nextClickAt_ = enteredAt_ + kClickGap;
  next_ = 0;
  failures_ = 0;
  over_ = false;
  plan_ = PlanFor(scene.name());
  if (scene.name() == "GamePlay") ++stats_.missions;
}

void SoakDriver::Step(bool missionOver) {
  Scene* scene = engine_.activeScene();
  if (!scene) return;
  if (scene != scene_) Enter(*scene);
  double now = engine_.clock().unscaledTime;
  GameManager* gm = GameManager::instance;
  if (gm && gm->IsLoading) return;
  // missionOver can stay true for many frames; over_ lets only the first one count the result and
  // build the plan, and Enter clears it.
  if (gm && missionOver && !over_) {
    over_ = true;
    (gm->phase() == MissionPhase::Won ? stats_.won : stats_.lost) += 1;
    plan_ = MissionOver(*gm);
    next_ = 0;
    nextClickAt_ = now + 2 * kClickGap;
  }
  // The empty-plan test makes this fire once per visit. next_ is still 0 from Enter and
  // nextClickAt_ is long past, so Pause goes out in this same call.
  if (cycle_ && gm && !over_ && !gm->progressionMode() && gm->playing() && plan_.empty() &&
      now - enteredAt_ > kFreeModeVisit)
    plan_ = {{"Pause"}, {"PauseScreen/BackToMenu", false, true}};  // before the autopilot resumes
  if (scene->Find("Canvas/MissionError") && plan_.empty()) plan_ = {{"BackToMenu"}};
  if (next_ >= plan_.size() || now < nextClickAt_) return;
  do {
    const Click& click = plan_[next_];
    nextClickAt_ = now + kClickGap;
    if (!TryClick(click.name) && !click.optional) {
      if (++failures_ > kMostFailures)
        throw std::runtime_error("the soak is stuck in " + Where() + ": no \"" + click.name + "\" to click");
      // next_ stays put, so the same click is tried again after the gap.
      return;
    }
    ++next_;
    // A click that landed or an optional one skipped clears the count, so only consecutive misses
    // add up.
    failures_ = 0;
  } while (next_ < plan_.size() && plan_[next_].atOnce);
}

}  // namespace rb::soak
