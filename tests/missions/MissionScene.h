#pragma once
// A small gameplay scene for the mission tests, wired the way the real
// "GamePlay" scene is: one GameManager, its screens and widgets, a bus tagged
// "Player", and levels whose stages are plain objects (tests drive them).

#include <memory>
#include <string>
#include <vector>

#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "platform/core/Engine.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"

namespace rb::test {

struct LevelSetup {
  float time = 120.0f;
  int health = 1000;
  int reward = 250;
  int totalEnemies = 3;
  std::vector<int> waves = {3};
  int stages = 1;
  std::string text = "Destroy the cars";
  Vec3 spawn{10.0f, 0.0f, 20.0f};
};

// Every test starts from an empty in-memory store and analytics log.
struct FreshStores {
  FreshStores() {
    Prefs::Install(MakeMemoryPrefStore());
    Analytics::Install(MakeMemoryAnalyticsSink());
  }
};

// An enemy template the free mode spawns; tests count objects tagged "Enemy".
const Prefab& TestEnemy();

// Builds the mission objects into a scene that is being built.
void BuildMission(Scene& scene, const std::vector<LevelSetup>& levels);
// Names of the progression events sent so far, "<status> <name>".
std::vector<std::string> Events();
int CountEvents(const std::string& entry);

// An engine with a build list of "GamePlay" (this mission) and "MainMenu".
class MissionWorld {
 public:
  explicit MissionWorld(std::vector<LevelSetup> levels = {LevelSetup{}});
  // Writes "SelectedMode" and "CurrentLevel" and loads "GamePlay".
  GameManager& Start(int mode, int level = 1);
  GameManager& gm() const { return *GameManager::instance; }
  GameObject* Find(std::string_view path) const { return engine.activeScene()->Find(path); }
  bool Shown(std::string_view path) const;
  // Like Find, but also inactive objects: "Levels/Level1/Stage1".
  GameObject* FindAny(std::string_view path) const;
  void Step(float seconds) { engine.Step(seconds); }
  // Plays from the start screen: presses OK.
  void Play() { gm().OkayLevelStart(); }

  FreshStores stores;
  Engine engine;
  std::shared_ptr<std::vector<LevelSetup>> levels;
};

}  // namespace rb::test
