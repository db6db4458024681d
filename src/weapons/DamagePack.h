#pragma once
// What an "ApplyDamage" message carries: how much, and who fired.

#include "platform/core/Ref.h"

namespace rb {

class GameObject;

struct DamagePack {
  int Damage = 0;
  Ref<GameObject> Owner;
};

}  // namespace rb
