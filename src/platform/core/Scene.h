#pragma once
// A scene owns its game objects and its per-scene systems. Objects are built by
// the scene's builder while the scene is still loading; the components wake up
// (Awake, OnEnable) when the scene becomes the active one.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSystem.h"

namespace rb {

// One piece of a scene load. Worker steps run on a background thread and must
// not touch engine objects; they report their own progress from 0 to 1.
struct LoadStep {
  std::string name;
  float weight = 1.0f;
  bool onWorker = false;
  std::function<void(std::atomic<float>& progress)> run;
};

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // True once the scene is the active one and its objects are awake.
  bool live() const { return live_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // First active object with this name, or a path "Canvas/WinScreen".
  GameObject* Find(std::string_view nameOrPath) const;
  // Objects by tag come from an index the scene keeps, not from a scan.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Calls fn(GameObject&) for each active object with the tag, in creation
  // order, without building a list. fn must not change tags.
  template <class Fn>
  void ForEachWithTag(std::string_view tag, Fn&& fn) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  // Extra load work the builder asks for (a navigation mesh, merged meshes).
  void AddLoadStep(LoadStep step) { loadSteps_.push_back(std::move(step)); }
  std::vector<LoadStep>& loadSteps() { return loadSteps_; }
  // A load that takes the same number of frames on any machine (a scripted
  // or replayed run must reach the scene at the same frame): its worker
  // steps are waited for, each in one frame, unless the scene manager's
  // frames follow the wall clock (SceneManager::SetRealTimeFrames).
  void SetFixedFrameLoad(bool on) { fixedFrameLoad_ = on; }
  bool fixedFrameLoad() const { return fixedFrameLoad_; }

  // Engine internals.
  void Activate();
  void ActivateTree(GameObject& root);
  void RegisterComponent(Component& c);
  void QueueStart(Component& c) { startQueue_.push_back(Ref<Component>(c)); }
  void NoteDestroyed(GameObject* go) { destroyedObjects_.push_back(go); }
  void NoteDestroyed(Component* c) { destroyedComponents_.push_back(c); }
  void Sweep();
  void DestroyAll();
  int buildDepth() const { return buildDepth_; }
  void BeginBuild() { ++buildDepth_; }
  void EndBuild() { --buildDepth_; }

  std::vector<Ref<Component>>& startQueue() { return startQueue_; }
  std::vector<Component*>& updateList() { return update_; }
  std::vector<Component*>& fixedUpdateList() { return fixedUpdate_; }
  std::vector<Component*>& lateUpdateList() { return lateUpdate_; }
  std::vector<Component*>& interfaceList() { return interface_; }

 private:
  friend class GameObject;
  // The objects of one tag ("Untagged" has none: every object starts so),
  // alive or destroyed until the sweep, in creation order.
  struct TagIndex {
    std::string tag;
    std::vector<GameObject*> objects;
  };
  const TagIndex* FindTagIndex(std::string_view tag) const;
  TagIndex* FindTagIndex(std::string_view tag) {
    return const_cast<TagIndex*>(static_cast<const Scene*>(this)->FindTagIndex(tag));
  }
  void Retag(GameObject& go, std::string_view oldTag);

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t objectsCreated_ = 0;
  std::vector<TagIndex> tags_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<std::type_index> systemTypes_;
  std::vector<LoadStep> loadSteps_;
  bool fixedFrameLoad_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> update_, fixedUpdate_, lateUpdate_, interface_;
  std::vector<GameObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
};

template <class T>
T& Scene::System() {
  if (T* s = FindSystem<T>()) return *s;
  auto sys = std::make_unique<T>(*this);
  T& ref = *sys;
  systems_.push_back(std::move(sys));
  systemTypes_.push_back(typeid(T));
  return ref;
}

template <class T>
T* Scene::FindSystem() const {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systemTypes_[i] == typeid(T)) return static_cast<T*>(systems_[i].get());
  return nullptr;
}

template <class Fn>
void Scene::ForEachWithTag(std::string_view tag, Fn&& fn) const {
  if (const TagIndex* index = FindTagIndex(tag)) {
    for (GameObject* go : index->objects)
      if (!go->destroyed() && go->activeInHierarchy()) fn(*go);
    return;
  }
  if (tag != kUntaggedTag) return;
  for (auto& go : objects_)
    if (!go->destroyed() && go->activeInHierarchy() && go->CompareTag(tag)) fn(*go);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (auto& go : objects_) {
    if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& go : objects_) {
    if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace rb
