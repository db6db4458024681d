#pragma once
// A named object in a scene: a transform, a tag, a layer, an active switch and
// the components that give it behaviour.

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
template <class T> constexpr uint32_t CallbackMaskOf();

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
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

  // The template this object was built from (null for scene objects).
  const Prefab* prefab() const { return prefab_; }
  bool destroyed() const { return destroyed_; }
  // "Root/Child/Leaf": the names from the scene root down to this object.
  std::string path() const;

  template <class T, class... Args> T& AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine internals.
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

 private:
  void AddComponentInternal(std::unique_ptr<Component> c, uint32_t callbacks);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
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

#include "platform/core/Component.h"

namespace rb {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *c;
  AddComponentInternal(std::move(c), CallbackMaskOf<T>());
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->engineState().destroyed)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->engineState().destroyed)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace rb
