// The plane's flight model on the real engine: a plane rig (rigid body,
// capsule, the controller, a body model and a missile spawn point) over a
// real Bullet ground, driven through the same input axes and buttons the
// on-screen stick and fire button write.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneEngineFanForce.h"
#include "vehicles/PlaneFanRotator.h"

namespace rb::test {
namespace {

constexpr float kStep = kFixedStep;  // one physics step per frame

// Missiles the rig fired, in order.
int gMissiles = 0;
class MissileCount : public rb::Component {
 public:
  void Awake() override { ++gMissiles; }
};

const Prefab& TestMissile() {
  static const Prefab prefab{"TestPlaneMissile", [](GameObject& root) {
                               auto& body = root.AddComponent<Rigidbody>();
                               body.SetUseGravity(false);
                               body.SetMass(1.0f);
                               root.AddComponent<MissileCount>();
                             }};
  return prefab;
}

struct RigOptions {
  float altitude = 100.0f;  // the plane's height above the ground's top
  int groundLayer = 0;
  float moveSpeed = 0.0f;  // 0: the throttle only gates, the speed stays put
};

class PlaneRig {
 public:
  explicit PlaneRig(RigOptions o = {}) {
    Prefs::Install(MakeMemoryPrefStore());
    gMissiles = 0;
    engine.scenes().LoadImmediately("PlaneTest", [&](Scene& s) {
      GameObject& ground = s.CreateObject("Ground");
      ground.SetLayer(o.groundLayer);
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(2000.0f, 2.0f, 2000.0f));

      GameObject& root = s.CreateObject("Plane");
      root.transform().SetPosition(Vec3(0.0f, o.altitude, 0.0f));
      auto& body = root.AddComponent<Rigidbody>();
      body.SetMass(800.0f);
      body.SetDrag(0.0f);
      body.SetAngularDrag(0.0f);
      auto& capsule = root.AddComponent<CapsuleCollider>();
      capsule.SetDirection(2);
      capsule.SetRadius(0.8f);
      capsule.SetHeight(6.0f);
      fan = &root.AddComponent<PlaneEngineFanForce>();
      plane = &root.AddComponent<PlaneController>();
      plane->moveSpeed = o.moveSpeed;
      plane->missile = &TestMissile();
      plane->FanForce = *fan;
      GameObject& model = s.CreateObject("Body", &root.transform());
      plane->planeBody = model;
      GameObject& spawn = s.CreateObject("MissileSpawn", &root.transform());
      spawn.transform().SetLocalPosition(Vec3(0.0f, -1.0f, 4.0f));
      plane->missileSpawnLocation = spawn;
      GameObject& prop = s.CreateObject("Propeller", &root.transform());
      prop.AddComponent<PlaneFanRotator>().FanForce = *fan;
      propeller = &prop;
    });
  }

