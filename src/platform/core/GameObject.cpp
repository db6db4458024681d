/*
 * Keeps each component's callbacks in step with the state of its object: Awake once, then OnEnable
 * and OnDisable in turn. Changes of activation lead to SyncComponent, which compares the wanted
 * state with the flags in engineState() and makes the call that is owed. Destruction has two
 * stages: marking calls OnDisable and releases handles at once, while components stay in memory
 * until they are removed later.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rb {

namespace {

// Calls fn for the children as they are now: a callback on the way may
// reparent them. Most objects have few: those are copied on the stack.
template <class Fn>
void ForEachChildAsNow(const Transform& t, Fn&& fn) {
  // The copies are plain pointers, which stay valid because marking a child destroyed does not
  // free it.
  const std::vector<Transform*>& kids = t.children();
  constexpr size_t kOnStack = 16;
  if (kids.size() > kOnStack) {
    std::vector<Transform*> copy = kids;
    for (Transform* c : copy) fn(*c);
    return;
  }
  Transform* copy[kOnStack];
  size_t n = kids.size();
  std::copy(kids.begin(), kids.end(), copy);
  for (size_t i = 0; i < n; ++i) fn(*copy[i]);
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name, uint64_t creationIndex)
    : scene_(&scene), creationIndex_(creationIndex), name_(std::move(name)), transform_(*this) {}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  // The old tag is passed along because tag_ already holds the new one.
  scene_->Retag(*this, old);
}

// The hierarchy is torn down by the scene's sweep before objects are freed, so
// the destructor only frees the components.
GameObject::~GameObject() { components_.clear(); }

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void ComponentRange::iterator::SkipDestroyed() {
  size_t stop = std::min(end_, list_->size());
  while (index_ < stop && (*list_)[index_]->destroyed()) ++index_;
  // Iterators compare by index alone, so a finished walk must land exactly on end_, even if the
  // list has shrunk.
  if (index_ >= stop) index_ = end_;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> c, uint32_t callbacks) {
  Component& ref = *c;
  ref.AttachTo(this);
  ref.engineState().callbacks = callbacks;
  components_.push_back(std::move(c));
  scene_->RegisterComponent(ref);
  // While activation is pending, the component gets no callbacks yet; ApplyActivation catches it
  // up.
  if (!pendingActivation_ && !destroyed_) SyncComponent(ref);
}

void GameObject::SyncComponent(Component& c) {
  auto& st = c.engineState();
  if (pendingActivation_ || destroyed_ || st.destroyed) return;
  if (activeInHierarchy_ && !st.awoken) {
    // Each flag is set before its callback, so a callback that leads back here, such as Awake
    // calling SetActive, does not trigger it twice.
    st.awoken = true;
    c.Awake();
  }
  // Awake may have changed activation or the enabled switch.
  bool on = activeInHierarchy_ && c.enabled() && !destroyed_ && !st.destroyed;
  if (on && !st.enabledCalled) {
    st.enabledCalled = true;
    c.OnEnable();
    // Start is queued on enabling only until it has run; later enables skip it.
    if (!st.started && !st.startQueued) {
      st.startQueued = true;
      scene_->QueueStart(c);
    }
  } else if (!on && st.enabledCalled) {
    st.enabledCalled = false;
    c.OnDisable();
  }
}

void GameObject::ApplyActivation() {
  // Indexed because Awake or OnEnable may add components and move the list.
  for (size_t i = 0; i < components_.size(); ++i) SyncComponent(*components_[i]);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  // No change here means none below, so a child switched off itself shields its whole subtree when
  // the parent turns on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!pendingActivation_ && !destroyed_) {
    // Routines end when the object goes inactive, before OnDisable runs. Disabling just one
    // component does not stop its routines.
    if (!now && Engine::HasCurrent())
      for (auto& c : components_) Engine::Current().StopRoutines(*c);
    ApplyActivation();
  }
  ForEachChildAsNow(transform_, [](Transform& c) { c.gameObject().RefreshActiveInHierarchy(); });
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  // Components leave their systems (physics, navigation) at once, so nothing
  // touches a destroyed object for the rest of the frame.
  for (size_t i = 0; i < components_.size(); ++i) {
    // OnDisable runs for all components before any handle is released, so they can still reach
    // each other through refs.
    Component& c = *components_[i];
    if (c.engineState().enabledCalled) {
      c.engineState().enabledCalled = false;
      c.OnDisable();
    }
  }
  destroyed_ = true;
  for (auto& c : components_) {
    c->engineState().destroyed = true;
    c->ReleaseHandleNow();
  }
  ReleaseHandle();
  scene_->NoteDestroyed(this);
  ForEachChildAsNow(transform_, [](Transform& child) { child.gameObject().MarkDestroyed(); });
}

// The component stays in the list, so loops over it remain valid until RemoveDestroyedComponents.
void GameObject::DestroyComponent(Component& c) {
  auto& st = c.engineState();
  if (st.destroyed) return;
  if (st.enabledCalled) {
    st.enabledCalled = false;
    c.OnDisable();
  }
  st.destroyed = true;
  c.ReleaseHandleNow();
  scene_->NoteDestroyed(&c);
}

// This frees components and shifts the list, so it must not run during a loop over them.
void GameObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->engineState().destroyed; });
}

}  // namespace rb
