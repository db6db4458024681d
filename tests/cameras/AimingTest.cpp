// The orbit camera and tapping enemies through the real camera and colliders.
#include <ostream>

#include "WeaponTestWorld.h"
#include "cameras/ChaseCameraSwing.h"
#include "cameras/EnemyTapDetection.h"
#include "cameras/OrbitCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayer.h"
#include "weapons/HandleGun.h"

namespace rb::test {
namespace {

// One start pitch and the pitch the orbit camera should keep from it. 20 lies within the limits
// and stays, 85 is cut to 80, and 350 also gives 80: it is within one full turn, so it is limited
// as it stands and not read as -10.
struct PitchCase {
  float startPitch;
  float keptPitch;
};
// Found by gtest through argument lookup, so a failing case prints its start pitch instead of raw
// bytes.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "start pitch " << c.startPitch; }

class OrbitPitchTest : public ::testing::TestWithParam<PitchCase> {};

// Half a second of full "Mouse X" at 250 degrees a second turns the heading 125 degrees, from 30
// to about 155. The one degree of tolerance leaves room for whole frames.
TEST_P(OrbitPitchTest, OrbitKeepsItsStartPitchWithinLimitsAndTurnsWithTheSwipeAxis) {
  const PitchCase& c = GetParam();
  OrbitCamera* orbit = nullptr;
  GameObject* bus = nullptr;
  WeaponWorld world([&](Scene& s) {
    bus = &Object(s, "Bus", Vec3(10.0f, 2.0f, -4.0f));
    GameObject& cam = Object(s, "Camera", Vec3(0.0f, 8.0f, -20.0f));
    cam.transform().SetEulerAngles(Vec3(c.startPitch, 30.0f, 0.0f));
    orbit = &cam.AddComponent<OrbitCamera>();
    orbit->target = *bus;
  });
  Input& input = world.engine.input();
  input.SetAxis(InputSource::Script, "Mouse X", 1.0f);
  input.SetAxis(InputSource::Script, "Mouse Y", 1.0f);  // not read: the pitch stays
  world.Seconds(0.5f);
  input.SetAxis(InputSource::Script, "Mouse X", 0.0f);
  // A frame with the axis back at zero, so the checks below see a camera that is no longer being
  // turned.
  world.Frames(1);
  EXPECT_NEAR(orbit->pitch(), c.keptPitch, 1e-3f);
  EXPECT_NEAR(DeltaAngle(30.0f, orbit->heading()), DeltaAngle(0.0f, 0.5f * 250.0f), 1.0f);

  Transform& t = orbit->transform();
  Vec3 toBus = bus->transform().position() - t.position();
  // The distance is 10 although the camera was placed about 20 units from the bus: the orbit sets
  // its own distance and takes only the angles from the start transform.
  EXPECT_NEAR(Length(toBus), 10.0f, 1e-3f);
  EXPECT_GT(Dot(Normalized(toBus), t.forward()), 0.9999f) << "looks at the bus";

  // The camera follows the bus to where it ends the frame.
  bus->transform().SetPosition(Vec3(50.0f, 2.0f, 50.0f));
  // One frame must be enough: a camera that eased towards its target, or used the position from
  // the frame before, would still be far from 10 units away.
  world.Frames(1);
  EXPECT_NEAR(Distance(t.position(), Vec3(50.0f, 2.0f, 50.0f)), 10.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, OrbitPitchTest,
                         ::testing::Values(PitchCase{20.0f, 20.0f}, PitchCase{85.0f, 80.0f}, PitchCase{350.0f, 80.0f}));

// A full turn is added below -360 or taken off above 360, and only then do the limits apply: -370
// becomes -10 and 370 becomes 10, both in range. 350 needs no wrap and is cut to 80, and -30 is
// raised to -20.
TEST(OrbitTest, ClampAngleWrapsOnceThenLimits) {
  EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(-370.0f, -20.0f, 80.0f), -10.0f);
  EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(370.0f, -20.0f, 80.0f), 10.0f);
  EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(350.0f, -20.0f, 80.0f), 80.0f);
  EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(-30.0f, -20.0f, 80.0f), -20.0f);
}

