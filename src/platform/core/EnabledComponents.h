#pragma once
// The enabled components of one type in a scene, in the order their objects
// were created: what a scan of the scene would find, kept up to date as the
// components are enabled and disabled, so code that needs all of them every
// frame (every enemy, every health bar) reads a list instead of scanning the
// scene. A component type joins in its own OnEnable and leaves in OnDisable:
//
//   void Foo::OnEnable() { EnabledComponents<Foo>::Add(*this); }
//   void Foo::OnDisable() { EnabledComponents<Foo>::Remove(*this); }
//   for (Foo* foo : EnabledComponents<Foo>::In(scene)) ...
//
// Enabling or disabling a Foo while looping over the list changes it: copy the
// list first when the loop may do that.

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"

namespace rb {

template <class T>
class EnabledComponents : public SceneSystem {
 public:
  explicit EnabledComponents(Scene&) {}

  static const std::vector<T*>& In(Scene& scene) { return scene.System<EnabledComponents>().items_; }
  static void Add(T& c) { c.scene().template System<EnabledComponents>().Insert(&c); }
  static void Remove(T& c) {
    if (auto* list = c.scene().template FindSystem<EnabledComponents>()) std::erase(list->items_, &c);
  }

 private:
  void Insert(T* c) {
    if (std::find(items_.begin(), items_.end(), c) != items_.end()) return;
    uint64_t created = c->gameObject().creationIndex();
    auto at = std::upper_bound(items_.begin(), items_.end(), created, [](uint64_t index, const T* other) {
      return index < other->gameObject().creationIndex();
    });
    items_.insert(at, c);
  }

  std::vector<T*> items_;
};

}  // namespace rb
