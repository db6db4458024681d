/*
 * Turns load requests into a running scene. A request only records what is wanted, and Pump acts
 * on it later: a direct load builds and swaps within one call, while an async load moves on by one
 * stage per call. Both routes go through Build, then the scene's load steps, then Swap, which
 * tears down the old scene before activating the new one. While a builder runs, building_
 * redirects new objects away from the active scene.
 */
#include "platform/core/SceneManager.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rb {

namespace {
// Building the objects counts as one unit beside the step weights. With steps of weight 1 and 2
// the total is 4, so a finished build alone reads 0.25.
constexpr float kBuildWeight = 1.0f;
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
  pendingAsync_.reset();
  if (active_) {
    active_->DestroyAll();
    active_.reset();
  }
}

// Returns -1 for an unknown name. If two entries share a name, the first one wins.
int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene* SceneManager::sceneForNewObjects() const { return building_ ? building_ : active_.get(); }

std::unique_ptr<Scene> SceneManager::Build(int index) {
  const SceneDefinition& def = buildList_.at(static_cast<size_t>(index));
  auto scene = std::make_unique<Scene>(def.name, index);
  // Set only around the builder call, so that objects created inside it go to this scene and later
  // ones go to the active scene again.
  building_ = scene.get();
  if (def.build) def.build(*scene);
  building_ = nullptr;
  return scene;
}

// Runs the steps in list order on the calling thread, worker steps included. The progress value is
// thrown away because nothing can read it during the call.
void SceneManager::RunAllSteps(Scene& scene) {
  for (LoadStep& step : scene.loadSteps()) {
    std::atomic<float> progress{0.0f};
    step.run(progress);
  }
}

void SceneManager::Swap(std::unique_ptr<Scene> next) {
  // The old scene stays the active one while it tears down, so that anything
  // spawned from an OnDisable lands in it and goes with it.
  if (active_) active_->DestroyAll();
  active_ = std::move(next);
  // active_ already points at the new scene here, so objects spawned during activation land in it.
  active_->Activate();
  if (onSceneActivated) onSceneActivated(*active_);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log::Error(log::Format("no scene with build index %d", buildIndex));
    return;
  }
  // A second request before the next Pump overwrites this one, so only the last is built.
  pendingIndex_ = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    log::Error("no scene named \"" + std::string(name) + "\" in the build list");
    return;
  }
  pendingIndex_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->sceneName_ = std::string(name);
  load->buildIndex_ = IndexOf(name);
  if (load->buildIndex_ < 0) {
    log::Error("no scene named \"" + std::string(name) + "\" in the build list");
    // An unknown name gives back a handle that is already done, so a caller waiting on isDone()
    // does not wait forever. Its progress() stays at 0.
    load->done_ = true;
    return load;
  }
  pendingAsync_ = load;
  return load;
}

bool SceneManager::LoadImmediately(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return false;
  auto scene = Build(buildIndex);
  RunAllSteps(*scene);
  Swap(std::move(scene));
  return true;
}

Scene& SceneManager::LoadImmediately(const std::string& name, const std::function<void(Scene&)>& build) {
  // Index -1 marks a scene that has no entry in the build list.
  auto scene = std::make_unique<Scene>(name, -1);
  building_ = scene.get();
  if (build) build(*scene);
  building_ = nullptr;
  RunAllSteps(*scene);
  Swap(std::move(scene));
  return *active_;
}

// Does one stage per call and returns true when none is left. Stage 0 builds, and stage n runs
// loadSteps()[n - 1]. A scene with two main-thread steps needs three calls, one without steps is
// finished by the first.
bool SceneManager::AdvanceAsync(AsyncLoad& load) {
  if (load.step_ == 0) {
    load.scene_ = Build(load.buildIndex_);
    load.totalWeight_ = kBuildWeight;
    for (const LoadStep& s : load.scene_->loadSteps()) load.totalWeight_ += s.weight;
    load.doneWeight_ = kBuildWeight;
    load.step_ = 1;
  } else if (load.step_ <= load.scene_->loadSteps().size()) {
    LoadStep& step = load.scene_->loadSteps()[load.step_ - 1];
    // A fixed-frame load runs its worker steps inline unless frames follow the wall clock, so the
    // number of frames it takes does not depend on thread speed.
    if (!step.onWorker || (load.scene_->fixedFrameLoad() && !realTimeFrames_)) {
      step.run(load.workerProgress_);
      load.doneWeight_ += step.weight;
      ++load.step_;
    } else {
      if (!load.worker_.valid()) {
        load.workerProgress_ = 0.0f;
        // The lambda holds references, so the step list and the AsyncLoad must stay in place until
        // the worker has finished.
        load.worker_ = std::async(std::launch::async, [&step, &load] { step.run(load.workerProgress_); });
      }
      // A zero timeout only polls, so the frame goes on while the worker is busy.
      if (load.worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get() rethrows on this thread whatever exception the step threw.
        load.worker_.get();
        load.worker_ = {};
        load.doneWeight_ += step.weight;
        ++load.step_;
      }
    }
  }
  // Credit for a worker step still in flight. With 1 done of a total of 4 and a step of weight 3
  // half finished, progress is (1 + 1.5) / 4 = 0.625.
  float partial = 0.0f;
  if (load.worker_.valid() && load.step_ >= 1 && load.step_ <= load.scene_->loadSteps().size())
    partial = Clamp01(load.workerProgress_.load()) * load.scene_->loadSteps()[load.step_ - 1].weight;
  // Stop just short of 1 until the scene has actually been swapped in.
  load.progress_ = std::min(0.99f, (load.doneWeight_ + partial) / load.totalWeight_);
  return load.step_ > load.scene_->loadSteps().size();
}

void SceneManager::Pump() {
  if (pendingIndex_ >= 0) {
    int index = pendingIndex_;
    // Cleared before building, so a LoadScene called by the new scene's own code is kept for the
    // next Pump.
    pendingIndex_ = -1;
    if (pendingAsync_) {
      pendingAsync_->abandoned_ = true;
      // A direct load overrides the async one, but the worker still uses that load's scene and
      // progress, so it must finish before they are released.
      if (pendingAsync_->worker_.valid()) pendingAsync_->worker_.wait();
      pendingAsync_.reset();
    }
    auto scene = Build(index);
    RunAllSteps(*scene);
    Swap(std::move(scene));
    return;
  }
  if (pendingAsync_) {
    std::shared_ptr<AsyncLoad> load = pendingAsync_;
    if (AdvanceAsync(*load)) {
      // Released before Swap, so that an async load requested while the new scene activates is not
      // wiped out. The local pointer keeps this load alive.
      pendingAsync_.reset();
      Swap(std::move(load->scene_));
      load->progress_ = 1.0f;
      load->done_ = true;
    }
  }
}

}  // namespace rb
