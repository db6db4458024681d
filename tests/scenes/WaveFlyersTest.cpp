// Enemies a level places up in the air (drones at 20 units over the street)
// chase the bus at that height: their navigation agents walk the street below
// them. Placed that high without the offset, an agent cannot join the mesh and
// the drone hangs where it was put, out of reach of a bus that keeps away.

#include <gtest/gtest.h>

#include "missions/MissionScene.h"
#include "scenes/BuildList.h"
#include "scenes/city/LevelFile.h"

#include "enemies/FlyingEnemyAI.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

TEST(WaveFlyers, DronesPlacedInTheAirChaseAtTheirHeight) {
  // Level 4: a switch-vehicles checkpoint, then a wave of drones set 20 up.
  std::string error;
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  ASSERT_TRUE(file) << error;
  const LevelDefinition& def = file->levels[3];
  ASSERT_EQ(def.stages[1].kind, StageKind::Wave);
  FreshStores stores;
  Engine engine;
  ASSERT_NE(LoadShippedGamePlay(engine, 1, def.number), nullptr);
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  engine.Step(0.5f);
  gm.BusPlayer->transform().SetPosition(def.stages[0].volume.position - Vec3(0.0f, 2.0f, 0.0f));
  engine.Step(2.0f);
  ASSERT_EQ(gm.ActiveLevel->currentCheckpoint(), 1);

  GameObject& wave = *gm.ActiveLevel->Checkpoints[1];
  std::vector<FlyingEnemyAI*> drones = wave.GetComponentsInChildren<FlyingEnemyAI>();
  ASSERT_FALSE(drones.empty());
  struct Start {
    FlyingEnemyAI* drone;
    Vec3 at;
  };
  std::vector<Start> starts;
  for (FlyingEnemyAI* d : drones) starts.push_back({d, d->transform().position()});
  engine.Step(4.0f);
  const Vec3 bus = gm.BusPlayer->transform().position();
  for (const Start& s : starts) {
    Vec3 now = s.drone->transform().position();
    SCOPED_TRACE(testing::Message() << s.drone->gameObject().name() << " from (" << s.at.x << ", " << s.at.y << ", "
                                    << s.at.z << ") to (" << now.x << ", " << now.y << ", " << now.z << ")");
    auto ground = [](Vec3 v) { return Vec3(v.x, 0.0f, v.z); };
    EXPECT_LT(Length(ground(now) - ground(bus)), Length(ground(s.at) - ground(bus)) - 10.0f) << "closed in";
    EXPECT_NEAR(now.y, s.at.y, 1.0f) << "at the height it was placed";
  }
}

}  // namespace
}  // namespace rb::test
