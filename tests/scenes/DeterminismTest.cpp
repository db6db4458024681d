// A free-mode mission replayed from the same seed and the same input ends the
// same way: start point, enemies, where the bus got to and the health left.

#include <gtest/gtest.h>

#include <sstream>

#include "missions/MissionScene.h"
#include "scenes/BuildList.h"

namespace rb::test {
namespace {

std::string PlayFreeMode(uint64_t seed) {
  FreshStores stores;
  Engine engine;
  engine.random().Seed(seed);
  engine.scenes().SetBuildList(MakeBuildList());
  Prefs::SetInt("SelectedMode", 2);
  engine.scenes().LoadImmediately(engine.scenes().IndexOf("GamePlay"));
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  engine.input().SetAxis(InputSource::Script, "Vertical", 1.0f);
  engine.input().SetAxis(InputSource::Script, "Horizontal", 0.3f);
  engine.Step(4.0f);
  engine.input().SetAxis(InputSource::Script, "Horizontal", 0.0f);
  engine.Step(6.0f);
  std::ostringstream out;
  out << "start " << gm.RandomPlayerLocation << " enemy " << gm.RandomEnemy << "@" << gm.RandomEnemyLocation;
  Vec3 p = gm.BusPlayer->transform().position();
  out << " bus " << p.x << "," << p.y << "," << p.z << " health " << gm.PlayerHealth;
  for (GameObject* e : engine.activeScene()->FindGameObjectsWithTag("Enemy")) {
    Vec3 q = e->transform().position();
    out << " " << e->name() << "@" << q.x << "," << q.z;
  }
  return out.str();
}

TEST(Determinism, SameSeedAndInputGiveTheSameMission) {
  std::string first = PlayFreeMode(42);
  EXPECT_EQ(first, PlayFreeMode(42));
  // And the seed matters: other seeds give other missions.
  EXPECT_TRUE(PlayFreeMode(7) != first || PlayFreeMode(1234) != first);
}

// Loading the gameplay scene takes the same number of frames whether its
// navigation mesh is built afresh or comes from the process cache, so a
// scripted headless run reaches the mission at the same frame on any machine.
TEST(Determinism, TheGameplaySceneLoadsInAFixedNumberOfFrames) {
  FreshStores stores;
  Engine engine;
  engine.scenes().SetBuildList(MakeBuildList());
  Prefs::SetInt("SelectedMode", 1);
  Prefs::SetInt("CurrentLevel", 3);
  engine.scenes().LoadImmediately(engine.scenes().IndexOf("SuitSelection"));
  std::vector<int> frames;
  for (int run = 0; run < 2; ++run) {
    Scene* before = engine.activeScene();
    auto load = engine.scenes().LoadSceneAsync("GamePlay");
    int n = 0;
    while (engine.activeScene() == before && n < 1000) {
      engine.Step(1.0f / 60.0f);
      ++n;
    }
    ASSERT_EQ(engine.activeScene()->name(), "GamePlay");
    frames.push_back(n);
    // Back to a light scene; the next load of the mission finds its mesh cached.
    engine.scenes().LoadImmediately(engine.scenes().IndexOf("SuitSelection"));
    Prefs::SetInt("CurrentLevel", 4);  // another level, the same city
  }
  EXPECT_EQ(frames[0], frames[1]);
}

}  // namespace
}  // namespace rb::test
