// The component moments, in the order later code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace rb {
namespace {

// Checks when component callbacks run by comparing the lines that Recorder components append to
// this log. Update and FixedUpdate only count, since their number is what matters. A scene is
// built inside the LoadImmediately callback and wakes once that is done; Frame or Step then drives
// Start, the updates and the destruction at frame end. Every Recorder writes to the same log, so
// the fixture clears it before each test, and some tests clear it again midway.
std::vector<std::string> gLog;

class Recorder : public Component {
 public:
  std::string id;
  void Awake() override { gLog.push_back(id + ".Awake"); }
  void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
  void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
  void Start() override { gLog.push_back(id + ".Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
  void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
  int updates = 0;
  int fixedUpdates = 0;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, SceneActivationWakesThenStartsBeforeFirstUpdate) {
  Recorder* r = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    r = &s.CreateObject("A").AddComponent<Recorder>();
    r->id = "a";
    EXPECT_TRUE(gLog.empty()) << "nothing wakes while the scene is being built";
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // Awake and enabled, but no update may come before the first frame, where Start goes first.
  EXPECT_EQ(r->updates, 0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.LateUpdate"}));
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* go = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    go = &s.CreateObject("A");
    go->AddComponent<Recorder>().id = "a";
    // Switched off while the scene is still being built, so the object isn't woken when the scene
    // activates.
    go->SetActive(false);
  });
  EXPECT_TRUE(gLog.empty());
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  // The second activation adds only OnEnable: Awake is not repeated.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
  GameObject *parent = nullptr, *child = nullptr;
  Recorder* r = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    parent = &s.CreateObject("P");
    child = &s.CreateObject("C", &parent->transform());
    r = &child->AddComponent<Recorder>();
    r->id = "c";
  });
  engine.Step(0.1f);
  int before = r->updates;
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch is untouched. It is inactive only through its parent.
  EXPECT_TRUE(child->activeSelf());
  engine.Step(0.1f);
  EXPECT_EQ(r->updates, before);
  EXPECT_EQ(gLog.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, InstantiateWakesBeforeReturningAndStartsNextFrame) {
  engine.scenes().LoadImmediately("T", [](Scene&) {});
  // Static because the object keeps a pointer to its prefab, as the check below shows, and the
  // fixture's engine outlives the test body. A local prefab would be gone before the object is.
  static const Prefab prefab{"Thing", [](GameObject& root) {
                               root.AddComponent<Recorder>().id = "p";
                               EXPECT_TRUE(gLog.empty()) << "no callbacks while the template builds";
                             }};
  GameObject& go = Instantiate(prefab, Vec3(1, 2, 3), kIdentity);
  EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  EXPECT_EQ(go.prefab(), &prefab);
  EXPECT_EQ(go.transform().position(), Vec3(1, 2, 3));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(gLog[2], "p.Start");
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAtFixedCadence) {
  Recorder* r = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) { r = &s.CreateObject("A").AddComponent<Recorder>(); });
  engine.Step(1.0f);  // 60 frames of 1/60 s: 50 steps of 0.02 s
  EXPECT_EQ(r->fixedUpdates, 50);
  Time::SetTimeScale(0.0f);
  int updates = r->updates;
  engine.Step(1.0f);
  EXPECT_EQ(r->fixedUpdates, 50) << "no physics at time scale 0";
  EXPECT_EQ(r->updates, updates + 60) << "Update keeps running while paused";
  // Update still runs on each of the 60 frames, but sees no time pass.
  EXPECT_EQ(Time::deltaTime(), 0.0f);
}

// Whole steps of the frames' time, counted in integer nanoseconds: long runs
// at any frame rate take exactly their time's worth of steps, and no frame
// runs more than kMaxStepsPerFrame.
TEST_F(LifecycleTest, PhysicsStepsAreWholeStepsOfTheFramesTime) {
  struct Case {
    const char* name;
    float frameTime;
    int frames;
    long steps;
  };
  // Steps are total time / 0.02 s: 216'000 frames at 60 Hz are 3600 s, so 180'000 steps. Frames of
  // 0.15 s hold 7.5 steps, so the half left over has to carry into the next frame to reach 300 in
  // 40 frames. Half a second would need 25 steps; the cap cuts that, and the expected total shows
  // that the rest is dropped, not made up later.
  const Case cases[] = {
      {"an hour at 60 Hz", 1.0f / 60.0f, 216'000, 180'000},
      {"a minute at 128 Hz", 1.0f / 128.0f, 7'680, 3'000},
      {"a minute at 50 Hz", 0.02f, 3'000, 3'000},
      {"frames of 0.15 s", 0.15f, 40, 300},
      {"frames of half a second: the cap", 0.5f, 10, 10L * kMaxStepsPerFrame},
  };
  for (const Case& c : cases) {
    // A new engine for each case, hiding the fixture's, so that the step count and the leftover
    // time start from zero.
    Engine engine;
    engine.scenes().LoadImmediately("T", [](Scene&) {});
    long most = 0;
    for (int i = 0; i < c.frames; ++i) {
      long before = engine.clock().fixedSteps;
      engine.Frame(c.frameTime);
      most = std::max(most, engine.clock().fixedSteps - before);
    }
    EXPECT_EQ(engine.clock().fixedSteps, c.steps) << c.name;
    EXPECT_LE(most, kMaxStepsPerFrame) << c.name;
    // Compared exactly: the time has to be the step count times the step length, as adding up 0.02
    // s steps would gather rounding errors over an hour.
    EXPECT_EQ(engine.clock().fixedTime(), static_cast<double>(kFixedStep) * static_cast<double>(c.steps)) << c.name;
    // The part of a step left over is always less than a whole one, even after frames that hit the
    // cap.
    EXPECT_GE(engine.clock().stepFraction(), 0.0f) << c.name;
    EXPECT_LT(engine.clock().stepFraction(), 1.0f) << c.name;
  }
}