// The chase camera of a vehicle: a swipe swings it round the vehicle, the
// swung view holds a moment after the swipe, then eases back behind; past
// half a turn it goes back the short way.
TEST(ChaseCameraSwingTest, ASwipeSwingsTheCameraRoundTheVehicleAndItComesBackBehind) {
  ChaseCameraSwing* swing = nullptr;
  GameObject* camera = nullptr;
  GameObject* bus = nullptr;
  WeaponWorld world([&](Scene& s) {
    bus = &Object(s, "Bus", Vec3(10.0f, 0.0f, -4.0f));
    bus->transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // facing +x
    GameObject& pivot = s.CreateObject("CameraPivot", &bus->transform());
    // The swing sits on a pivot between bus and camera, so turning the pivot carries the camera
    // round the bus while its local offset of 12 up and 18 back stays as set.
    swing = &pivot.AddComponent<ChaseCameraSwing>();
    camera = &s.CreateObject("MainCamera", &pivot.transform());
    camera->transform().SetLocalPosition(Vec3(0.0f, 12.0f, -18.0f));
  });
  Input& input = world.engine.input();
  // Measured in the bus's own frame, so the bus's 90 degree turn drops out and the resting camera
  // at local z -18 gives atan2(0, 18), which is 0.
  auto behind = [&] {  // where the camera sits in the bus's frame, on the ground plane
    Vec3 local = bus->transform().InverseTransformPoint(camera->transform().position());
    return std::atan2(local.x, -local.z) * kRad2Deg;  // 0 behind, positive to the bus's left
  };
  EXPECT_NEAR(behind(), 0.0f, 1e-3f);

  input.SetAxis(InputSource::Script, "Mouse X", 0.6f);
  world.Seconds(0.5f);
  input.SetAxis(InputSource::Script, "Mouse X", 0.0f);
  world.Frames(1);
  // 0.6 of the axis at 250 degrees a second for half a second is 75 degrees.
  EXPECT_NEAR(swing->swing(), 0.6f * 250.0f * 0.5f, 2.0f);
  EXPECT_NEAR(std::abs(behind()), 75.0f, 2.0f) << "swung round the bus";
  // The swing may change only the angle: the distance stays at the length of the local offset,
  // about 21.6.
  EXPECT_NEAR(Distance(camera->transform().position(), bus->transform().position()), std::hypot(12.0f, 18.0f), 1e-3f);

  // After one second the view still holds, and after two it is exactly 0, so the hold and the
  // whole return must fit between these two checks.
  world.Seconds(1.0f);
  EXPECT_NEAR(swing->swing(), 75.0f, 2.0f) << "held while the player looks";
  world.Seconds(1.0f);
  EXPECT_FLOAT_EQ(swing->swing(), 0.0f) << "back behind the bus";
  EXPECT_NEAR(behind(), 0.0f, 1e-3f);

  // Swung 200 degrees to the right it is 160 to the left, and returns that way.
  input.SetAxis(InputSource::Script, "Mouse X", 1.6f);
  world.Seconds(0.5f);
  input.SetAxis(InputSource::Script, "Mouse X", 0.0f);
  world.Frames(1);
  // 1.6 * 250 * 0.5 is 200 degrees, stored as 200 - 360 = -160.
  EXPECT_NEAR(swing->swing(), -160.0f, 3.0f);
  // Long enough for the hold to end but not the return. A value between -160 and 0 shows the swing
  // shrinking towards 0, not growing through 180.
  world.Seconds(1.3f);
  EXPECT_LT(swing->swing(), 0.0f);
  EXPECT_GT(swing->swing(), -160.0f);
}

// Stands in for a real gun and only counts its shots. It takes no health itself, so the damage
// seen in the tap test comes from the tap handling.
class CountingGun : public Component, public HandleGun {
 public:
  int shots = 0;
  void FireHandleGun() override { ++shots; }
};

// Pointers into the scene, filled while it is being built and not owned by the rig.
struct TapRig {
  Camera* camera = nullptr;
  GameObject* gunner = nullptr;
  CountingGun* gun = nullptr;
  EnemyVehicleHealth* a = nullptr;
  EnemyVehicleHealth* b = nullptr;
};

// The reticle is found by position, as the second child of the health canvas, so reordering that
// canvas's children breaks this check.
bool ReticleShown(const EnemyVehicleHealth& h) {
  return h.HealthCanvas->transform().GetChild(1)->gameObject().activeSelf();
}

