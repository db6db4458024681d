#pragma once
// Components are the game's behaviours. The engine calls them at these moments:
//
//   Awake()          when loaded: the first time its object is active in the
//                    hierarchy (scene activation, inside Instantiate, or later).
//   OnEnable()       when activated: each time it becomes enabled and active.
//   OnDisable()      when deactivated: each time it stops being so (also before
//                    OnDestroy of an enabled component).
//   Start()          before its first frame: once, in the frame after it was
//                    first activated, before any FixedUpdate or Update.
//   FixedUpdate()    every physics step (0.02 s of scaled time).
//   Update()         every frame, also at time scale 0.
//   LateUpdate()     every frame after all Updates and scheduled calls.
//   OnTrigger*/OnCollisionEnter   contacts after each physics step.
//   OnInterface()    the immediate 2D interface pass after rendering.
//   OnDestroy()      once, when its object or itself is destroyed.
//
// Disabled components receive no updates and no contact callbacks. Scheduled
// calls (Invoke) keep counting while the object is inactive and die with the
// component; routines stop when the object is deactivated or destroyed.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rb {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Painter;

// Which lifecycle callbacks a component class overrides; lets the frame loop skip
// components that would only run empty virtuals.
enum CallbackBits : uint32_t {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
  kCallsInterface = 1u << 3,
};

// Identity of a member function used as a scheduled operation.
class Component;
// An operation a component schedules: one of its own methods.
using Operation = void (Component::*)();

struct OperationKey {
  std::type_index type = typeid(void);
  unsigned char bytes[2 * sizeof(void*)] = {};
  bool operator==(const OperationKey& o) const {
    return type == o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
  }
  template <class C>
  static OperationKey Of(void (C::*op)()) {
    static_assert(sizeof(op) <= sizeof(bytes));
    OperationKey k;
    k.type = typeid(C);
    std::memcpy(k.bytes, &op, sizeof(op));
    return k;
  }
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Scheduled calls: by operation, counted in scaled time.
  template <class C>
  void Invoke(void (C::*op)(), float delay) {
    Schedule(OperationKey::Of(op), static_cast<Operation>(op), delay, -1.0f);
  }
  template <class C>
  void InvokeRepeating(void (C::*op)(), float delay, float rate) {
    Schedule(OperationKey::Of(op), static_cast<Operation>(op), delay, rate);
  }
  template <class C>
  void CancelInvoke(void (C::*op)()) {
    OperationKey key = OperationKey::Of(op);
    Cancel(&key);
  }
  void CancelInvoke() { Cancel(nullptr); }
  template <class C>
  bool IsInvoking(void (C::*op)()) const {
    OperationKey key = OperationKey::Of(op);
    return Pending(&key);
  }
  bool IsInvoking() const { return Pending(nullptr); }

  // Waiting routines (C++20 coroutines returning Routine). The routine runs at
  // once up to its first co_await and is resumed by the frame loop afterwards.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle moments; see the top of this file.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnInterface(Painter& /*painter*/) {}
  virtual void OnDestroy() {}

  // Whether the engine has destroyed it (it is then skipped by every query
  // and freed at the end of the frame).
  bool destroyed() const { return state_.destroyed; }

 private:
  // Engine bookkeeping: where the component stands in its lifecycle.
  friend class Engine;
  friend class GameObject;
  friend class Scene;

  struct State {
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed = false;
    bool startQueued = false;
    bool destroyCalled = false;
    uint32_t callbacks = 0;
  };
  State& engineState() { return state_; }
  const State& engineState() const { return state_; }
  void AttachTo(GameObject* owner) { gameObject_ = owner; }
  void ReleaseHandleNow() { ReleaseHandle(); }

  void Schedule(OperationKey key, Operation op, float delay, float rate);
  void Cancel(const OperationKey* key);
  bool Pending(const OperationKey* key) const;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  State state_;
};

// Computes which callbacks T overrides: &T::Update names Component::Update
// exactly when no class between Component and T overrides it.
template <class T>
constexpr uint32_t CallbackMaskOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallsFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallsLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnInterface), void (Component::*)(Painter&)>) mask |= kCallsInterface;
  return mask;
}

}  // namespace rb

// ---- Component templates of GameObject and Component ----------------------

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

template <class T, class Fn>
void GameObject::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (!c->engineState().destroyed)
      if (T* t = dynamic_cast<T*>(c.get())) fn(*t);
  for (Transform* child : transform_.children()) child->gameObject().ForEachComponentInChildren<T>(fn, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace rb
