// The moving props and the wind effect on the real engine: rates, the pause,
// the shooting car's wheel switch, the shared road material.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "enemies/CarShooter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/BackRotatorRotate.h"
#include "vehicles/BladeRotator.h"
#include "vehicles/MainRotatorRotate.h"
#include "vehicles/RoadAnimations.h"
#include "vehicles/RotatePickUp.h"
#include "vehicles/ShadowBlob.h"
#include "vehicles/TurnOnWindParticles.h"
#include "vehicles/WheelRotator.h"

namespace rb::test {
namespace {

// Runs small animated components in a bare scene, stepping the engine at 60 frames a second and
// comparing how far they moved with the expected amount. Each test builds its own World, lets a
// first frame pass where components have to start, records a rotation or texture offset, steps a
// known number of frames and compares. The time scale is changed along the way to tell motion that
// follows game time from motion counted per frame. The wind test checks visibility instead, on
// either side of a delay.
constexpr float kStep = 1.0f / 60.0f;

// Degrees between two orientations.
float AngleBetween(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same orientation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its range and giving NaN. A dot of 0.5 gives 2 x 60 =
  // 120 degrees.
  float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return 2.0f * std::acos(d) * kRad2Deg;
}

struct World {
  Engine engine;
  Scene* scene = nullptr;
  explicit World(const std::function<void(Scene&)>& build) { scene = &engine.scenes().LoadImmediately("Props", build); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  // The name must exist, as the result of Find is dereferenced unchecked; children are reached by
  // path, such as "Mount/Prop".
  GameObject& Get(const char* name) const { return *scene->Find(name); }
};

TEST(Props, RotorsWheelsAndPickUpsTurnAtTheirRatesAndHoldWhilePaused) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Vec3 axis;
    float degreesPerSecond;
  };
  for (const Case& c :
       {Case{"BladeRotator",
             [](GameObject& go) {
               auto& r = go.AddComponent<BladeRotator>();
               // The rate is the product of the two fields: 12 x 5 = 60 degrees per second.
               r.Speed = 12.0f;
               r.Step = 5.0f;
             },
             Vec3(0, 1, 0), 60.0f},
        Case{"MainRotatorRotate", [](GameObject& go) { go.AddComponent<MainRotatorRotate>(); }, Vec3(0, 1, 0), 625.0f},
        Case{"BackRotatorRotate", [](GameObject& go) { go.AddComponent<BackRotatorRotate>(); }, Vec3(1, 0, 0), 625.0f},
        Case{"RotatePickUp", [](GameObject& go) { go.AddComponent<RotatePickUp>(); }, Vec3(0, 1, 0), 50.0f}}) {
    // A tilted parent and a tilted start: the turn is about the prop's own axis.
    const Quat start = Euler(20.0f, 30.0f, 10.0f);
    World w([&](Scene& s) {
      GameObject& parent = s.CreateObject("Mount");
      parent.transform().SetEulerAngles(Vec3(0.0f, 0.0f, 35.0f));
      GameObject& prop = s.CreateObject("Prop", &parent.transform());
      prop.transform().SetLocalRotation(start);
      c.add(prop);
    });
    Transform& prop = w.Get("Mount/Prop").transform();
    w.Frames(1);  // Start
    Quat before = prop.localRotation();
    w.Frames(12);  // 0.2 s
    float turned = c.degreesPerSecond * 12.0f * kStep;
    // Multiplying on the right turns about the prop's own tilted axis; on the left it would turn
    // about the parent's. At 625 degrees per second, 0.2 s makes 125 degrees.
    Quat expected = before * glm::angleAxis(turned * kDeg2Rad, c.axis);
    EXPECT_LT(AngleBetween(prop.localRotation(), expected), 0.05f) << c.name;

    Time::SetTimeScale(0.0f);
    Quat paused = prop.localRotation();
    w.Frames(30);
    EXPECT_LT(AngleBetween(prop.localRotation(), paused), 1e-3f) << c.name << " stands still while paused";
  }
}

TEST(Props, AShootingCarsWheelTurnsAFixedStepPerFrameWhileItsTyresRun) {
  World w([](Scene& s) {
    GameObject& car = s.CreateObject("Car");
    car.AddComponent<CarShooter>();
    GameObject& wheel = s.CreateObject("Wheel", &car.transform());
    wheel.AddComponent<WheelRotator>().Car = car.GetComponent<CarShooter>();
  });
  CarShooter& car = *w.Get("Car").GetComponent<CarShooter>();
  Transform& wheel = w.Get("Car/Wheel").transform();
  w.Frames(1);
  struct Phase {
    bool tyres;
    float timeScale;
    float degreesPerFrame;
  };
  // The step scales with time: 15 degrees a frame at full speed, 7.5 at half, none at zero. The
  // third phase checks that the wheel starts again after a stop.
  for (const Phase& p : {Phase{true, 1.0f, 15.0f}, Phase{false, 1.0f, 0.0f}, Phase{true, 1.0f, 15.0f},
                         Phase{true, 0.0f, 0.0f}, Phase{true, 0.5f, 7.5f}}) {
    car.WheelsRolling = p.tyres;
    Time::SetTimeScale(p.timeScale);
    Quat before = wheel.localRotation();
    w.Frames(4);
    Quat expected = before * glm::angleAxis(4.0f * p.degreesPerFrame * kDeg2Rad, Vec3(1, 0, 0));
    EXPECT_LT(AngleBetween(wheel.localRotation(), expected), 0.05f)
        << "tyres " << p.tyres << " time scale " << p.timeScale;
  }
}

TEST(Props, TheRoadScrollsItsSharedMaterialEveryFrameAlsoWhilePaused) {
  MaterialPtr pavement = MakeMaterial(Vec4(0.3f, 0.3f, 0.3f, 1.0f), "Pavement");
  World w([&](Scene& s) {
    for (const char* name : {"RoadA", "RoadB"})
      s.CreateObject(name).AddComponent<MeshRenderer>(meshes::Plane(Vec2(10.0f)), pavement);
    // The scroller has no renderer of its own; it reaches both roads through the material they
    // share.
    s.CreateObject("Scroller").AddComponent<RoadAnimations>().PavementMaterial = pavement;
  });
  w.Frames(1);
  Vec2 start = pavement->GetTextureOffset("_MainTex");
  w.Frames(10);
  EXPECT_NEAR(pavement->GetTextureOffset("_MainTex").x - start.x, -0.010f, 1e-5f);
  EXPECT_EQ(pavement->GetTextureOffset("_MainTex").y, 0.0f);
  Time::SetTimeScale(0.0f);
  w.Frames(10);
  // Still measured from the first reading: 20 frames at -0.001 each, ten of them with time
  // stopped.
  EXPECT_NEAR(pavement->GetTextureOffset("_MainTex").x - start.x, -0.020f, 1e-5f) << "paused, still scrolling";
  for (const char* name : {"RoadA", "RoadB"})
    EXPECT_EQ(w.Get(name).GetComponent<MeshRenderer>()->sharedMaterial(), pavement) << name << " shares it";
}

TEST(Props, WindShowsItsEffectAfterTheDelayAndHidesAtOnce) {
  // The holder is switched off during the build, so a reference is kept here instead of looking it
  // up by name later.
  Ref<GameObject> holderRef;
  World w([&](Scene& s) {
    GameObject& holder = s.CreateObject("WindEffect");
    holderRef = holder;
    holder.AddComponent<TurnOnWindParticles>().TimerCountDown = 1.0f;
    // Wind is created before Other so that it is child 0, the one the component shows.
    s.CreateObject("Wind", &holder.transform()).SetActive(false);
    s.CreateObject("Other", &holder.transform());
    holder.SetActive(false);
    s.CreateObject("Shadow").AddComponent<ShadowBlob>();
  });
  ASSERT_TRUE(holderRef);
  GameObject& holder = *holderRef;
  GameObject& wind = holder.transform().Find("Wind")->gameObject();
  holder.SetActive(true);
  w.Frames(54);  // 0.9 s
  EXPECT_FALSE(wind.activeSelf()) << "not before the delay";
  // 54 + 12 frames come to 1.1 s, just past the one-second delay.
  w.Frames(12);
  EXPECT_TRUE(wind.activeInHierarchy()) << "after the delay";
  EXPECT_TRUE(holder.transform().Find("Other")->gameObject().activeSelf()) << "only child 0 is the effect";

  holder.SetActive(false);
  EXPECT_FALSE(wind.activeSelf()) << "hidden at once";

  // A show that is pending when the object goes off still comes, once.
  holder.SetActive(true);
  // Half a second is too short for the show, which stays scheduled; the 36 frames after switching
  // off bring the total to 1.1 s.
  w.Frames(30);
  holder.SetActive(false);
  EXPECT_FALSE(wind.activeSelf());
  w.Frames(36);
  EXPECT_TRUE(wind.activeSelf()) << "the scheduled show was not cancelled";
  EXPECT_FALSE(wind.activeInHierarchy()) << "under an inactive holder it stays unseen";
}

}  // namespace
}  // namespace rb::test
