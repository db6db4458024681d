#pragma once
// A stand-in enemy for missions whose enemy templates are not registered yet: an
// object tagged "Enemy" that takes damage and, at its counted death, reports the
// kill the way every enemy does (the level's wave count and the enemies-left
// text in progression mode, the free-mode kill count otherwise) and goes away.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class PlaceholderEnemy : public Component {
 public:
  float Health = 100.0f;

  void ReduceEnemyHealth(float damage);
  bool dead() const { return Dead; }

 private:
  bool Dead = false;
};

const Prefab& PlaceholderEnemyPrefab();

}  // namespace rb
