// A free-mode mission replayed from the same seed and the same input ends the
// same way, bit for bit: the physics world's state hash (every body's pose,
// velocities and sleep state) is the same at every step, and so are the start
// point, the enemies, where the bus got to and the health left.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "missions/MissionScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/BuildList.h"

namespace rb::test {
namespace {

// Notes the physics world's state hash at every step (the state the previous
// step left), after optionally nudging the bus's speed by one unit in the
// last place at one step.
class StepHashes : public Component {
 public:
  std::vector<uint64_t> hashes;
  long nudgeAtStep = -1;
  void FixedUpdate() override {
    if (static_cast<long>(hashes.size()) == nudgeAtStep) Nudge();
    hashes.push_back(scene().System<PhysicsWorld>().StateHash());
  }

 private:
  void Nudge() {
    Rigidbody* body = GameManager::instance->BusPlayer->GetComponent<Rigidbody>();
    Vec3 v = body->velocity();
    v.x = std::nextafter(v.x, INFINITY);
    body->SetVelocity(v);
  }
};

struct Replay {
  std::string summary;
  std::vector<uint64_t> hashes;
};

Replay PlayFreeMode(uint64_t seed, long nudgeAtStep = -1) {
  FreshStores stores;
  Engine engine;
  engine.random().Seed(seed);
  engine.scenes().SetBuildList(MakeBuildList());
  Prefs::SetInt("SelectedMode", 2);
  engine.scenes().LoadImmediately(engine.scenes().IndexOf("GamePlay"));
  GameManager& gm = *GameManager::instance;
  auto& recorder = CreateGameObject("StepHashes").AddComponent<StepHashes>();
  recorder.nudgeAtStep = nudgeAtStep;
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
  return {out.str(), recorder.hashes};
}

// The first step at which two runs' states differ, or -1.
long FirstDifference(const Replay& a, const Replay& b) {
  size_t n = std::min(a.hashes.size(), b.hashes.size());
  for (size_t i = 0; i < n; ++i)
    if (a.hashes[i] != b.hashes[i]) return static_cast<long>(i);
  return a.hashes.size() == b.hashes.size() ? -1 : static_cast<long>(n);
}

TEST(Determinism, SameSeedAndInputGiveTheSameMission) {
  Replay first = PlayFreeMode(42);
  ASSERT_EQ(first.hashes.size(), 500u);  // ten seconds of 0.02 s steps
  Replay second = PlayFreeMode(42);
  EXPECT_EQ(FirstDifference(first, second), -1);
  EXPECT_EQ(first.summary, second.summary);
  // The comparison is sharp: one unit in the last place of the bus's speed
  // at step 200 shows at step 200.
  EXPECT_EQ(FirstDifference(first, PlayFreeMode(42, 200)), 200);
  // And the seed matters: other seeds give other missions.
  EXPECT_TRUE(PlayFreeMode(7).summary != first.summary || PlayFreeMode(1234).summary != first.summary);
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