TEST_F(LifecycleTest, DestroyNullsRefsAtOnceAndCallsOnDestroyAtFrameEnd) {
  GameObject* go = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    go = &s.CreateObject("A");
    go->AddComponent<Recorder>().id = "a";
    s.CreateObject("Child", &go->transform()).AddComponent<Recorder>().id = "child";
  });
  engine.Frame(1.0f / 60.0f);
  Ref<GameObject> ref(go);
  Ref<Recorder> childRef(go->transform().GetChild(0)->gameObject().GetComponent<Recorder>());
  // Drops the lines of the first frame, so that the log below holds only what Destroy causes.
  gLog.clear();
  Destroy(*go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable", "child.OnDisable"}));
  engine.Frame(1.0f / 60.0f);
  // The two OnDisable lines from before, plus one OnDestroy each for parent and child. Their order
  // is left open.
  EXPECT_EQ(gLog.size(), 4u);
  EXPECT_EQ(engine.activeScene()->objects().size(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
  GameObject* go = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) { go = &s.CreateObject("A"); });
  Ref<GameObject> ref(go);
  Destroy(*go, 0.5f);
  engine.Step(0.4f);
  EXPECT_TRUE(ref);
  // 0.4 s of the 0.5 s delay are used up. The frozen second adds nothing, and the last 0.15 s
  // brings the total to 0.55 s.
  Time::SetTimeScale(0.0f);
  engine.Step(1.0f);
  EXPECT_TRUE(ref) << "frozen at time scale 0";
  Time::SetTimeScale(1.0f);
  engine.Step(0.15f);
  EXPECT_FALSE(ref);
}

class SelfDestroyer : public Component {
 public:
  void Update() override { Destroy(gameObject()); }
};

// Three objects in a row, all destroyed while the engine is going through its updates: a loop that
// skipped the neighbour of a destroyed object would leave one alive longer.
TEST_F(LifecycleTest, ObjectMayDestroyItselfFromUpdate) {
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    for (int i = 0; i < 3; ++i) s.CreateObject("A").AddComponent<SelfDestroyer>();
  });
  engine.Step(0.1f);
  EXPECT_TRUE(engine.activeScene()->objects().empty());
}

TEST_F(LifecycleTest, RefOfComponentDestroyedAloneTurnsNullButObjectLives) {
  GameObject* go = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    go = &s.CreateObject("A");
    go->AddComponent<Recorder>().id = "a";
  });
  Ref<Recorder> r(go->GetComponent<Recorder>());
  Destroy(*r.get());
  EXPECT_FALSE(r);
  // The object stops finding the component at once, before the frame ends.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(go->alive());
  EXPECT_EQ(go->components().begin(), go->components().end());
}

TEST_F(LifecycleTest, ComponentsListsOnlyLiveOnesAndSkipsOnesAddedDuringTheLoop) {
  GameObject* go = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    go = &s.CreateObject("A");
    for (const char* id : {"a", "b", "c"}) go->AddComponent<Recorder>().id = id;
  });
  // Index 1 is "b", the middle one, so the loop has to step over a gap rather than stop short at
  // the end.
  Destroy(*go->GetComponents<Recorder>()[1]);
  std::vector<std::string> seen;
  for (Component* c : go->components()) {
    // The cast is valid because this object is given nothing but Recorders.
    seen.push_back(static_cast<Recorder*>(c)->id);
    if (seen.size() == 1) go->AddComponent<Recorder>().id = "late";  // may grow the list under the loop
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"})) << "the destroyed one is gone at once, the new one waits";
  seen.clear();
  for (Component* c : go->components()) seen.push_back(static_cast<Recorder*>(c)->id);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "late"}));
}

}  // namespace
}  // namespace rb
