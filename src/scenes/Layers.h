#pragma once
// The physics layers the game's scenes use, and which of them meet. Layer 2 is
// the engine's "ignore ray casts" layer; everything else starts on 0.
//
// Pairs cost the physics step whether or not a rule reacts to them, so each
// kind of volume meets only what it reacts to: every zone, pick-up and
// mission trigger reacts to the player alone, so a crowd of enemies costs
// pairs with the player's neighbourhood, not with each other.

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace rb::layers {

inline constexpr int kDefault = 0;
inline constexpr int kPlayer = 8;        // the player's vehicles (the plane's ground probe skips them)
inline constexpr int kEnemy = 12;        // enemy bodies and their attack zones
inline constexpr int kEnemyShot = 13;    // missiles and orbs the enemies fire
inline constexpr int kMissionZone = 14;  // checkpoints, pick-ups, water, the play area

// What the city is made of, for rays that look for the ground or a roof:
// every layer but the vehicles', the enemies', their shots and the mission
// zones.
inline constexpr int kWorldSurfaces = Physics::kDefaultRaycastLayers & ~(1 << kPlayer) & ~(1 << kEnemy) &
                                      ~(1 << kEnemyShot) & ~(1 << kMissionZone);

// The game's layer matrix (the same for every scene; setting it again changes
// nothing). Builders of objects on these layers apply it.
//   - Enemies never meet each other: their zones look for the player, and a
//     kinematic body pushes no other.
//   - Enemy shots and mission zones meet the player only (their scripts
//     react to nothing else).
inline void ApplyLayerMatrix() {
  Physics::IgnoreLayerCollision(kEnemy, kEnemy);
  for (int layer = 0; layer < 32; ++layer) {
    if (layer == kPlayer) continue;
    Physics::IgnoreLayerCollision(kEnemyShot, layer);
    Physics::IgnoreLayerCollision(kMissionZone, layer);
  }
}

// Puts one object's colliders on a layer of the matrix.
inline void PutOnLayer(GameObject& go, int layer, bool andBelow) {
  ApplyLayerMatrix();
  if (andBelow)
    go.SetLayerRecursively(layer);
  else
    go.SetLayer(layer);
}

// Puts an object and everything below it on a layer of the matrix.
inline void PutOnLayer(GameObject& go, int layer) { PutOnLayer(go, layer, true); }

}  // namespace rb::layers
