/*
 * Delivers a message in two steps: ReceiversOn lists the enabled components that implement the
 * interface, then the sender calls each one that still exists and counts it.
 */
#include "weapons/DamageReceiver.h"

#include <vector>

#include "platform/core/Component.h"

namespace rb {

namespace {
// Receivers are collected first: a receiver may add or remove components.
template <class R>
std::vector<Ref<Component>> ReceiversOn(GameObject& target) {
  std::vector<Ref<Component>> out;
  for (Component* c : target.components())
    if (c->enabled() && dynamic_cast<R*>(c)) out.emplace_back(c);
  return out;
}
}  // namespace

int SendApplyDamage(GameObject& target, const DamagePack& damage) {
  int taken = 0;
  // The Ref is resolved just before each call, since an earlier receiver may have destroyed this
  // one.
  for (auto& ref : ReceiversOn<DamageReceiver>(target))
    if (Component* c = ref.get()) {
      // ReceiversOn made the same cast, so this one is not null.
      dynamic_cast<DamageReceiver*>(c)->ApplyDamage(damage);
      ++taken;
    }
  return taken;
}

int SendOnDead(GameObject& target) {
  int taken = 0;
  for (auto& ref : ReceiversOn<DeathReceiver>(target))
    if (Component* c = ref.get()) {
      dynamic_cast<DeathReceiver*>(c)->OnDead();
      ++taken;
    }
  return taken;
}

}  // namespace rb
