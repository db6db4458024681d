/*
 * Builds the trials: the store before a run, the store expected after it, and the arguments that
 * drive the game from one to the other. MakeTrial picks the builder and passes on the caller's
 * rng, so the same seed and order of calls give the same draws. PrepareFiles must run before a win
 * trial is played, since Win just names its level file and script, while Purchase writes its own
 * script.
 */
#include "Scenarios.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "missions/StartNextScene.h"
#include "platform/storage/Device.h"
#include "shop/ShopCatalogue.h"

namespace rb::crashtest {

namespace {

// Worked out from this machine's memory, so the expected store can differ between machines.
int GraphicsQuality() { return StartNextScene::QualityForMemory(Device::SystemMemoryMB()); }

// What the first launch stores (checked against the boot scene by the boot
// trials themselves: their "after").
Values FirstRunDefaults() {
  return {{"BGMPlayerActive", 1},
          {"BusUnlocked1", 1},
          {"BusUnlocked2", 0},
          {"BusUnlocked3", 0},
          {"BusUnlocked4", 0},
          {"BusUnlocked5", 0},
          {"Cash", 0},
          {"CurrentBus", 1},
          {"CurrentLevel", 1},
          {"FirstRun", 1},
          {"GraphicsQuality", GraphicsQuality()},
          {"LevelsUnlocked", 1},
          {"SFXPlayerActive", 1},
          {"SelectedMode", 1}};
}

// Shared by the level file and Win's expected cash, which must agree.
constexpr int kReward = 777;

// Trials on other threads may be reading the file meanwhile: a new file
// replaces it whole.
void WriteText(const std::string& path, const std::string& text) {
  static std::atomic<unsigned> files{0};
  std::string temporary = path + ".new-" + std::to_string(files++);
  // The stream is a temporary, so the file is flushed and closed before the rename.
  std::ofstream(temporary, std::ios::binary) << text;
  std::filesystem::rename(temporary, path);
}

// Bus 1 is already owned, so the draw starts at 2, and the cash covers at least the price. Bus 3
// takes two clicks on Right, at 0.4 and 0.5, ahead of UnlockButton at 1.5. The script depends on
// the bus alone, so threads that share a file name write the same text.
Trial Purchase(const std::string& work, std::mt19937& rng) {
  int bus = std::uniform_int_distribution<int>(2, shop::kBusVariants)(rng);
  int price = shop::BusVariantInfo(bus).price;
  int cash = price + std::uniform_int_distribution<int>(0, 5000)(rng);
  Trial t;
  t.scenario = "purchase";
  t.before = FirstRunDefaults();
  t.before["Cash"] = cash;
  t.after = t.before;
  t.after["Cash"] = cash - price;
  t.after["BusUnlocked" + std::to_string(bus)] = 1;
  std::string script = work + "/buy" + std::to_string(bus) + ".txt";
  std::string lines;
  for (int i = 1; i < bus; ++i) lines += "at " + std::to_string(0.3 + 0.1 * i) + " click Right\n";
  lines += "at 1.5 click UnlockButton\nat 2 click OnBuyYes\nat 2.5 click OnBuyErrorOkay\nat 3 quit\n";
  WriteText(script, lines);
  t.args = {"--headless", "--seconds", "4", "--scene", "GunSelection", "--script", script};
  t.toldByExitCode = true;
  return t;
}

// Starting from 500 cash, the store must end with 1277. Level1Accomplishment is absent from
// before, so it must appear as a new key.
Trial Win(const std::string& work, std::mt19937& rng) {
  Trial t;
  t.scenario = "win";
  t.before = FirstRunDefaults();
  t.before["Cash"] = std::uniform_int_distribution<int>(0, 100000)(rng);
  t.after = t.before;
  t.after["Cash"] = t.before["Cash"] + kReward;
  t.after["LevelsUnlocked"] = 2;
  t.after["Level1Accomplishment"] = 3;
  t.args = {"--headless", "--seconds",     "8", "--scene", "GamePlay", "--level-file", work + "/quick-win.json",
            "--script",   work + "/ok.txt"};
  return t;
}

// before stays empty, so this trial has to start in a folder with no store.
Trial Boot() {
  Trial t;
  t.scenario = "boot";
  t.after = FirstRunDefaults();
  t.args = {"--headless", "--seconds", "1"};
  return t;
}

}  // namespace

const std::vector<std::string>& ScenarioNames() {
  static const std::vector<std::string> names = {"purchase", "win", "boot"};
  return names;
}

// A mission won as soon as it starts: its one stage is a pick-up the bus
// stands in. The world is the shipped file's.
void PrepareFiles(const std::string& work, const std::string& source) {
  using nlohmann::json;
  std::string shipped = source + "/data/levels.json";
  std::ifstream in(shipped);
  // parse throws on a missing or malformed file, and nothing here catches it.
  json file = json::parse(in);
  json spawn = file["levels"][0]["PlayerSpawnPoint"];
  json stage = {
      {"kind", "trigger"}, {"trigger", "PickUpPassengers"}, {"position", spawn["position"]}, {"size", {12, 6, 12}}};
  json level = {{"number", 1},
                {"AccomplishmentKey", "Level1Accomplishment"},
                {"LevelStartingText", "Touch the stop."},
                {"TimeToComplete", 60},
                {"PlayerHealth", 1000},
                {"RewardCash", kReward},
                {"TotalEnemies", 0},
                {"PlayerSpawnPoint", spawn},
                {"stages", {stage}}};
  WriteText(work + "/quick-win.json", json{{"worldFrom", shipped}, {"levels", {level}}}.dump());
  WriteText(work + "/ok.txt", "at 0.5 click OkayLevelStart\n");
}

// A name other than purchase or win gives the boot trial, which takes nothing from rng.
Trial MakeTrial(const std::string& scenario, const std::string& work, std::mt19937& rng) {
  if (scenario == "purchase") return Purchase(work, rng);
  if (scenario == "win") return Win(work, rng);
  return Boot();
}

}  // namespace rb::crashtest
