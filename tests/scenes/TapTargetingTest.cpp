// Taps on the screen shoot at the enemy under the finger, through the real
// camera, the enemies' colliders and their health: enough taps destroy an
// enemy and count toward the level's wave. The gunner's key does the same for
// the nearest enemy the camera can see.

#include <gtest/gtest.h>

#include <algorithm>

#include "missions/MissionScene.h"
#include "platform/physics/BoxCollider.h"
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

TEST(TapTargeting, TheGunnerKeyShootsTheNearestEnemyInView) {
  FreshStores stores;
  Engine engine;
  engine.input().SetScreenSize(Vec2(1280.0f, 720.0f));
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 1), nullptr);
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  engine.Step(0.1f);
  // Level 1: a gun post, nearest but round the corner behind a block, and
  // three cars up the road ahead.
  std::vector<EnemyVehicleHealth*> enemies =
      gm.ActiveLevel->Checkpoints[0]->GetComponentsInChildren<EnemyVehicleHealth>();
  ASSERT_EQ(enemies.size(), 4u);
  Vec3 bus = gm.BusPlayer->transform().position();
  std::sort(enemies.begin(), enemies.end(), [&](auto* a, auto* b) {
    return Distance(a->transform().position(), bus) < Distance(b->transform().position(), bus);
  });
  EnemyVehicleHealth *post = enemies[0], *ahead = enemies[1];
  ASSERT_EQ(post->gameObject().name(), "GunPost");
  std::vector<float> before;
  for (auto* e : enemies) before.push_back(e->EnemyHealth);
  auto press = [&] {
    engine.input().SetButton(InputSource::Device, "ShootNearestEnemy", true);
    engine.input().SetButton(InputSource::Device, "ShootNearestEnemy", false);  // a tap inside one frame
    engine.Step(1.0f / 60.0f);
  };
  press();
  EXPECT_FLOAT_EQ(post->EnemyHealth, before[0]) << "hidden behind the block";
  EXPECT_FLOAT_EQ(ahead->EnemyHealth, before[1] - 10.0f);

  // A wall between the camera and that car, the others hidden by the blocks
  // along the road: no enemy in view, no shot.
  Vec3 eye = Camera::main()->transform().position();
  GameObject& wall = engine.activeScene()->CreateObject("Wall");
  wall.transform().SetPosition(Lerp(eye, ahead->transform().position() + Vec3(0.0f, 1.0f, 0.0f), 0.5f));
  wall.AddComponent<BoxCollider>().SetSize(Vec3(1.5f, 1.5f, 1.5f));
  engine.Step(1.0f / 60.0f);
  press();
  for (size_t i = 0; i < enemies.size(); ++i)
    EXPECT_FLOAT_EQ(enemies[i]->EnemyHealth, before[i] - (i == 1 ? 10.0f : 0.0f)) << enemies[i]->gameObject().name();
  Destroy(wall);
  engine.Step(1.0f / 60.0f);
  press();
  EXPECT_FLOAT_EQ(ahead->EnemyHealth, before[1] - 20.0f);

  // Paused, the key (the pad's A also presses the pause screen's buttons) shoots nothing.
  gm.Pause();
  press();
  EXPECT_FLOAT_EQ(ahead->EnemyHealth, before[1] - 20.0f);
}

}  // namespace
}  // namespace rb::test
