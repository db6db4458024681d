// Scene build list, load by index at frame end, asynchronous load with progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace rb {
namespace {

// Checks when a scene change takes effect: at the end of the frame for a load by index, and only
// after the last load step for an asynchronous one. Marker counts wake-ups in a static, so a test
// can tell whether the new scene's objects woke before the swap. TwoScenes supplies a build list
// whose second scene has a worker step that can be held back by a flag. The last test checks that
// an engine's seed fixes the random sequence.
class Marker : public Component {
 public:
  static inline int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

// With a null release the worker step runs straight through. Otherwise it polls the flag before
// each quarter of its progress, so the flag must outlive the load. It is atomic because the test
// thread sets it while the worker reads it.
std::vector<SceneDefinition> TwoScenes(std::atomic<bool>* release = nullptr) {
  return {
      {"First", [](Scene& s) { s.CreateObject("One").AddComponent<Marker>(); }},
      {"Second",
       [release](Scene& s) {
         s.CreateObject("Two").AddComponent<Marker>();
         s.AddLoadStep({"worker", 4.0f, true, [release](std::atomic<float>& progress) {
                          for (int i = 1; i <= 4; ++i) {
                            while (release && !release->load())
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            progress = i / 4.0f;
                          }
                        }});
       }},
  };
}

TEST(SceneLoadTest, LoadByIndexSwapsAtEndOfFrame) {
  Engine engine;
  engine.scenes().SetBuildList(TwoScenes());
  ASSERT_TRUE(engine.scenes().LoadImmediately(0));
  EXPECT_EQ(engine.activeScene()->name(), "First");
  // The Ref turns false once its object is gone, so it can be tested after the swap, where a raw
  // pointer would dangle.
  Ref<GameObject> one(engine.activeScene()->Find("One"));
  engine.scenes().LoadScene(1);
  EXPECT_EQ(engine.activeScene()->name(), "First") << "the swap waits for the frame's end";
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.activeScene()->name(), "Second");
  EXPECT_FALSE(one) << "objects of the old scene are gone";
  EXPECT_NE(engine.activeScene()->Find("Two"), nullptr);
}

TEST(SceneLoadTest, AsyncLoadReportsRisingProgressAndSwapsWhenDone) {
  Engine engine;
  std::atomic<bool> release{false};
  engine.scenes().SetBuildList(TwoScenes(&release));
  engine.scenes().LoadImmediately(0);
  // Loading First has already woken a Marker, and the count is shared by the tests of this
  // process. From zero, the final 1 can only be the Marker in Second.
  Marker::awakeCount = 0;
  auto load = engine.scenes().LoadSceneAsync("Second");
  engine.Frame(1.0f / 60.0f);  // builds the objects
  EXPECT_FALSE(load->isDone());
  EXPECT_GT(load->progress(), 0.0f);
  EXPECT_EQ(Marker::awakeCount, 0) << "nothing wakes before the swap";
  engine.Frame(1.0f / 60.0f);  // starts the worker, which waits
  float held = load->progress();
  EXPECT_LT(held, 1.0f);
  EXPECT_EQ(engine.activeScene()->name(), "First");
  release = true;
  // Frames must keep running for the load to finish. The limit of 200 turns a stuck load into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 200 && !load->isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Frame(1.0f / 60.0f);
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_GE(load->progress(), held);
  EXPECT_EQ(engine.activeScene()->name(), "Second");
  EXPECT_EQ(Marker::awakeCount, 1);
}

// A fixed-frame load reaches its scene at the same frame on any machine: its
// worker step runs in the frame that comes to it. When frames follow the
// wall clock (a window), the step runs on a worker while frames go on.
TEST(SceneLoadTest, AFixedFrameLoadWaitsForItsWorkerUnlessFramesFollowTheClock) {
  for (bool realTime : {false, true}) {
    Engine engine;
    std::thread::id ranOn;
    engine.scenes().SetBuildList({
        {"First", [](Scene&) {}},
        {"Slow",
         [&ranOn](Scene& s) {
           s.SetFixedFrameLoad(true);
           // The 30 ms sleep outlasts several of the 1 ms pauses between real-time frames, so a
           // step on a worker must span more than two frames. The thread id is read only after
           // isDone.
           s.AddLoadStep({"worker", 1.0f, true, [&ranOn](std::atomic<float>&) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(30));
                            ranOn = std::this_thread::get_id();
                          }});
         }},
    });
    engine.scenes().SetRealTimeFrames(realTime);
    engine.scenes().LoadImmediately(0);
    auto load = engine.scenes().LoadSceneAsync("Slow");
    int frames = 0;
    // At 1000 frames the loop gives up, and the assertion below reports the load as unfinished.
    while (!load->isDone() && frames < 1000) {
      engine.Frame(1.0f / 60.0f);
      ++frames;
      if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone()) << realTime;
    if (realTime) {
      EXPECT_GT(frames, 2) << "frames went on while the worker built";
      EXPECT_NE(ranOn, std::this_thread::get_id());
    } else {
      EXPECT_EQ(frames, 2) << "the build, then the step";
      EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
  }
}

TEST(SceneLoadTest, UnknownSceneNameIsDoneAndChangesNothing) {
  Engine engine;
  engine.scenes().SetBuildList(TwoScenes());
  engine.scenes().LoadImmediately(0);
  auto load = engine.scenes().LoadSceneAsync("Nowhere");
  engine.Step(0.1f);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(engine.activeScene()->name(), "First");
}

TEST(SceneLoadTest, SameSeedSameRandomSequence) {
  // The engine lives only for the duration of a draw, so each sequence starts from a freshly
  // seeded one. Range leaves out its upper bound: the values run from 0 to 13.
  auto draw = [](uint64_t seed) {
    Engine engine(Engine::Options{seed});
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 14));
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  for (int v : draw(3)) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 14);
  }
}

}  // namespace
}  // namespace rb
