#pragma once
// The weapon system's two messages as interfaces a component can take on:
// "ApplyDamage" goes to every component of a hit object that implements
// DamageReceiver, "OnDead" to every DeathReceiver on a dying object. An object
// without a receiver ignores the message.

#include "weapons/DamagePack.h"

namespace rb {

class GameObject;

class DamageReceiver {
 public:
  virtual ~DamageReceiver() = default;
  virtual void ApplyDamage(const DamagePack& damage) = 0;
};

class DeathReceiver {
 public:
  virtual ~DeathReceiver() = default;
  virtual void OnDead() = 0;
};

// Delivers the message to the enabled receivers on the object; returns how
// many took it.
int SendApplyDamage(GameObject& target, const DamagePack& damage);
int SendOnDead(GameObject& target);

}  // namespace rb