TEST(TapTest, TappingEnemiesFiresTheHandleGunTakesHealthAndMovesTheReticle) {
  TapRig rig;
  WeaponWorld world([&](Scene& s) {
    GameObject& cam = Object(s, "Main Camera", Vec3(0.0f, 6.0f, -20.0f));
    cam.SetTag("MainCamera");
    cam.transform().LookAt(Vec3(0.0f, 1.0f, 10.0f));
    rig.camera = &cam.AddComponent<Camera>();
    GameObject& bus = Object(s, "Bus", Vec3(0.0f, 0.0f, -10.0f));
    bus.AddComponent<EnemyTapDetection>();
    rig.gun = &bus.AddComponent<CountingGun>();
    rig.gunner = &Object(s, "Gunner", Vec3(0.0f, 2.5f, -10.0f), &bus.transform());
    bus.GetComponent<EnemyTapDetection>()->Gunner = *rig.gunner;
    rig.a = &GiveHealth(Wall(s, "EnemyA", Vec3(-6.0f, 1.0f, 10.0f), Vec3(3.0f), "Enemy"), 100.0f);
    rig.b = &GiveHealth(Wall(s, "EnemyB", Vec3(6.0f, 1.0f, 10.0f), Vec3(3.0f), "Enemy"), 100.0f);
    Wall(s, "Lamp", Vec3(0.0f, 1.0f, 10.0f), Vec3(1.0f), "Untagged");
  });
  world.Frames(2);
  Input& input = world.engine.input();
  // Projects the world point through the real camera and presses there. Press and release each get
  // a frame of their own, so the game sees both.
  auto tap = [&](const Vec3& world_point) {
    Vec3 p = rig.camera->WorldToScreenPoint(world_point);
    input.PointerDown(-1, Vec2(p.x, p.y));
    world.Frames(1);
    input.PointerUp(-1, Vec2(p.x, p.y));
    world.Frames(1);
  };

  // Each tap takes 10 health, so three leave 100 - 30 = 70, with one shot fired per tap.
  for (int i = 0; i < 3; ++i) tap(rig.a->transform().position());
  EXPECT_FLOAT_EQ(rig.a->EnemyHealth, 70.0f);
  EXPECT_EQ(rig.gun->shots, 3);
  EXPECT_TRUE(ReticleShown(*rig.a)) << "a second tap on the same enemy keeps its reticle";
  Vec3 facing = rig.gunner->transform().forward();
  EXPECT_NEAR(facing.y, 0.0f, 1e-5f) << "the gunner turns about its vertical only";
  Vec3 toA = rig.a->transform().position() - rig.gunner->transform().position();
  // The enemy's centre is 1.5 below the gunner, so the height is dropped before comparing with a
  // facing that stays level.
  toA.y = 0.0f;
  EXPECT_GT(Dot(facing, Normalized(toA)), 0.9999f);

  tap(rig.b->transform().position());
  EXPECT_FLOAT_EQ(rig.b->EnemyHealth, 90.0f);
  EXPECT_TRUE(ReticleShown(*rig.b));
  EXPECT_FALSE(ReticleShown(*rig.a)) << "the reticle moved";
  EXPECT_EQ(rig.gun->shots, 4);

  // A tap on something that is no enemy, or on the empty sky, does nothing.
  tap(Vec3(0.0f, 1.0f, 10.0f));
  tap(Vec3(0.0f, 200.0f, 10.0f));
  EXPECT_EQ(rig.gun->shots, 4);
  // Besides the shots, the misses must leave both healths alone and keep the reticle on the enemy
  // tapped last.
  EXPECT_FLOAT_EQ(rig.a->EnemyHealth, 70.0f);
  EXPECT_FLOAT_EQ(rig.b->EnemyHealth, 90.0f);
  EXPECT_TRUE(ReticleShown(*rig.b));
}

TEST(TapTest, AFingerOnAControlIsNoTapAndASecondFingerTapsWhileTheFirstSteers) {
  EnemyVehicleHealth* enemy = nullptr;
  Camera* camera = nullptr;
  GameObject* button = nullptr;
  WeaponWorld world([&](Scene& s) {
    GameObject& cam = Object(s, "Main Camera", Vec3(0.0f, 6.0f, -20.0f));
    cam.SetTag("MainCamera");
    cam.transform().LookAt(Vec3(0.0f, 1.0f, 10.0f));
    camera = &cam.AddComponent<Camera>();
    Object(s, "Bus", Vec3(0.0f, 0.0f, -10.0f)).AddComponent<EnemyTapDetection>();
    enemy = &GiveHealth(Wall(s, "Enemy", Vec3(-6.0f, 1.0f, 10.0f), Vec3(3.0f), "Enemy"), 100.0f);
    // A fire button lying over the enemy, and the steering stick's corner.
    GameObject& canvas = s.CreateObject("Controls");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    button = &s.CreateObject("FireButton", &canvas.transform());
    // As large as the screen set below and centred on it, so the button covers the enemy wherever
    // it is projected.
    button->AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
  });
  UiLayer ui(world.engine);
  // Set before the enemy is projected, so that the tap point and the canvas use the same pixel
  // size.
  world.engine.input().SetScreenSize({1280.0f, 720.0f});
  world.Frames(2);
  Input& input = world.engine.input();
  Vec3 p = camera->WorldToScreenPoint(enemy->transform().position());
  Vec2 onEnemy(p.x, p.y);

  input.PointerDown(-1, onEnemy);
  world.Frames(1);
  input.PointerUp(-1, onEnemy);
  world.Frames(1);
  EXPECT_FLOAT_EQ(enemy->EnemyHealth, 100.0f) << "the press belonged to the button over the enemy";

  // With the button gone the same screen point reaches the enemy, so the earlier miss was due to
  // the button and not to a bad aim.
  button->SetActive(false);
  world.Frames(1);
  input.PointerDown(0, Vec2(100.0f, 650.0f));  // the steering thumb stays down
  world.Frames(1);
  input.PointerDown(1, onEnemy);
  world.Frames(1);
  input.PointerUp(1, onEnemy);
  world.Frames(1);
  EXPECT_FLOAT_EQ(enemy->EnemyHealth, 90.0f) << "the second finger's tap reaches the enemy";
  // Lifting the steering finger must not count as a late tap: the health stays at 90.
  input.PointerUp(0, Vec2(100.0f, 650.0f));
  world.Frames(1);
  EXPECT_FLOAT_EQ(enemy->EnemyHealth, 90.0f);
}

}  // namespace
}  // namespace rb::test
