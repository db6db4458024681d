/*
 * Turns damage into one counted kill: health drops hit by hit, and the hit that takes it to zero
 * or below reports to the mission manager, if there is one, before destroying the object.
 */
#include "scenes/PlaceholderEnemy.h"

#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "platform/core/Engine.h"

namespace rb {

void PlaceholderEnemy::ReduceEnemyHealth(float damage) {
  if (Dead) return;
  Health -= damage;
  if (Health > 0.0f) return;
  // Set before the reports, so a later hit returns at once.
  Dead = true;
  if (GameManager* gm = GameManager::instance) {
    if (gm->progressionMode()) {
      if (gm->LevelMg) gm->LevelMg->UpdateKillCount();
      gm->UpdateEnemyCountText();
    } else {
      gm->UpdateFreeModeKillCount();
    }
  }
  Destroy(gameObject());
}

const Prefab& PlaceholderEnemyPrefab() {
  static const Prefab prefab{"PlaceholderEnemy", [](GameObject& root) {
                               root.SetTag("Enemy");
                               root.AddComponent<PlaceholderEnemy>();
                             }};
  return prefab;
}

}  // namespace rb
