// Taps on the screen shoot at the enemy under the finger, through the real
// camera, the enemies' colliders and their health: enough taps destroy an
// enemy and count toward the level's wave.

#include <gtest/gtest.h>

#include "missions/MissionScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/BuildList.h"

#include "enemies/EnemyVehicleHealth.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

TEST(TapTargeting, TappingAnEnemyWearsItDownAndCountsTheKill) {
  FreshStores stores;
  Engine engine;
  engine.input().SetScreenSize(Vec2(1280.0f, 720.0f));
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 1), nullptr);  // three enemy cars up the road ahead
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  engine.Step(0.1f);

  // The car straight ahead of the bus.
  EnemyVehicleHealth* target = nullptr;
  for (auto* health : gm.ActiveLevel->Checkpoints[0]->GetComponentsInChildren<EnemyVehicleHealth>())
    if (std::abs(health->transform().position().x - gm.BusPlayer->transform().position().x) < 1.0f) target = health;
  ASSERT_NE(target, nullptr);
  float before = target->EnemyHealth;
  Ref<EnemyVehicleHealth> car(*target);

  auto tap = [&] {
    Camera* camera = Camera::main();
    Vec3 at = camera->WorldToScreenPoint(car->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
    engine.input().PointerDown(0, Vec2(at.x, at.y));
    engine.Step(1.0f / 60.0f);
    engine.input().PointerUp(0, Vec2(at.x, at.y));
    engine.Step(1.0f / 60.0f);
  };
  tap();
  ASSERT_TRUE(car);
  EXPECT_FLOAT_EQ(car->EnemyHealth, before - 10.0f);
  for (int i = 0; i < 200 && car && !car->Dead; ++i) tap();
  EXPECT_TRUE(!car || car->Dead);
  engine.Step(0.5f);
  EXPECT_EQ(gm.MissionKills, 1);
  EXPECT_EQ(gm.ActiveLevel->enemyKillCount(), 1);
  EXPECT_EQ(gm.EnemiesLeftText->text, "2");
}

}  // namespace
}  // namespace rb::test
