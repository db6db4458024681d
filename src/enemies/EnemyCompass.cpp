#include "enemies/EnemyCompass.h"

#include <cmath>
#include <vector>

#include "enemies/EnemyVehicleHealth.h"
#include "missions/CheckpointTrigger.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/ObjectiveMarker.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"

namespace rb {

namespace {

const Vec4 kCompassColor(1.0f, 0.38f, 0.3f, 1.0f);
constexpr float kMarkHeight = 2.0f;  // aimed a little above the enemy's root

// Calls fn for each live enemy of the fight under way: those of the current
// wave stage, or every one in free mode. None while a checkpoint is the stage.
template <class Fn>
void ForEachFighting(GameManager& gm, Scene& scene, Fn&& fn) {
  const GameObject* stage = nullptr;
  if (gm.progressionMode()) {
    stage = gm.ActiveLevel ? gm.ActiveLevel->currentStage() : nullptr;
    if (!stage || !stage->activeInHierarchy() || CheckpointTrigger::In(*stage)) return;
  }
  for (EnemyVehicleHealth* h : EnabledComponents<EnemyVehicleHealth>::In(scene)) {
    if (h->Dead || h->gameObject().CompareTag("Vehicle")) continue;
    if (stage && !h->transform().IsChildOf(stage->transform())) continue;
    if (!fn(*h)) return;
  }
}

}  // namespace

void EnemyCompass::OnInterface(Painter& painter) {
  GameManager* gm = GameManager::instance;
  Camera* camera = Camera::main();
  if (!gm || gm->phase() != MissionPhase::Playing || !camera) return;
  const GameObject* bus = gm->activePlayer.get();
  if (!bus) return;
  Vec3 here = bus->transform().position();

  const EnemyVehicleHealth* nearest = nullptr;
  float nearestMetres = 0.0f;
  ObjectivePlacement nearestPlace;
  bool oneInView = false;
  ForEachFighting(*gm, gameObject().scene(), [&](const EnemyVehicleHealth& enemy) {
    Vec3 at = enemy.transform().position();
    ObjectivePlacement place = PlaceObjectiveMarker(camera->WorldToScreenPoint(at + Vec3(0.0f, kMarkHeight, 0.0f)),
                                                    painter.screenSize());
    oneInView = place.onScreen;  // one in view: its lock marks show the way
    float metres = std::hypot(at.x - here.x, at.z - here.z);
    if (!nearest || metres < nearestMetres) nearest = &enemy, nearestMetres = metres, nearestPlace = place;
    return !oneInView;
  });
  if (nearest && !oneInView) DrawObjectiveMarker(painter, nearestPlace, nearestMetres, kCompassColor);
}

}  // namespace rb
