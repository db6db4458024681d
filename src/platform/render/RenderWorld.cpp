/*
 * Keeps a list of raw pointers for each kind of drawable in a scene. It owns none of them, so a
 * component must be removed before it is destroyed. Mesh renderers are removed in constant time
 * through their stored slot; the other lists are searched, which keeps their order.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace rb {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// Renderers are many and come and go (pooled projectiles), so each one knows
// its slot and removal swaps the last entry into it.
void RenderWorld::Add(MeshRenderer* r, int& slot) {
  // A slot of 0 or more means already listed, so adding twice does nothing.
  if (slot >= 0) return;
  slot = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

void RenderWorld::Remove(MeshRenderer* r, int& slot) {
  if (slot < 0 || slot >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(slot)] != r) return;
  MeshRenderer* last = renderers_.back();
  renderers_[static_cast<size_t>(slot)] = last;
  // Removing slot 1 of 4 moves entry 3 there, and its own slot must follow. Clearing slot comes
  // last, because r may itself be the last entry.
  last->worldSlot_ = slot;
  renderers_.pop_back();
  slot = -1;
}

void RenderWorld::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveKeepingOrder(cameras_, c); }
void RenderWorld::Add(Light* l) { AddOnce(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveKeepingOrder(lights_, l); }
void RenderWorld::Add(LineRenderer* l) { AddOnce(lines_, l); }
void RenderWorld::Remove(LineRenderer* l) { RemoveKeepingOrder(lines_, l); }
void RenderWorld::Add(TrailRenderer* t) { AddOnce(trails_, t); }
void RenderWorld::Remove(TrailRenderer* t) { RemoveKeepingOrder(trails_, t); }
void RenderWorld::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderWorld::Remove(ParticleSystem* p) { RemoveKeepingOrder(particles_, p); }

}  // namespace rb
