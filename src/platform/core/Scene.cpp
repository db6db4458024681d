/*
 * Creates objects, wakes them, finds them by name or tag, and removes them in two stages.
 * Destroyed objects and components are first only noted in lists; Sweep later runs their
 * OnDestroy, drops the raw pointers the scene keeps to them and frees the memory last. Until then
 * the lookups skip them by their destroyed flag. New objects stay pending until Activate or
 * ActivateTree wakes their tree.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace rb {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  DestroyAll();
  // Systems go after the objects, so an OnDestroy run by DestroyAll can still reach them.
  systems_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  // The counter only grows, so creation indices stay in order and are not reused after a sweep.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), objectsCreated_++));
  GameObject& go = *objects_.back();
  // Objects made while the scene or a template is being built wake up together
  // when the build is done.
  go.SetPendingActivation(!live_ || buildDepth_ > 0);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->destroyed() && !go->transform().parent()) out.push_back(go.get());
  return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& go : objects_)
      if (!go->destroyed() && go->activeInHierarchy() && go->name() == nameOrPath) return go.get();
    return nullptr;
  }
  // For "Canvas/WinScreen" this looks for any object named "Canvas", not just a root, and asks its
  // transform for "WinScreen". An inactive match does not end the search; the next object with the
  // first name is tried.
  std::string_view first = nameOrPath.substr(0, slash);
  for (auto& go : objects_) {
    if (go->destroyed() || go->name() != first) continue;
    if (Transform* t = go->transform().Find(nameOrPath.substr(slash + 1))) {
      if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // The walk cannot stop early, so later matches are passed over and the oldest active object
  // wins.
  ForEachWithTag(tag, [&found](GameObject& go) {
    if (!found) found = &go;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachWithTag(tag, [&out](GameObject& go) { out.push_back(&go); });
  return out;
}

const Scene::TagIndex* Scene::FindTagIndex(std::string_view tag) const {
  for (const TagIndex& index : tags_)
    if (index.tag == tag) return &index;
  return nullptr;
}

// Expects the object to carry its new tag already; the old one is passed in to find the list to
// leave.
void Scene::Retag(GameObject& go, std::string_view oldTag) {
  if (TagIndex* old = FindTagIndex(oldTag)) std::erase(old->objects, &go);
  if (go.CompareTag(kUntaggedTag)) return;
  TagIndex* index = FindTagIndex(go.tag());
  if (!index) index = &tags_.emplace_back(TagIndex{go.tag(), {}});
  // Keeps the list in creation order however late a tag is set: index 7 joining 2, 5, 9 goes in
  // before 9.
  auto at = std::upper_bound(index->objects.begin(), index->objects.end(), go.creationIndex(),
                             [](uint64_t created, const GameObject* o) { return created < o->creationIndex(); });
  index->objects.insert(at, &go);
}

void Scene::RegisterComponent(Component& c) {
  uint32_t cb = c.engineState().callbacks;
  if (cb & kCallsUpdate) update_.push_back(&c);
  if (cb & kCallsFixedUpdate) fixedUpdate_.push_back(&c);
  if (cb & kCallsLateUpdate) lateUpdate_.push_back(&c);
  if (cb & kCallsInterface) interface_.push_back(&c);
}

void Scene::Activate() {
  // Set before anything wakes, so an object created by an Awake outside a build is not left
  // pending.
  live_ = true;
  for (GameObject* root : roots()) ActivateTree(*root);
}

void Scene::ActivateTree(GameObject& root) {
  // Clear the pending marks of the whole tree first, so that an Awake that
  // reaches into a child finds it awake-able.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    order.push_back(go);
    go->SetPendingActivation(false);
    const auto& ch = go->transform().children();
    // Pushed in reverse so that the stack yields the first child first: parents come before
    // children, and siblings keep their order.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // Checked at each turn, since waking an earlier object may have destroyed or deactivated this
  // one.
  for (GameObject* go : order)
    if (!go->destroyed() && go->activeInHierarchy()) go->ApplyActivation();
}

void Scene::Sweep() {
  if (destroyedObjects_.empty() && destroyedComponents_.empty()) return;
  // OnDestroy may destroy more; keep going until nothing new appears.
  size_t objectsDone = 0, componentsDone = 0;
  // Both lists are walked by index because an OnDestroy can append to them, which would invalidate
  // iterators.
  while (objectsDone < destroyedObjects_.size() || componentsDone < destroyedComponents_.size()) {
    for (; componentsDone < destroyedComponents_.size(); ++componentsDone) {
      Component* c = destroyedComponents_[componentsDone];
      auto& st = c->engineState();
      // A component that never woke gets no OnDestroy. The flag is set before the call, so one
      // reached through both lists is still called once.
      if (st.awoken && !st.destroyCalled) {
        st.destroyCalled = true;
        c->OnDestroy();
      }
    }
    for (; objectsDone < destroyedObjects_.size(); ++objectsDone) {
      GameObject* go = destroyedObjects_[objectsDone];
      for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        auto& st = c->engineState();
        if (st.awoken && !st.destroyCalled) {
          st.destroyCalled = true;
          c->OnDestroy();
        }
      }
    }
  }
  // The callback lists hold plain pointers, so they are purged while the components can still be
  // read.
  auto dead = [](Component* c) { return c->engineState().destroyed; };
  std::erase_if(update_, dead);
  std::erase_if(fixedUpdate_, dead);
  std::erase_if(lateUpdate_, dead);
  std::erase_if(interface_, dead);
  for (Component* c : destroyedComponents_)
    if (!c->gameObject().destroyed()) c->gameObject().RemoveDestroyedComponents();
  for (GameObject* go : destroyedObjects_) {
    Transform* p = go->transform().parent();
    // Only the top of a destroyed subtree has a surviving parent to be detached from.
    if (p && !p->gameObject().destroyed()) go->DetachForSweep();
  }
  if (!destroyedObjects_.empty())
    for (TagIndex& index : tags_) std::erase_if(index.objects, [](GameObject* go) { return go->destroyed(); });
  destroyedObjects_.clear();
  destroyedComponents_.clear();
  // Ownership ends here, after the steps above have read the destroyed flags.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroyed(); });
}

void Scene::DestroyAll() {
  // Objects spawned while tearing down are torn down too.
  for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
    for (GameObject* root : roots()) root->MarkDestroyed();
    // Anything left unparented but alive (pending builds) goes as well.
    for (auto& go : objects_)
      if (!go->destroyed()) go->MarkDestroyed();
    Sweep();
  }
  live_ = false;
}

}  // namespace rb