  Rigidbody& body() const { return *plane->GetComponent<Rigidbody>(); }
  Transform& root() const { return plane->transform(); }
  Transform& model() const { return plane->planeBody->transform(); }
  void Axis(const char* name, float v) { engine.input().SetAxis(InputSource::Script, name, v); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  // Flies at a constant velocity: the speed gates see this speed from the next step on.
  void Cruise(float speed) {
    plane->PlaneForward(0.5f);  // throttle open: no gravity after the first frame
    for (int i = 0; i < 2; ++i) {
      body().SetVelocity(Vec3(0.0f, 0.0f, speed));
      Frames(1);
    }
    body().SetVelocity(Vec3(0.0f, 0.0f, speed));
  }
  // One press of "FireMissile": held for a frame, then let go.
  void PressFire() {
    engine.input().SetButton(InputSource::Script, "FireMissile", true);
    Frames(1);
    engine.input().SetButton(InputSource::Script, "FireMissile", false);
    Frames(1);
  }
  void RunUntil(float t) {
    while (Time::time() < t) Frames(1);
  }

  Engine engine;
  PlaneController* plane = nullptr;
  PlaneEngineFanForce* fan = nullptr;
  GameObject* propeller = nullptr;
};

float Signed(float degrees) { return PlaneController::ClampAngle(degrees); }

TEST(PlaneController, ClampAngleFoldsEulerReadingsAbove270) {
  struct Case {
    float in, out;
  } cases[] = {{350.0f, -10.0f}, {10.0f, 10.0f},    {271.0f, -89.0f}, {270.0f, 270.0f},
               {0.0f, 0.0f},     {-350.0f, -10.0f}, {-20.0f, 20.0f},  {359.5f, -0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PlaneController::ClampAngle(c.in), c.out) << c.in;
}

TEST(PlaneController, SpeedGatesDecideWhetherTheStickTurnsAndPitches) {
  struct Case {
    float speed;
    bool turns, pitches;
  } cases[] = {{0.0f, false, false}, {0.25f, false, false}, {0.35f, true, false},
               {2.9f, true, false},  {3.1f, true, true},    {20.0f, true, true}};
  for (const Case& c : cases) {
    PlaneRig rig;
    rig.Cruise(c.speed);
    Vec3 before = rig.root().eulerAngles();
    rig.Axis("Horizontal", 1.0f);
    rig.Axis("Vertical", 1.0f);
    rig.Frames(5);
    Vec3 after = rig.root().eulerAngles();
    EXPECT_EQ(rig.plane->takesHorizontalInput(), c.turns) << c.speed;
    EXPECT_EQ(rig.plane->takesVerticalInput(), c.pitches) << c.speed;
    EXPECT_NEAR(std::abs(DeltaAngle(before.y, after.y)), c.turns ? 5.0f : 0.0f, 1e-2f) << c.speed;
    EXPECT_NEAR(Signed(after.x) - Signed(before.x), c.pitches ? 5.0f : 0.0f, 1e-2f) << c.speed;
    if (!c.turns) {
      EXPECT_NEAR(Signed(rig.model().localEulerAngles().z), 0.0f, 1e-3f) << c.speed;
    }
  }
}

TEST(PlaneController, TurningBanksTheBodyModelOnlyInTheAirAndUpTo30Degrees) {
  struct Case {
    float altitude, stick;
    float bank;  // expected body roll after 20 steps
  } cases[] = {{100.0f, 1.0f, -30.0f}, {100.0f, -1.0f, 30.0f}, {2.0f, 1.0f, 0.0f}, {2.0f, -1.0f, 0.0f}};
  for (const Case& c : cases) {
    PlaneRig rig({.altitude = c.altitude});
    rig.Cruise(10.0f);
    rig.Axis("Horizontal", c.stick);
    rig.Frames(20);
    EXPECT_EQ(rig.plane->isGrounded(), c.altitude < PlaneController::kProbeLength);
    // The plane itself turns on the ground as in the air, and never rolls.
    EXPECT_GT(std::abs(DeltaAngle(0.0f, rig.root().eulerAngles().y)), 15.0f);
    EXPECT_NEAR(Signed(rig.root().eulerAngles().z), 0.0f, 1e-3f);
    EXPECT_NEAR(Signed(rig.model().localEulerAngles().z), c.bank, 1e-2f) << c.altitude << " " << c.stick;
  }
}

TEST(PlaneController, ReleasedStickLevelsTheBodyModelAndThePlane) {
  PlaneRig rig;
  rig.Cruise(10.0f);
  rig.Axis("Horizontal", 1.0f);
  rig.Axis("Vertical", -1.0f);  // nose up
  rig.Frames(20);
  ASSERT_NEAR(Signed(rig.model().localEulerAngles().z), -30.0f, 1e-2f);
  ASSERT_NEAR(Signed(rig.root().eulerAngles().x), -20.0f, 1e-2f);
  rig.Axis("Horizontal", 0.0f);
  rig.Axis("Vertical", 0.0f);
  rig.Frames(1);
  // One step of angle interpolation by 0.02 x 5 of the way.
  EXPECT_NEAR(Signed(rig.model().localEulerAngles().z), -27.0f, 0.05f);
  EXPECT_NEAR(Signed(rig.root().eulerAngles().x), -18.0f, 0.05f);
  rig.Frames(150);
  EXPECT_NEAR(Signed(rig.model().localEulerAngles().z), 0.0f, 0.05f);
  EXPECT_NEAR(Signed(rig.root().eulerAngles().x), 0.0f, 0.05f);
}

TEST(PlaneController, DeflectionsOf08OrLessChangeNothingAndDoNotLevel) {
  struct Case {
    float h, v;
  } cases[] = {{0.8f, 0.8f}, {-0.8f, -0.8f}, {0.5f, -0.3f}, {-0.1f, 0.7f}};
  for (const Case& c : cases) {
    PlaneRig rig;
    rig.Cruise(10.0f);
    rig.root().SetEulerAngles(Vec3(20.0f, 40.0f, 12.0f));
    rig.model().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -15.0f));
    rig.Axis("Horizontal", c.h);
    rig.Axis("Vertical", c.v);
    rig.Frames(10);
    Vec3 e = rig.root().eulerAngles();
    EXPECT_NEAR(Signed(e.x), 20.0f, 1e-2f) << c.h << "," << c.v;
    EXPECT_NEAR(e.y, 40.0f, 1e-2f) << c.h << "," << c.v;
    EXPECT_NEAR(Signed(e.z), 12.0f, 1e-2f) << c.h << "," << c.v;
    EXPECT_NEAR(Signed(rig.model().localEulerAngles().z), -15.0f, 1e-2f) << c.h << "," << c.v;
  }
}

TEST(PlaneController, AnyTurnOrPitchInputSetsThePlanesRollToZeroInTheSameStep) {
  struct Case {
    float h, v;
    float roll;  // after one step from a 15 degree roll
  } cases[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 13.5f}};
  for (const Case& c : cases) {
    PlaneRig rig;
    rig.Cruise(10.0f);
    rig.root().SetEulerAngles(Vec3(0.0f, 0.0f, 15.0f));
    rig.Axis("Horizontal", c.h);
    rig.Axis("Vertical", c.v);
    rig.Frames(1);
    EXPECT_NEAR(Signed(rig.root().eulerAngles().z), c.roll, 0.05f) << c.h << "," << c.v;
  }
}

