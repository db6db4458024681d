// The propeller plane on its real prefab: the throttle lever, the lock
// button's binding, a flight on real physics, and a locked missile taking
// health from an enemy; and the Airfield showcase switching between its
// three vehicles.

#include <gtest/gtest.h>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "platform/ui/UiLayer.h"
#include "scenes/grounds/Airfield.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/PlanePrefab.h"
#include "support/EnemyTarget.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneEngineFanForce.h"
#include "vehicles/PlaneTargetLock.h"
#include "vehicles/TruckGunMode.h"

namespace rb::test {
namespace {

// Every test steps the engine by this fixed slice, so two simulated seconds are 120 frames and the
// timings below do not depend on the machine.
constexpr float kFrame = 1.0f / 60.0f;

// The first path segment is matched against the scene's root objects and the rest is left to
// Transform::Find. A missing object throws instead of giving null, which is why callers can
// dereference the result at once. Inactive roots must be found too: the Airfield test looks up the
// hidden plane to see that it is off.
GameObject& Find(Scene& scene, std::string_view path) {
  size_t slash = path.find('/');
  for (GameObject* root : scene.roots()) {
    if (root->name() != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return *root;
    // A root of the right name without the child does not end the search; a later root of the same
    // name may still have it.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  throw std::runtime_error("no object " + std::string(path));
}

// The plane's test bed: an in-memory preference store, a flat ground and the real plane prefab
// already flying above it. The raw pointers belong to the engine's scene, so they last only as
// long as this object.
class PlaneWorld {
 public:
  // The plane starts 40 units up, clear of the ground. The 0.6 is the opening throttle, which the
  // lever test reads back from the slider.
  explicit PlaneWorld(PlaneStart start = {Vec3(0.0f, 40.0f, 0.0f), 0.0f, 0.6f, 24.0f}) {
    Prefs::Install(MakeMemoryPrefStore());
    scene = &engine.scenes().LoadImmediately("PlanePrefabTest", [&](Scene& s) {
      BuildWeaponServices(s);
      GameObject& ground = s.CreateObject("Ground");
      // The box is 2 units thick and centred at -1, so its top lies at exactly y = 0 and heights
      // in the tests are heights above ground.
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(3000.0f, 2.0f, 3000.0f));
      plane = BuildPlanePrefab(s, start).GetComponent<PlaneController>();
    });
    engine.Frame(kFrame);
  }
  // An enemy target: a wide wall with health to spare.
  EnemyVehicleHealth& Enemy(Vec3 at, Vec3 size = Vec3(3.0f)) { return MakeEnemyWall(*scene, at, size); }
  void Seconds(float s) { engine.Step(s, kFrame); }
  PlaneTargetLock& lock() const { return *plane->GetComponent<PlaneTargetLock>(); }
  Text& lockCaption() const { return *Find(*scene, "PlaneControls/LockTarget/Caption").GetComponent<Text>(); }
  // Goes through the button and not PlaneTargetLock directly, so the prefab's click binding is
  // under test as well.
  void ClickLock() { Find(*scene, "PlaneControls/LockTarget").GetComponent<Button>()->Click(); }
  Rigidbody& body() const { return *plane->GetComponent<Rigidbody>(); }

  Engine engine;
  Scene* scene = nullptr;
  PlaneController* plane = nullptr;
};

// The slider must reach the plane within SetValue itself, as no frame runs before the checks. At
// 0.35 the fan is expected to turn at 0.35 * 250 = 87.5.
TEST(PlanePrefab, ThrottleLeverCallsPlaneForward) {
  PlaneWorld w;
  Slider& lever = *Find(*w.scene, "PlaneControls/Throttle").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(lever.value(), 0.6f);
  for (float v : {0.0f, 0.35f, 1.0f}) {
    lever.SetValue(v);
    EXPECT_FLOAT_EQ(w.plane->forwardInput(), v);
    EXPECT_FLOAT_EQ(w.plane->FanForce->FanRotateSpeed, v * 250.0f);
  }
  // The chase camera sees far.
  EXPECT_FLOAT_EQ(w.plane->mainCam->GetComponent<Camera>()->farClipPlane, 4000.0f);
}

// Distance alone would pick the wrong enemy here. The one behind is 40 away and the one at the
// side about 120, but that one lies some 48 degrees off the nose. The expected target is about 150
// away and under 4 degrees off, ahead of the one at 400.
TEST(PlanePrefab, LockButtonTakesTheNearestEnemyInFrontAndReleasesIt) {
  PlaneWorld w;
  w.Enemy(Vec3(0.0f, 40.0f, -40.0f));  // nearest, but behind
  w.Enemy(Vec3(90.0f, 40.0f, 80.0f));  // nearer, but off to the side beyond the cone
  GameObject& near = w.Enemy(Vec3(8.0f, 35.0f, 150.0f)).gameObject();
  w.Enemy(Vec3(0.0f, 40.0f, 400.0f));  // in front, farther
  w.ClickLock();
  EXPECT_TRUE(w.plane->lookAtTarget);
  EXPECT_EQ(w.plane->enemyTarget(), &near);
  EXPECT_EQ(w.lockCaption().text, "UNLOCK");
  w.ClickLock();
  EXPECT_FALSE(w.plane->lookAtTarget);
  EXPECT_EQ(w.plane->enemyTarget(), nullptr);
  EXPECT_EQ(w.lockCaption().text, "LOCK");

  // A lock on an enemy that is destroyed is let go by the binding.
  w.ClickLock();
  ASSERT_EQ(w.plane->enemyTarget(), &near);
  Destroy(near);
  // Letting go is work done in a frame, so one has to run after Destroy. From here on the
  // reference to the destroyed object must not be used.
  w.engine.Frame(kFrame);
  EXPECT_FALSE(w.plane->lookAtTarget);
  EXPECT_EQ(w.lockCaption().text, "LOCK");
}

TEST(PlanePrefab, NoEnemyInFrontLeavesTheLockOff) {
  PlaneWorld w;
  w.Enemy(Vec3(0.0f, 40.0f, -100.0f));
  w.ClickLock();
  EXPECT_FALSE(w.plane->lookAtTarget);
  EXPECT_EQ(w.lockCaption().text, "LOCK");
}

TEST(PlanePrefab, FliesLevelClimbsOnTheStickAndSinksWithTheThrottleClosed) {
  PlaneWorld w;
  Transform& t = w.plane->transform();
  w.Seconds(4.0f);
  // The probe never sees the plane's own hull.
  EXPECT_FALSE(w.plane->isGrounded());
  EXPECT_NEAR(t.position().y, 40.0f, 1.0f);
  // 70 units in 4 seconds asks for an average above 17.5 units a second, so a plane that merely
  // hangs level fails.
  EXPECT_GT(t.position().z, 70.0f);
  EXPECT_FALSE(w.body().useGravity());

  float level = t.position().y;
  w.engine.input().SetAxis(InputSource::Script, "Vertical", -1.0f);  // pull back
  w.Seconds(2.0f);
  // Nose up is a negative pitch, and ClampAngle gives the signed angle to compare. Two seconds of
  // full stick are enough to reach the 50 degrees and hold there.
  EXPECT_NEAR(PlaneController::ClampAngle(t.eulerAngles().x), -50.0f, 0.1f);
  w.engine.input().SetAxis(InputSource::Script, "Vertical", 0.0f);
  EXPECT_GT(t.position().y, level + 5.0f);
  w.Seconds(2.0f);
  EXPECT_NEAR(PlaneController::ClampAngle(t.eulerAngles().x), 0.0f, 0.1f);  // levelled itself

  float high = t.position().y;
  // Closes the throttle on the controller directly, leaving the lever alone. Gravity, off during
  // powered flight above, must now be on.
  w.plane->PlaneForward(0.0f);
  w.Seconds(3.0f);
  EXPECT_TRUE(w.body().useGravity());
  EXPECT_LT(t.position().y, high - 10.0f);
  EXPECT_GT(PlaneController::ClampAngle(t.eulerAngles().x), 0.0f);  // nose down
}

TEST(PlanePrefab, TurnsOnTheStickWithTheBodyBanked) {
  PlaneWorld w;
  w.Seconds(0.5f);
  w.engine.input().SetAxis(InputSource::Script, "Horizontal", 1.0f);
  w.Seconds(1.0f);
  EXPECT_GT(DeltaAngle(0.0f, w.plane->transform().eulerAngles().y), 40.0f);
  // The bank is read from the body's local rotation, while the heading above comes from the
  // plane's root.
  EXPECT_NEAR(PlaneController::ClampAngle(w.plane->planeBody->transform().localEulerAngles().z), -30.0f, 0.1f);
  // The velocity follows the nose round under thrust and drag.
  w.engine.input().SetAxis(InputSource::Script, "Horizontal", 0.0f);
  w.Seconds(3.0f);
  Vec3 v = Normalized(w.body().velocity());
  // A dot product of 0.9 allows about 26 degrees between the direction of travel and the nose.
  EXPECT_GT(Dot(v, w.plane->transform().forward()), 0.9f);
}

TEST(PlanePrefab, LockedMissileHurtsTheEnemy) {
  PlaneWorld w;
  EnemyVehicleHealth& enemy = w.Enemy(Vec3(25.0f, 30.0f, 220.0f), Vec3(6.0f));
  // The Ref tells whether the enemy still exists; it is checked before the plain reference is read
  // for its health.
  Ref<EnemyVehicleHealth> alive(enemy);
  w.ClickLock();
  ASSERT_EQ(w.plane->enemyTarget(), &enemy.gameObject());
  w.Seconds(2.2f);  // the first missile needs a clock later than missileRate
  w.engine.input().SetButton(InputSource::Script, "FireMissile", true);
  w.engine.Frame(kFrame);
  // The button is down for a single frame, then released so that the wait below does not keep
  // firing.
  w.engine.input().SetButton(InputSource::Script, "FireMissile", false);
  ASSERT_NE(w.plane->spawnedMissile(), nullptr);
  w.Seconds(3.0f);
  ASSERT_TRUE(alive);
  EXPECT_LE(enemy.EnemyHealth, 100000.0f - 150.0f);
}

TEST(Airfield, EachViewButtonsCaptionFitsInsideIt) {
  Prefs::Install(MakeMemoryPrefStore());
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately(kAirfieldScene, BuildAirfield);
  UiLayer ui(engine);
  engine.Step(0.2f, kFrame);
  ui.Rebuild();
  UiFrameLayout layout;
  // The button's box comes from this layout and the caption's from the draw list, so the
  // comparison holds only while both are laid out for the same screen size.
  LayOutCanvases(scene, UiView{}, layout);
  for (const char* name : {"ViewTruck", "ViewPlane", "ViewCargoPlane"}) {
    GameObject& button = Find(scene, std::string("AirfieldViews/") + name);
    Rect box;
    ASSERT_TRUE(layout.ScreenRectOf(button, box)) << name;
    const std::string& caption = button.GetComponentInChildren<Text>()->text;
    const UiDrawnText* drawn = ui.drawList().FindText(caption);
    ASSERT_NE(drawn, nullptr) << caption;
    EXPECT_GE(drawn->rect.min.x, box.min.x + 4.0f) << caption;
    EXPECT_LE(drawn->rect.max().x, box.max().x - 4.0f) << caption;
  }
}

// The clicks form one sequence, each starting from the view the last one left. The truck and plane
// references are kept throughout, so a switch must hide or disable the vehicles and not rebuild
// them.
TEST(Airfield, ViewButtonsHandTheControlsFromVehicleToVehicle) {
  Prefs::Install(MakeMemoryPrefStore());
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately(kAirfieldScene, BuildAirfield);
  engine.Step(0.5f, kFrame);
  AirfieldShowcase& show = *Find(scene, "Airfield").GetComponent<AirfieldShowcase>();
  GameObject& truck = Find(scene, "GunTruck");
  GameObject& plane = Find(scene, "Plane");
  auto shown = [&](const char* name) { return Find(scene, name).activeInHierarchy(); };
  auto click = [&](const char* button) {
    Find(scene, std::string("AirfieldViews/") + button).GetComponent<Button>()->Click();
    engine.Step(0.2f, kFrame);
  };

  EXPECT_EQ(show.view(), AirfieldShowcase::View::Truck);
  EXPECT_TRUE(shown("TruckCameraRig/TruckCamera"));
  EXPECT_TRUE(shown("TruckControls"));
  EXPECT_FALSE(shown("Plane"));
  EXPECT_TRUE(truck.GetComponent<WheeledVehicleController>()->canControl);
  EXPECT_GE(scene.FindGameObjectsWithTag("Enemy").size(), 6u);

  click("ViewPlane");
  EXPECT_TRUE(shown("Plane"));
  EXPECT_TRUE(shown("PlaneCameraRig/PlaneCamera"));
  EXPECT_TRUE(shown("PlaneControls"));
  EXPECT_FALSE(shown("TruckCameraRig/TruckCamera"));
  EXPECT_FALSE(shown("TruckControls"));
  // The truck has to stop listening as well as lose its on-screen controls, or input meant for the
  // plane would drive and fire it too.
  EXPECT_FALSE(truck.GetComponent<WheeledVehicleController>()->canControl);
  EXPECT_FALSE(truck.GetComponent<TruckGunMode>()->enabled());
  EXPECT_EQ(Camera::main(), Find(scene, "PlaneCameraRig/PlaneCamera").GetComponent<Camera>());
  // On its approach: in the air and flying.
  engine.Step(2.0f, kFrame);
  EXPECT_GT(plane.transform().position().y, 30.0f);
  EXPECT_GT(Length(plane.GetComponent<Rigidbody>()->velocity()), 15.0f);

  click("ViewCargoPlane");
  EXPECT_FALSE(shown("Plane"));
  EXPECT_FALSE(shown("PlaneControls"));
  EXPECT_EQ(Camera::main(), Find(scene, "CargoPlaneCamera").GetComponent<Camera>());

  // Back in the plane: a fresh approach from the start point.
  click("ViewPlane");
  // The click helper has already run 0.2 seconds, so a fresh start passes at any speed below 50
  // units a second. A plane resumed where it was left would be well past the mark after its
  // earlier two seconds of flight.
  EXPECT_LT(plane.transform().position().z, show.planeStart.position.z + 10.0f);

  click("ViewTruck");
  EXPECT_TRUE(shown("TruckControls"));
  EXPECT_TRUE(truck.GetComponent<WheeledVehicleController>()->canControl);
  EXPECT_TRUE(truck.GetComponent<TruckGunMode>()->enabled());
}

}  // namespace
}  // namespace rb::test
