// The animated props where the city uses them: the crates a stage sets out
// turn, the shooting car's wheels roll by their wheel rotators, and the
// airfield's helicopter rotors, tower radar and freighter fans turn.

#include <gtest/gtest.h>

#include "enemies/CarShooter.h"
#include "missions/MissionScene.h"
#include "missions/PickUpItem.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "support/ShippedGamePlay.h"
#include "vehicles/BackRotatorRotate.h"
#include "vehicles/BladeRotator.h"
#include "vehicles/MainRotatorRotate.h"
#include "vehicles/RotatePickUp.h"
#include "vehicles/WheelRotator.h"

namespace rb::test {
namespace {

// How far an object has turned, in degrees, between two rotations.
float Turned(const Quat& a, const Quat& b) {
  return Angle(a * vec3::forward, b * vec3::forward) + Angle(a * vec3::up, b * vec3::up);
}

TEST(PropsPlaced, CratesWheelsRotorsRadarAndFansTurn) {
  FreshStores stores;
  Engine engine;
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 6), nullptr);  // level 6 sets a crate out on its road
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  Scene& scene = *engine.activeScene();
  GameObject& car = Instantiate(EnemyPrefab(EnemyKind::ShootingCar), Vec3(-80.0f, 0.5f, -80.0f), Quat());
  engine.Step(0.2f);

  std::vector<std::pair<std::string, GameObject*>> turning;
  for (PickUpItem* crate : scene.FindObjectsOfType<PickUpItem>()) {
    EXPECT_NE(crate->GetComponent<RotatePickUp>(), nullptr);
    turning.emplace_back("crate", &crate->gameObject());
  }
  ASSERT_FALSE(turning.empty());
  auto* shooter = car.GetComponent<CarShooter>();
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    GameObject& wheel = car.transform().Find(name)->gameObject();
    auto* rotator = wheel.GetComponent<WheelRotator>();
    ASSERT_NE(rotator, nullptr) << name;
    EXPECT_EQ(rotator->Car.get(), shooter);
    turning.emplace_back(name, &wheel);  // nobody in range: it rolls
  }
  for (auto [path, kind] : std::vector<std::pair<const char*, int>>{{"City/Airfield/Helicopter/MainRotor", 0},
                                                                    {"City/Airfield/Helicopter/TailRotor", 1},
                                                                    {"City/Airfield/Tower/Radar", 2}}) {
    GameObject* prop = scene.Find(path);
    ASSERT_NE(prop, nullptr) << path;
    bool placed = kind == 0   ? prop->GetComponent<MainRotatorRotate>() != nullptr
                  : kind == 1 ? prop->GetComponent<BackRotatorRotate>() != nullptr
                              : prop->GetComponent<BladeRotator>() != nullptr;
    EXPECT_TRUE(placed) << path;
    turning.emplace_back(path, prop);
  }
  GameObject* cargo = scene.Find("City/Airfield/CargoPlane");
  ASSERT_NE(cargo, nullptr);
  std::vector<BladeRotator*> fans = cargo->GetComponentsInChildren<BladeRotator>();
  EXPECT_EQ(fans.size(), 4u) << "one in each engine";
  for (BladeRotator* fan : fans) turning.emplace_back("fan", &fan->gameObject());

  std::vector<Quat> before;
  for (auto& [_, go] : turning) before.push_back(go->transform().rotation());
  engine.Step(0.25f);
  for (size_t i = 0; i < turning.size(); ++i)
    EXPECT_GT(Turned(before[i], turning[i].second->transform().rotation()), 2.0f) << turning[i].first;
}

}  // namespace
}  // namespace rb::test
