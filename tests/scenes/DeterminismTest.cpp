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

}  // namespace
}  // namespace rb::test
