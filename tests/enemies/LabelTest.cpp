// What the HUD calls each enemy, and the sight check that keeps health bars
// and target labels off enemies hidden behind buildings.

#include <gtest/gtest.h>

#include <cctype>

#include "EnemyTestWorld.h"
#include "enemies/EnemyLabel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

TEST(EnemyLabelTest, EveryEnemyIsCalledByAPlainNameNotItsTemplateName) {
  EnemyWorld world;
  for (const EnemyVariant& v : EnemyVariants()) {
    SCOPED_TRACE(v.name);
    GameObject& enemy = world.Spawn(EnemyPrefab(v), Vec3(150.0f, 0.0f, 150.0f));
    const EnemyLabel* label = enemy.GetComponent<EnemyLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->Caption.empty());
    EXPECT_NE(label->Caption, v.name);
    // Words as a player writes them: a capital only at the start ("Gun tower").
    for (size_t i = 1; i < label->Caption.size(); ++i) EXPECT_FALSE(std::isupper(label->Caption[i])) << label->Caption;
    EXPECT_NE(label->HealthBar.get(), nullptr) << "the bar the label shows and hides";
    if (v.name == "GunTower") {
      EXPECT_EQ(label->Caption, "Gun tower");
    }
    if (v.name == "EnemyCar") {
      EXPECT_EQ(label->Caption, "Armoured car");
    }
  }
}

// A camera looking down the street at a gun post 40 m away, and whatever
// `between` puts in the way.
struct SightCase {
  const char* what;
  bool wall;  // a static box across the line of sight
  bool body;  // a box with a rigid body (a car, the player's vehicle)
  bool inSight;
};

class Sight : public ::testing::TestWithParam<SightCase> {};

TEST_P(Sight, TheHealthBarShowsOnlyWhenNothingStandsInTheWay) {
  const SightCase& c = GetParam();
  EnemyWorldOptions options;
  GameObject* obstacle = nullptr;
  options.more = [&](Scene& s) {
    GameObject& eye = s.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(Vec3(60.0f, 4.0f, 0.0f));
    eye.AddComponent<Camera>();
    GameObject& block = s.CreateObject("InTheWay");
    block.transform().SetPosition(Vec3(60.0f, 5.0f, 20.0f));
    auto& box = block.AddComponent<BoxCollider>();
    box.SetSize(Vec3(12.0f, 10.0f, 2.0f));
    if (c.body) block.AddComponent<Rigidbody>().SetIsKinematic(true);
    block.SetActive(c.wall || c.body);
    obstacle = &block;
  };
  EnemyWorld world(options);
  world.MovePlayer(Vec3(-60.0f, 0.5f, -60.0f));
  GameObject& post = world.Spawn(EnemyPrefab(EnemyKind::GunPost), Vec3(60.0f, 0.0f, 40.0f));
  world.Step(0.3f);
  const EnemyLabel& label = *post.GetComponent<EnemyLabel>();
  EXPECT_EQ(label.inSight(), c.inSight);
  EXPECT_EQ(label.HealthBar->enabled(), c.inSight);

  // Take the obstacle away: the next checks see the post again.
  obstacle->SetActive(false);
  world.Step(EnemyLabel::kSightInterval * 2.0f);
  EXPECT_TRUE(label.inSight());
  EXPECT_TRUE(label.HealthBar->enabled());
}

INSTANTIATE_TEST_SUITE_P(EnemyLabelTest, Sight,
                         ::testing::Values(SightCase{"open street", false, false, true},
                                           SightCase{"a wall between", true, false, false},
                                           SightCase{"a car between", false, true, true}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace rb::test
