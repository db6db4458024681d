#pragma once
// A named object in a scene: a transform, a tag, a layer, an active switch and
// the components that give it behaviour.
//
// The component templates (AddComponent, GetComponent...) are defined in
// Component.h, where Component is complete: every T they take is a component
// or an interface a component implements, so whoever names one has it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rb {

class Component;
class Scene;
struct Prefab;
template <class T>
constexpr uint32_t CallbackMaskOf();

// The components of an object that have not been destroyed, in the order they
// were added. Components added while a loop over it runs are not visited (they
// start next frame anyway), and the loop stays valid while the list grows.
class ComponentRange {
 public:
  using List = std::vector<std::unique_ptr<Component>>;

  class iterator {
   public:
    Component* operator*() const { return (*list_)[index_].get(); }
    iterator& operator++() {
      ++index_;
      SkipDestroyed();
      return *this;
    }
    bool operator==(const iterator& o) const { return index_ == o.index_; }

   private:
    friend class ComponentRange;
    iterator(const List* list, size_t index, size_t end) : list_(list), index_(index), end_(end) { SkipDestroyed(); }
    void SkipDestroyed();

    const List* list_;
    size_t index_;
    size_t end_;
  };

  explicit ComponentRange(const List& list) : list_(&list), end_(list.size()) {}
  iterator begin() const { return iterator(list_, 0, end_); }
  iterator end() const { return iterator(list_, end_, end_); }

 private:
  const List* list_;
  size_t end_;
};

// The tag every object starts with.
inline constexpr std::string_view kUntaggedTag = "Untagged";

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name, uint64_t creationIndex);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and all its descendants.
  void SetLayerRecursively(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Rises with every object the scene creates: the order of scene.objects().
  uint64_t creationIndex() const { return creationIndex_; }
  // The template this object was built from (null for scene objects).
  const Prefab* prefab() const { return prefab_; }
  bool destroyed() const { return destroyed_; }
  // "Root/Child/Leaf": the names from the scene root down to this object.
  std::string path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Calls fn(T&) for the components GetComponentsInChildren would list, in
  // the same order, without building a list (code that runs every frame).
  template <class T, class Fn>
  void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // The live components (see ComponentRange).
  ComponentRange components() const { return ComponentRange(components_); }

 private:
  // Engine bookkeeping: activation, templates, destruction and the sweep.
  friend class Component;
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent);

  void OnParentChanged();
  void ApplyActivation();
  bool pendingActivation() const { return pendingActivation_; }
  void SetPendingActivation(bool p) { pendingActivation_ = p; }
  void SetPrefab(const Prefab* p) { prefab_ = p; }
  void MarkDestroyed();
  void DestroyComponent(Component& c);
  void DetachForSweep() { transform_.DetachFromParent(); }
  void SyncComponent(Component& c);
  void RemoveDestroyedComponents();
  void AddComponentInternal(std::unique_ptr<Component> c, uint32_t callbacks);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  uint64_t creationIndex_;
  std::string name_;
  std::string tag_{kUntaggedTag};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingActivation_ = false;
  bool destroyed_ = false;
  const Prefab* prefab_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rb