TEST(PlaneController, PitchStopsAt50DegreesEitherWay) {
  for (float stick : {1.0f, -1.0f}) {
    PlaneRig rig;
    rig.Cruise(10.0f);
    rig.Axis("Vertical", stick);
    rig.Frames(80);
    EXPECT_NEAR(Signed(rig.root().eulerAngles().x), stick * 50.0f, 1e-2f) << stick;
  }
}

// Pushing the stick on the runway (W, the key that drives the bus) would
// stand the plane on its nose: there a raised nose comes down to level and
// stops. Pulling back still lifts the nose.
TEST(PlaneController, OnTheGroundTheNoseGoesDownNoFurtherThanLevel) {
  struct Case {
    float startPitch, stick, pitch;  // degrees, positive nose-down, after 30 steps
  } cases[] = {{0.0f, 1.0f, 0.0f}, {-10.0f, 1.0f, 0.0f}, {0.0f, -1.0f, -30.0f}};
  for (const Case& c : cases) {
    PlaneRig rig({.altitude = 2.0f});
    rig.Cruise(10.0f);
    ASSERT_TRUE(rig.plane->isGrounded());
    rig.root().SetEulerAngles(Vec3(c.startPitch, 0.0f, 0.0f));
    rig.Axis("Vertical", c.stick);
    rig.Frames(30);
    EXPECT_NEAR(Signed(rig.root().eulerAngles().x), c.pitch, 1e-2f) << c.startPitch << " " << c.stick;
  }
}

TEST(PlaneController, GravityActsOnlyWhileFallingWithTheThrottleClosed) {
  struct Case {
    float throttle, altitude;
    bool gravity;
  } cases[] = {{0.0f, 100.0f, true},  {0.04f, 100.0f, true}, {0.05f, 100.0f, false},
               {0.6f, 100.0f, false}, {0.0f, 2.0f, false},   {0.02f, 2.0f, false}};
  for (const Case& c : cases) {
    PlaneRig rig({.altitude = c.altitude});
    rig.plane->PlaneForward(c.throttle);
    rig.Frames(3);
    EXPECT_EQ(rig.body().useGravity(), c.gravity) << c.throttle << " at " << c.altitude;
  }
}

TEST(PlaneController, AFallingPlaneSinksUnderGravityLessOneAndNosesDown) {
  PlaneRig rig;
  rig.Frames(2);
  float v0 = rig.body().velocity().y;
  rig.Frames(50);  // one second of steps
  float sink = rig.body().velocity().y - v0;
  EXPECT_NEAR(sink, Physics::gravity().y + 1.0f, 0.3f);
  EXPECT_TRUE(rig.body().useGravity());
  // A degree per frame down, against the levelling of the released stick.
  float pitch = Signed(rig.root().eulerAngles().x);
  EXPECT_GT(pitch, 5.0f);
  EXPECT_LT(pitch, 50.0f);
  // Stick forward: the nose goes on down to 50 and no further.
  rig.engine.input().SetAxis(InputSource::Script, "Vertical", 1.0f);
  rig.Frames(60);
  // Step and frame each add a degree below the limit, so the last one may land
  // up to 2 past 48.
  pitch = Signed(rig.root().eulerAngles().x);
  EXPECT_GE(pitch, 50.0f - 1e-2f);
  EXPECT_LT(pitch, 52.0f);
}

