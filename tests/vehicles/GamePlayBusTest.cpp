// The bus in the shipped gameplay scene, played from its on-screen buttons the
// way a script or the player does: level 1 starts, the bus takes off from the
// high street, climbs, flies up the road, lands and drives on, and the mission
// is still being played with the bus on its wheels in ground mode.

#include <gtest/gtest.h>

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "scenes/BuildList.h"
#include "scenes/city/GameStatus.h"
#include "support/ShippedGamePlay.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb::test {
namespace {

using State = FlyingBusFunctions::State;

TEST(GamePlayBus, TakesOffFliesLandsAndDrivesOnInTheShippedCity) {
  Prefs::Install(MakeMemoryPrefStore());
  Analytics::Install(MakeMemoryAnalyticsSink());
  Engine engine;
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 1), nullptr);
  GameManager& gm = *GameManager::instance;
  FlyingBusFunctions* bus = gm.BusPlayer ? gm.BusPlayer->GetComponent<FlyingBusFunctions>() : nullptr;
  if (!bus) GTEST_SKIP() << "this build's gameplay scene has no transforming bus";
  WheeledVehicleController& drive = *bus->DriveController;
  Transform& body = gm.BusPlayer->transform();
  Input& input = engine.input();
  auto click = [&](const char* path) {
    GameObject* go = engine.activeScene()->Find(path);
    ASSERT_NE(go, nullptr) << path << " is on screen";
    go->GetComponent<Button>()->Click();
  };

  gm.OkayLevelStart();
  engine.Step(1.0f);
  ASSERT_EQ(drive.groundedWheelCount(), 4);
  const float road = body.position().y;

  click("BusControls/AirMode");
  engine.Step(2.0f);
  ASSERT_EQ(bus->state(), State::Air);
  input.SetAxis(InputSource::Script, "Lift", 1.0f);
  engine.Step(2.5f);
  input.SetAxis(InputSource::Script, "Lift", 0.0f);
  EXPECT_GT(body.position().y - road, 10.0f) << "climbed above the street";
  Vec3 from = body.position();
  input.SetAxis(InputSource::Script, "Vertical", 1.0f);
  engine.Step(2.0f);
  input.SetAxis(InputSource::Script, "Vertical", 0.0f);
  EXPECT_GT(body.position().z - from.z, 20.0f) << "flew up the road";

  click("BusControls/GroundMode");
  for (int i = 0; i < 60 * 10 && !(bus->state() == State::Ground && drive.groundedWheelCount() == 4); ++i)
    engine.Frame(1.0f / 60.0f);
  engine.Step(0.5f);
  ASSERT_EQ(bus->state(), State::Ground);
  EXPECT_EQ(drive.groundedWheelCount(), 4);
  EXPECT_NEAR(body.position().y, road, 0.5f) << "on the street, not on a roof";

  Vec3 landed = body.position();
  input.SetAxis(InputSource::Script, "Vertical", 1.0f);
  engine.Step(2.0f);
  input.SetAxis(InputSource::Script, "Vertical", 0.0f);
  EXPECT_GT(Distance(body.position(), landed), 5.0f) << "drives on";
  EXPECT_EQ(bus->state(), State::Ground);
  EXPECT_TRUE(drive.enabled() && drive.canControl);
  EXPECT_EQ(GameStatusOf(&gm).phase, "Playing");
}

}  // namespace
}  // namespace rb::test
