/*
 * Runs the game one frame at a time and keeps what must happen later: scheduled calls, routines
 * and delayed destruction, each holding a Ref so that it lapses once its target is gone. Frame
 * advances the clock before the active scene's callbacks run, and due times are compared with that
 * clock. Calls and routines are walked by index up to a size taken beforehand, because a callback
 * may add more. Cancelling or stopping one only sets a flag, and the entry leaves its list after
 * the walk.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rb {

namespace {
thread_local Engine* gCurrent = nullptr;
// Bounds how often one scheduled call repeats in a frame. A rate of 0 advances by 0.0001 s, about
// 167 calls in a 1/60 s frame: 100 run and the rest stay due.
constexpr int kMaxRepeatsPerFrame = 100;
}  // namespace

// The engine that was current is kept and put back by the destructor, so engines on one thread
// must be destroyed in reverse order of creation.
Engine::Engine(Options options) : random_(options.seed), previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
  // Scenes go first, while this engine is still current and its lists still exist, since component
  // teardown may reach for both.
  scenes_.UnloadAll();
  routines_.clear();
  invocations_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  // Compares with the live size, so a hook added for this phase by another hook still runs in this
  // pass.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) {
      auto fn = hooks_[i].fn;  // a hook may remove itself
      fn();
    }
}

void Engine::Step(float seconds, float frameTime) {
  // Rounds to the nearest whole frame: 0.1 s at 1/60 s gives 6. Even 0 seconds runs one frame.
  int frames = std::max(1, static_cast<int>(seconds / frameTime + 0.5f));
  for (int i = 0; i < frames; ++i) Frame(frameTime);
}

void Engine::Frame(float realDeltaSeconds) {
  RestorePresentedPoses();  // code sees physics' own poses

  // 1. Input.
  input_.BeginFrame();
  RunHooks(FramePhase::AfterInput);

  // 2. Time. Physics counts the frame in nanoseconds; a frame cut at
  // kMaxFrameTime is exactly kMaxStepsPerFrame steps.
  clock_.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, kMaxFrameTime);
  clock_.deltaTime = clock_.unscaledDeltaTime * clock_.timeScale;
  // Whole nanoseconds keep the step backlog from drifting as frames add up. A negative duration
  // counts as 0, like the clamp above.
  frameNanos_ = realDeltaSeconds >= kMaxFrameTime
                    ? kMaxStepsPerFrame * kFixedStepNanos
                    : std::llround(static_cast<double>(std::max(realDeltaSeconds, 0.0f)) * 1e9);
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += clock_.unscaledDeltaTime;
  ++clock_.frameCount;

  // Without an active scene, scheduled calls and routines do not run, but the clock, delayed
  // destruction and hooks carry on.
  if (Scene* scene = scenes_.activeScene()) {
    // 3. Start for components that have not started yet.
    RunStarts(*scene);
    // 4. Physics steps.
    RunPhysics(*scene);
    // 5. Update, then scheduled calls, then routines.
    RunList(scene->updateList(), &Component::Update);
    RunInvocations();
    RunRoutines();
    // 6. Navigation and other per-frame systems.
    for (auto& sys : scene->systems()) sys->AfterUpdate(clock_.deltaTime);
    // The poses to draw, before the cameras and visuals follow them.
    if (presentPoses_) {
      for (auto& sys : scene->systems()) sys->PresentPoses(clock_.stepFraction());
      presented_ = scene;
    }
    // 7. Cameras that follow run after everything has moved.
    RunList(scene->lateUpdateList(), &Component::LateUpdate);
  }

  // 8. Deferred destruction, then a finished scene load replaces the scene.
  RunDelayedDestroys();
  // Comes after the delayed destroys so that objects falling due this frame go in the same sweep.
  if (Scene* scene = scenes_.activeScene()) scene->Sweep();
  scenes_.Pump();

  // 9. Render, canvases and the interface pass.
  RunHooks(FramePhase::BeforeRender);
  RunHooks(FramePhase::Render);
}

void Engine::SetPresentPoses(bool on) {
  if (!on) RestorePresentedPoses();
  presentPoses_ = on;
}

void Engine::RestorePresentedPoses() {
  if (!presented_) return;
  // The pointer may outlive its scene, so it is followed only when it equals the active scene.
  if (presented_ == scenes_.activeScene())
    for (auto& sys : presented_->systems()) sys->RestorePoses();
  presented_ = nullptr;
}

void Engine::RunStarts(Scene& scene) {
  std::vector<Ref<Component>> queue;
  // Components enabled by a Start below queue into the emptied list and start next frame.
  queue.swap(scene.startQueue());
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    auto& st = c->engineState();
    // Cleared even if Start is not called now: a component that is disabled at this point can then
    // be queued again when it is next enabled.
    st.startQueued = false;
    if (!st.started && c->isActiveAndEnabled()) {
      st.started = true;
      c->Start();
    }
  }
}

void Engine::RunPhysics(Scene& scene) {
  if (clock_.deltaTime <= 0.0f) return;  // time scale 0: no physics steps
  clock_.stepBacklog += clock_.timeScale == 1.0f
                            ? frameNanos_
                            : std::llround(static_cast<double>(frameNanos_) * static_cast<double>(clock_.timeScale));
  // The remainder carries over: if a step were 20 ms, a 50 ms backlog would run 2 steps and leave
  // 10 ms.
  int64_t due = clock_.stepBacklog / kFixedStepNanos;
  int steps = static_cast<int>(std::min<int64_t>(due, kMaxStepsPerFrame));
  clock_.stepBacklog -= steps * kFixedStepNanos;
  // Only a time scale above 1 gets here with more due: the game slows down.
  if (due > steps) clock_.stepBacklog %= kFixedStepNanos;
  for (int i = 0; i < steps; ++i) {
    ++clock_.fixedSteps;
    clock_.inFixedStep = true;
    // FixedUpdate precedes the systems' step, so what it changes is in place for that same step.
    RunList(scene.fixedUpdateList(), &Component::FixedUpdate);
    for (auto& sys : scene.systems()) sys->FixedStep(kFixedStep);
    clock_.inFixedStep = false;
  }
}

void Engine::RunList(std::vector<Component*>& list, void (Component::*fn)()) {
  // New components appended during the loop start next frame anyway.
  size_t n = list.size();
  // The second bound covers a callback that shrinks the list.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->engineState().started && c->isActiveAndEnabled()) (c->*fn)();
  }
}

// Due times use scaled time, so calls wait while the time scale is 0. With no delay, a call
// scheduled in Update runs later that frame; one scheduled by another scheduled call waits for the
// next.
void Engine::Schedule(Component& owner, OperationKey key, Operation op, float delay, float rate) {
  invocations_.push_back({Ref<Component>(owner), key, op, clock_.time + std::max(0.0f, delay), rate});
}

// A null key matches all of the owner's calls. Entries are only flagged, since an operation may
// cancel while RunInvocations is indexing the list.
void Engine::CancelScheduled(const Component& owner, const OperationKey* key) {
  for (auto& inv : invocations_)
    if (inv.owner.SameAs(&owner) && (!key || inv.key == *key)) inv.cancelled = true;
}

bool Engine::IsScheduled(const Component& owner, const OperationKey* key) const {
  for (auto& inv : invocations_)
    if (!inv.cancelled && inv.owner.SameAs(&owner) && (!key || inv.key == *key)) return true;
  return false;
}

void Engine::RunInvocations() {
  size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    for (int repeat = 0; repeat < kMaxRepeatsPerFrame; ++repeat) {
      Invocation& inv = invocations_[i];
      if (inv.cancelled) break;
      if (!inv.owner) {
        inv.cancelled = true;  // scheduled calls die with their component
        break;
      }
      // The small tolerance keeps rounding in the summed times from delaying a call by a frame.
      if (inv.due > clock_.time + 1e-6) break;
      // The call may schedule more (and move the list): take what it needs first.
      Component* owner = inv.owner.get();
      Operation op = inv.op;
      // The entry is settled before the call, so a one-shot no longer counts as scheduled inside
      // its own operation. Repeats advance from the old due time: due at 1.00 with rate 0.5 and
      // run at 1.01, the next is due at 1.50.
      if (inv.rate < 0.0f)
        inv.cancelled = true;
      else
        inv.due += std::max(inv.rate, 1e-4f);
      (owner->*op)();
      // Looked up by index again because the operation may have moved the list and left inv
      // dangling.
      if (invocations_[i].rate < 0.0f) break;
    }
  }
  std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// Runs the routine up to its first wait before returning. A refused routine gives 0, which is
// never a real handle because ids start at 1.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid() || !owner.gameObject().activeInHierarchy()) return 0;
  std::unique_ptr<RoutineEntry> entry;
  if (spareRoutines_.empty()) {
    entry = std::make_unique<RoutineEntry>();
  } else {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *entry = RoutineEntry{};
  }
  entry->owner = Ref<Component>(owner);
  entry->routine = std::move(routine);
  entry->id = nextRoutine_++;
  // Stops RunRoutines from resuming it a second time in the frame it started.
  entry->resumedFrame = clock_.frameCount;
  // The entry lives on the heap, so this pointer holds even if Resume starts other routines and
  // routines_ reallocates.
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->routine.Resume();
  ArmRoutine(*e);
  return e->id;
}

// Timed waits count from the moment the routine pauses: 2 seconds asked for at time 10 are due at
// 12. Other kinds need no due time.
void Engine::ArmRoutine(RoutineEntry& e) {
  if (e.routine.done()) return;
  RoutineWait& w = e.routine.wait();
  if (w.kind == RoutineWait::Kind::ScaledSeconds)
    e.due = clock_.time + w.seconds;
  else if (w.kind == RoutineWait::Kind::RealSeconds)
    e.due = clock_.unscaledTime + w.seconds;
}

// Only flags the entry, so a routine can stop itself while it is running; RunRoutines retires it
// later.
void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle) e->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner.SameAs(&owner)) e->stopped = true;
}

void Engine::RunRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->stopped || !e->owner || e->routine.done()) {
      e->stopped = true;
      continue;
    }
    if (e->resumedFrame == clock_.frameCount) continue;
    RoutineWait& w = e->routine.wait();
    bool ready = true;
    // An Until wait without a condition is ready at once, and kinds not listed resume on the next
    // frame.
    switch (w.kind) {
      case RoutineWait::Kind::ScaledSeconds: ready = clock_.time + 1e-6 >= e->due; break;
      case RoutineWait::Kind::RealSeconds: ready = clock_.unscaledTime + 1e-6 >= e->due; break;
      case RoutineWait::Kind::Until: ready = !w.until || w.until(); break;
      default: break;
    }
    if (!ready) continue;
    e->resumedFrame = clock_.frameCount;
    e->routine.Resume();
    if (e->routine.done())
      e->stopped = true;
    else
      ArmRoutine(*e);
  }
  // Finished entries wait for the next routine: starting one allocates nothing.
  size_t kept = 0;
  // Closes the gaps while keeping the running order, and covers routines started during the loop
  // above.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i]->stopped) {
      routines_[kept++] = std::move(routines_[i]);
      continue;
    }
    // Emptied now, so that a spare entry does not hold on to the old routine until it is reused.
    routines_[i]->routine = Routine();
    spareRoutines_.push_back(std::move(routines_[i]));
  }
  routines_.resize(kept);
}

void Engine::DestroyLater(Object& object, float delay) {
  if (delay > 0.0f) {
    destroys_.push_back({Ref<Object>(&object), clock_.time + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(&object))
    go->MarkDestroyed();
  else if (auto* c = dynamic_cast<Component*>(&object))
    c->gameObject().DestroyComponent(*c);
}

void Engine::RunDelayedDestroys() {
  if (destroys_.empty()) return;
  // Due entries are collected first because destroying runs OnDisable, which may call Destroy with
  // a delay and append to destroys_.
  std::vector<PendingDestroy> due;
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    if (!d.target) return true;
    if (d.due > clock_.time + 1e-6) return false;
    due.push_back(d);
    return true;
  });
  // Each target is checked again, since destroying a parent earlier in this loop also destroys its
  // children.
  for (auto& d : due)
    if (Object* o = d.target.get()) DestroyLater(*o, 0.0f);
}

GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  Scene* scene = parent ? &parent->gameObject().scene() : Engine::Current().scenes().sceneForNewObjects();
  assert(scene && "Instantiate needs a scene");
  scene->BeginBuild();
  GameObject& root = scene->CreateObject(prefab.name, parent);
  root.SetPrefab(&prefab);
  if (prefab.build) prefab.build(root);
  // Placed after the build but before activation, so Awake and OnEnable already see the final
  // pose.
  root.transform().SetPositionAndRotation(position, rotation);
  scene->EndBuild();
  // Inside another object's build the depth is still above 0, so nothing is woken here.
  if (scene->live() && scene->buildDepth() == 0) scene->ActivateTree(root);
  return root;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  // With a parent, the copy takes the parent's own world pose rather than the prefab sitting at
  // the world origin.
  return Instantiate(prefab, parent ? parent->position() : Vec3(0.0f), parent ? parent->rotation() : kIdentity, parent);
}

void Destroy(GameObject& object, float delay) { Engine::Current().DestroyLater(object, delay); }
void Destroy(Component& component, float delay) { Engine::Current().DestroyLater(component, delay); }

GameObject& CreateGameObject(std::string name, Transform* parent) {
  Scene* scene = parent ? &parent->gameObject().scene() : Engine::Current().scenes().sceneForNewObjects();
  assert(scene && "CreateGameObject needs a scene");
  return scene->CreateObject(std::move(name), parent);
}

}  // namespace rb
