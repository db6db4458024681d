// Passengers on the shipped city: they wait at the stop, board only once the
// vehicle stands inside it, ride counted on the HUD, get off at the
// destination, and are nobody's target.

#include <gtest/gtest.h>

#include "missions/MissionScene.h"
#include "missions/Passenger.h"
#include "missions/PassengerCount.h"
#include "missions/PickUpPassengers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayer.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"
#include "support/ShippedGamePlay.h"
#include "weapons/Explosion.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kPickUp(0.0f, 3.0f, -160.0f);
const Vec3 kDropOff(80.0f, 3.0f, -80.0f);

StageDefinition Stop(const char* trigger, Vec3 at, int passengers) {
  StageDefinition stage;
  stage.kind = StageKind::Trigger;
  stage.trigger = trigger;
  stage.volume = Box{at, Vec3(12.0f, 6.0f, 12.0f)};
  stage.passengers = passengers;
  return stage;
}

struct Route {
  Route() {
    LoadTestLevel(engine, TestLevel(Pose{Vec3(0.0f, 0.5f, -240.0f), Vec3(0.0f)}, 500,
                                    {Stop("PickUpPassengers", kPickUp, 4), Stop("DropOffPassengers", kDropOff, 3)}));
    PressStartOk(engine);
    pickUp = engine.activeScene()->FindObjectsOfType<PickUpPassengers>().front();
    people = pickUp->People;
    bus = engine.activeScene()->Find("BusPlayer")->GetComponent<Rigidbody>();
  }
  GameManager& gm() const { return *GameManager::instance; }
  int stage() const { return gm().ActiveLevel->currentCheckpoint(); }
  int aboard() const { return PassengerCount::Current()->aboard(); }
  void Seconds(float s) { engine.Step(s, kFrame); }
  // The bus put down at `at` on the road, rolling at `speed` north.
  void Put(Vec3 at, float speed) {
    bus->MovePosition(at);
    bus->SetVelocity(Vec3(0.0f, 0.0f, speed));
  }
  std::vector<Passenger*> Waiting() const {
    std::vector<Passenger*> out;
    for (const Ref<Passenger>& p : people)
      if (p && p->gameObject().activeInHierarchy()) out.push_back(p.get());
    return out;
  }

  FreshStores stores;
  Engine engine;
  Ref<PickUpPassengers> pickUp;  // gone once it has fired
  std::vector<Ref<Passenger>> people;
  Rigidbody* bus = nullptr;
};

TEST(Passengers, TheyBoardOnlyOnceTheBusStandsInsideTheStop) {
  Route r;
  ASSERT_EQ(r.Waiting().size(), 4u) << "four wait at the stop";
  // Driving through at speed: nobody moves.
  for (int i = 0; i < 60; ++i) {
    r.bus->SetVelocity(Vec3(0.0f, 0.0f, 15.0f));
    r.Seconds(kFrame);
    if (i == 0) r.Put(kPickUp - Vec3(0.0f, 2.5f, 12.0f), 15.0f);
  }
  EXPECT_FALSE(r.pickUp->exchanging());
  for (Passenger* p : r.Waiting()) EXPECT_TRUE(p->arrived()) << "still waiting on their spots";
  // Stopped just short of it: nobody moves either.
  r.Put(kPickUp - Vec3(0.0f, 2.5f, 14.0f), 0.0f);
  r.Seconds(2.0f);
  EXPECT_FALSE(r.pickUp->exchanging());
  EXPECT_EQ(r.stage(), 0);
  // Stopped inside: they walk over and get on, one by one, then the stage moves on.
  r.Put(kPickUp - Vec3(0.0f, 2.5f, 0.0f), 0.0f);
  r.Seconds(1.0f);
  EXPECT_TRUE(r.pickUp->exchanging());
  EXPECT_EQ(r.stage(), 0) << "they are still walking";
  r.Seconds(6.0f);
  EXPECT_EQ(r.aboard(), 4);
  EXPECT_TRUE(r.Waiting().empty());
  EXPECT_EQ(r.stage(), 1);
  // The HUD counts them.
  UiLayer ui(r.engine);
  ui.Rebuild();
  bool label = false, count = false;
  for (const UiDrawnText& t : ui.drawList().texts()) {
    label = label || t.text == "PASSENGERS";
    count = count || t.text == "4";
  }
  EXPECT_TRUE(label && count) << "PASSENGERS 4 on the HUD";
}

TEST(Passengers, TheyGetOffAtTheDropOffAndTheCountFollows) {
  Route r;
  r.Put(kPickUp - Vec3(0.0f, 2.5f, 0.0f), 0.0f);
  r.Seconds(8.0f);
  ASSERT_EQ(r.aboard(), 4);
  r.Put(kDropOff - Vec3(0.0f, 2.5f, 0.0f), 0.0f);
  r.Seconds(1.0f);
  EXPECT_EQ(r.aboard(), 0) << "off the bus at once";
  int standing = 0;
  for (Passenger* p : r.engine.activeScene()->FindObjectsOfType<Passenger>())
    if (Distance(p->transform().position(), kDropOff) < 12.0f) ++standing;
  EXPECT_EQ(standing, 4) << "at the drop-off";
  r.Seconds(6.0f);
  EXPECT_TRUE(r.gm().gameOver) << "the last stage done";
  EXPECT_EQ(r.gm().MissionKills, 0);
}

// No weapon looks for them: no tag of a target and nothing solid to hit, and
// a blast among them hurts nobody and counts nothing.
TEST(Passengers, TheyAreNobodysTarget) {
  Route r;
  r.Seconds(0.5f);
  for (Passenger* p : r.Waiting()) {
    for (Collider* c : p->gameObject().GetComponentsInChildren<Collider>(true))
      ADD_FAILURE() << "a collider on " << c->gameObject().path();
    EXPECT_FALSE(p->gameObject().CompareTag("Enemy") || p->gameObject().CompareTag("Player"));
  }
  Vec3 among = r.Waiting().front()->transform().position();
  GameObject& blast = CreateGameObject("Blast");
  blast.transform().SetPosition(among);
  auto& explosion = blast.AddComponent<Explosion>();
  explosion.Force = 3000;
  explosion.Radius = 9;
  r.Seconds(1.0f);
  EXPECT_EQ(r.Waiting().size(), 4u);
  EXPECT_EQ(r.gm().MissionKills, 0);
  EXPECT_EQ(r.gm().phase(), MissionPhase::Playing);
}

}  // namespace
}  // namespace rb::test