TEST(PlaneController, ThrottleOpensTheFanAndPushesAlongTheNose) {
  PlaneRig rig({.moveSpeed = 500.0f});
  rig.plane->PlaneForward(1.0f);
  rig.Frames(1);  // the first step falls: gravity goes off in the frame
  rig.body().SetVelocity(Vec3(0.0f));
  EXPECT_FLOAT_EQ(rig.fan->FanRotateSpeed, 250.0f);
  Quat before = rig.propeller->transform().localRotation();
  rig.Frames(5);  // 0.1 s at 1250 degrees per second
  EXPECT_NEAR(Angle(before, rig.propeller->transform().localRotation()), 125.0f, 0.5f);
  // 500 x 1 x 0.02 = 10 units/s gained per second along +Z.
  rig.Frames(45);
  Vec3 v = rig.body().velocity();
  EXPECT_NEAR(v.z, 10.0f * 50.0f * kStep, 0.3f);  // 1 second: 10 units/s
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);
  rig.plane->PlaneForward(0.0f);
  EXPECT_FLOAT_EQ(rig.fan->FanRotateSpeed, 0.0f);
}

TEST(PlaneController, GroundProbeSeesLayers0And9Only) {
  struct Case {
    int layer;
    float altitude;
    bool grounded;
  } cases[] = {{0, 2.0f, true}, {9, 2.0f, true}, {5, 2.0f, false}, {2, 2.0f, false}, {0, 6.0f, false}};
  for (const Case& c : cases) {
    PlaneRig rig({.altitude = c.altitude, .groundLayer = c.layer});
    rig.plane->PlaneForward(0.5f);
    rig.Frames(2);
    EXPECT_EQ(rig.plane->isGrounded(), c.grounded) << "layer " << c.layer << " at " << c.altitude;
  }
}

TEST(PlaneController, MissilesAreSpacedBy2xMissileRateAndEarlyPressesAreLost) {
  PlaneRig rig;
  rig.Cruise(20.0f);
  struct Press {
    float at;
    int missiles;  // fired so far after the press
  } presses[] = {{1.0f, 0}, {2.5f, 1}, {4.0f, 1}, {6.0f, 1}, {6.8f, 2}, {8.0f, 2}, {10.0f, 2}, {11.0f, 3}};
  for (const Press& p : presses) {
    rig.RunUntil(p.at);
    rig.PressFire();
    EXPECT_EQ(gMissiles, p.missiles) << "press at " << p.at;
  }
  // A lost press is not queued: nothing leaves later on its own.
  rig.RunUntil(16.0f);
  EXPECT_EQ(gMissiles, 3);
}

TEST(PlaneController, LaunchImpulseGrowsWithThePlanesSpeed) {
  struct Case {
    float speed, adjustment;
  } cases[] = {{0.0f, 1.0f}, {10.0f, 1.0f}, {20.0f, 1.0f}, {20.0f, 2.0f}};
  for (const Case& c : cases) {
    PlaneRig rig;
    rig.plane->missileSpeedAdjustment = c.adjustment;
    rig.Cruise(c.speed);
    rig.RunUntil(2.2f);
    rig.body().SetVelocity(Vec3(0.0f, 0.0f, c.speed));
    rig.PressFire();
    GameObject* missile = rig.plane->spawnedMissile();
    ASSERT_NE(missile, nullptr);
    Vec3 v = missile->GetComponent<Rigidbody>()->velocity();
    // Mass 1: the impulse is the velocity, along the missile's own nose.
    EXPECT_NEAR(v.z, c.speed * c.adjustment, 0.05f * c.speed + 1e-3f) << c.speed;
    EXPECT_NEAR(std::abs(v.x) + std::abs(v.y), 0.0f, 1e-3f) << c.speed;
  }
}

TEST(PlaneController, SpawnPointFacesTheLockedEnemyUntilUnlockedOrGone) {
  PlaneRig rig;
  Transform& spawn = rig.plane->missileSpawnLocation->transform();
  GameObject& enemy = rig.engine.activeScene()->CreateObject("Enemy");
  enemy.transform().SetPosition(Vec3(60.0f, 100.0f, 60.0f));
  rig.plane->SetEnemy(enemy);
  EXPECT_TRUE(rig.plane->lookAtTarget);
  rig.Frames(1);
  Vec3 toEnemy = Normalized(enemy.transform().position() - spawn.position());
  EXPECT_GT(Dot(spawn.forward(), toEnemy), 0.999f);

  rig.plane->ClearEnemy();
  EXPECT_FALSE(rig.plane->lookAtTarget);
  EXPECT_EQ(rig.plane->enemyTarget(), nullptr);
  rig.Frames(1);
  EXPECT_GT(Dot(spawn.forward(), rig.root().forward()), 0.9999f);

  // Locked again, then the enemy is destroyed: straight ahead although the
  // lock flag stays up.
  rig.plane->SetEnemy(enemy);
  rig.Frames(1);
  Destroy(enemy);
  rig.Frames(1);
  EXPECT_TRUE(rig.plane->lookAtTarget);
  EXPECT_GT(Dot(spawn.forward(), rig.root().forward()), 0.9999f);
}

}  // namespace
}  // namespace rb::test
