// Tapping an enemy in the arena through a script: a headless run finds where
// an enemy is on screen at three moments, and a second run of the same seed,
// with a script that taps there at those moments, takes 3 x 10 health from it.
#include <gtest/gtest.h>

#include <sstream>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/app/RunSession.h"
#include "platform/app/Script.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/storage/TestFolder.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"
#include "weapons/DamageBase.h"

namespace rb {
namespace {

constexpr float kTapTimes[] = {2.0f, 2.5f, 3.0f};

AppOptions ArenaRun(const std::string& dataDir) {
  AppOptions options;
  options.headless = true;
  options.scene = "EnemyArena";
  SelectMode(options, false);
  options.dataDir = dataDir;
  options.seconds = 3.5f;
  options.secondsGiven = true;
  options.seed = 7;
  return options;
}

// The enemy a tap at this screen point would strike, or null.
EnemyVehicleHealth* StruckBy(Vec2 point) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Ray ray = camera->ScreenPointToRay(point);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, Physics::kInfinity, Physics::kDefaultRaycastLayers, hit))
    return nullptr;
  if (!hit.gameObject().CompareTag("Enemy")) return nullptr;
  return dynamic_cast<EnemyVehicleHealth*>(DamageBase::HealthOf(*hit.collider));
}

// An on-screen point over some enemy's body, or nothing.
std::optional<std::pair<Vec2, EnemyVehicleHealth*>> FindEnemyOnScreen(Scene& scene) {
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  for (GameObject* object : scene.FindGameObjectsWithTag("Enemy")) {
    auto* health = object->GetComponent<EnemyVehicleHealth>();
    if (!health || health->EnemyHealth <= 30.0f) continue;
    for (float up : {1.0f, 2.0f, 0.5f}) {
      Vec3 p = camera->WorldToScreenPoint(object->transform().position() + Vec3(0.0f, up, 0.0f));
      if (p.z <= 0.0f || p.x < 20 || p.y < 20 || p.x > 1260 || p.y > 700) continue;
      if (StruckBy(Vec2(p.x, p.y)) == health) return std::make_pair(Vec2(p.x, p.y), health);
    }
  }
  return std::nullopt;
}

TEST(ArenaTapTest, AScriptThatTapsAnEnemyThreeTimesTakesThirtyHealth) {
  RegisterGameExtensions();
  testing_support::TestFolder folder;
  std::ostringstream out, err;

  // First run: where the enemy is at each tap time (runs repeat exactly under one seed).
  std::vector<Vec2> points;
  std::string target;
  float healthBefore = 0.0f;
  {
    RunSession session(ArenaRun(folder / "a"), MakeBuildList(), Script{}, out, err);
    session.OnFrame([&](RunSession& s) {
      if (points.size() == std::size(kTapTimes) || s.runTime() + 1e-6 < kTapTimes[points.size()]) return;
      Scene& scene = *s.engine().activeScene();
      if (points.empty()) {
        auto found = FindEnemyOnScreen(scene);
        if (!found) return;
        target = found->second->gameObject().name();
        healthBefore = found->second->EnemyHealth;
        points.push_back(found->first);
        return;
      }
      GameObject* enemy = scene.Find(target);
      if (!enemy) return;
      auto again = FindEnemyOnScreen(scene);
      if (again && again->second->gameObject().name() == target) points.push_back(again->first);
    });
    session.Start();
    session.RunHeadless();
  }
  ASSERT_EQ(points.size(), std::size(kTapTimes)) << "no enemy stayed on screen; " << err.str();

  std::ostringstream lines;
  for (size_t i = 0; i < points.size(); ++i)
    lines << "at " << kTapTimes[i] + 0.01f << " tap " << points[i].x << " " << points[i].y << "\n";
  Script script = ParseScript(lines.str(), "taps.txt");

  float healthAfter = -1.0f;
  {
    RunSession session(ArenaRun(folder / "b"), MakeBuildList(), script, out, err);
    session.Start();
    ASSERT_EQ(session.RunHeadless(), 0) << err.str();
    if (GameObject* enemy = session.engine().activeScene()->Find(target))
      if (auto* health = enemy->GetComponent<EnemyVehicleHealth>()) healthAfter = health->EnemyHealth;
  }
  EXPECT_FLOAT_EQ(healthAfter, healthBefore - 30.0f) << target << "\n" << lines.str();
}

}  // namespace
}  // namespace rb
