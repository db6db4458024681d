#pragma once
// The physics layers the game's scenes use, and which of them never meet.
// Layer 2 is the engine's "ignore ray casts" layer; everything else starts on 0.

#include "platform/physics/Physics.h"

namespace rb::layers {

inline constexpr int kDefault = 0;
inline constexpr int kPlane = 8;        // the player's plane: its own ground probe skips it
inline constexpr int kEnemy = 12;       // enemy bodies and their attack zones
inline constexpr int kEnemyShot = 13;   // missiles and orbs the enemies fire

// Enemy shots pass through enemies and each other: a crowd round the bus would
// otherwise pair every shot in flight with every attack zone it crosses, which
// no game rule uses and which was most of a busy frame's physics cost.
inline void ApplyEnemyLayerMatrix() {
  Physics::IgnoreLayerCollision(kEnemy, kEnemyShot);
  Physics::IgnoreLayerCollision(kEnemyShot, kEnemyShot);
}

}  // namespace rb::layers
