#pragma once
// The scene build list and scene changes. LoadScene swaps at the end of the
// frame; LoadSceneAsync builds the next scene over several frames (main-thread
// steps one per frame, worker steps on a background thread) and reports real
// progress. Only one scene is active at a time.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace rb {

struct SceneDefinition {
  std::string name;
  std::function<void(Scene&)> build;
};

class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int buildIndex_ = -1;
  std::unique_ptr<Scene> scene_;
  size_t step_ = 0;  // 0: build objects; then scene_->loadSteps()
  float doneWeight_ = 0.0f;
  float totalWeight_ = 1.0f;
  float progress_ = 0.0f;
  bool done_ = false;
  bool abandoned_ = false;
  std::future<void> worker_;
  std::atomic<float> workerProgress_{0.0f};
};

class SceneManager {
 public:
  SceneManager() = default;
  ~SceneManager();

  void SetBuildList(std::vector<SceneDefinition> list) { buildList_ = std::move(list); }
  const std::vector<SceneDefinition>& buildList() const { return buildList_; }
  int IndexOf(std::string_view name) const;

  Scene* activeScene() const { return active_.get(); }
  // Where new objects go: the scene being built during a build, else the active one.
  Scene* sceneForNewObjects() const;

  // Requests; the swap happens at the end of the frame.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

  // Builds and activates a scene now (start-up and tests). Returns false for an
  // unknown index.
  bool LoadImmediately(int buildIndex);
  // Builds a scene from a builder function, outside the build list (tests).
  Scene& LoadImmediately(const std::string& name, const std::function<void(Scene&)>& build);

  // Frame phase 8: advance loads, swap a finished one in.
  void Pump();
  bool loading() const { return static_cast<bool>(pendingAsync_) || pendingIndex_ >= 0; }
  // Unloads the active scene (end of program).
  void UnloadAll();

  // Frames follow the wall clock (a window that is not taking a timed
  // screenshot): the worker steps of every load run alongside the frames,
  // fixed-frame loads included, so no frame waits for one.
  void SetRealTimeFrames(bool on) { realTimeFrames_ = on; }

  // Called once each time a new scene has become active (after its Awake calls).
  std::function<void(Scene&)> onSceneActivated;

 private:
  std::unique_ptr<Scene> Build(int index);
  void RunAllSteps(Scene& scene);
  void Swap(std::unique_ptr<Scene> next);
  bool AdvanceAsync(AsyncLoad& load);

  std::vector<SceneDefinition> buildList_;
  std::unique_ptr<Scene> active_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncLoad> pendingAsync_;
  Scene* building_ = nullptr;
  bool realTimeFrames_ = false;
};

}  // namespace rb
