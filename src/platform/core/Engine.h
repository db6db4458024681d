#pragma once
// The engine: clock, random generator, input, scenes, scheduled calls and
// routines, and the frame loop. One frame runs, in this order:
//   1. input latched           2. clock advanced
//   3. Start of new components 4. physics steps (FixedUpdate, step, contacts)
//   5. Update, then scheduled calls, then routines
//   6. navigation agents move  7. LateUpdate
//   8. deferred destruction, scene swap   9. render and interface (frame hooks)
// With presented poses on (a window), step 7 first puts the bodies physics
// moves between their last two steps (by how far into the next step the
// clock is), and the next frame puts them back before step 1: drawing, and
// the cameras and visuals that follow in LateUpdate, are smooth at any frame
// rate, while FixedUpdate and Update only ever see poses physics made.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace rb {

enum class FramePhase { AfterInput, BeforeRender, Render };

class Engine {
 public:
  struct Options {
    uint64_t seed = 1;
  };
  Engine() : Engine(Options{}) {}
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread; there is exactly one while the game runs.
  static Engine& Current();
  static bool HasCurrent();

  Clock& clock() { return clock_; }
  RandomGenerator& random() { return random_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  Scene* activeScene() const { return scenes_.activeScene(); }

  // One frame of realDeltaSeconds of wall time.
  void Frame(float realDeltaSeconds);
  // Whether frames present poses (see above); off by default and headless,
  // where nothing is drawn. Switching it off puts presented poses back at once.
  void SetPresentPoses(bool on);
  bool presentsPoses() const { return presentPoses_; }
  // Runs frames of frameTime until seconds of unscaled time have passed (tests).
  void Step(float seconds, float frameTime = 1.0f / 60.0f);

  // Hooks the platform layers hang on the frame (UI events, rendering).
  using HookId = int;
  HookId AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

  // Scheduled calls and routines, owned by components.
  // The operation is a member of owner's class (Component::Invoke makes sure).
  void Schedule(Component& owner, OperationKey key, Operation op, float delay, float rate);
  void CancelScheduled(const Component& owner, const OperationKey* key);
  bool IsScheduled(const Component& owner, const OperationKey* key) const;
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Component& owner);

  void DestroyLater(Object& object, float delay);

 private:
  struct Invocation {
    Ref<Component> owner;
    OperationKey key;
    Operation op;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine routine;
    RoutineHandle id;
    double due = 0.0;  // for timed waits
    long resumedFrame = -1;
    bool stopped = false;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
  };

  void RunStarts(Scene& scene);
  void RunPhysics(Scene& scene);
  void RunList(std::vector<Component*>& list, void (Component::*fn)());
  void RunInvocations();
  void RunRoutines();
  void ArmRoutine(RoutineEntry& entry);
  void RunDelayedDestroys();
  void RunHooks(FramePhase phase);
  void RestorePresentedPoses();

  Clock clock_;
  int64_t frameNanos_ = 0;  // this frame's real time, as physics counts it
  bool presentPoses_ = false;
  Scene* presented_ = nullptr;  // the scene whose poses were last presented
  RandomGenerator random_;
  Input input_;
  SceneManager scenes_;
  std::vector<Invocation> invocations_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  RoutineHandle nextRoutine_ = 1;
  std::vector<PendingDestroy> destroys_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  Engine* previous_ = nullptr;
};

// Builds a copy of a template in the active scene, places it and wakes it up
// (Awake, OnEnable) before returning, so the caller can set fields Start sees.
GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Destroys now (delay 0: refs read null at once, memory freed at frame end) or
// after delay seconds of scaled time.
void Destroy(GameObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);
// A new empty object in the active scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

}  // namespace rb
