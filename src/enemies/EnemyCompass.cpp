#include "enemies/EnemyCompass.h"

#include <cmath>
#include <vector>

#include "enemies/EnemyVehicleHealth.h"
#include "missions/CheckpointTrigger.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/ObjectiveMarker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"

namespace rb {

namespace {

const Vec4 kCompassColor(1.0f, 0.38f, 0.3f, 1.0f);
constexpr float kMarkHeight = 2.0f;  // aimed a little above the enemy's root

// The live enemies of the fight under way (both searches see active objects
// only): those of the current wave stage, or every one in free mode. None
// while a checkpoint is the stage.
std::vector<EnemyVehicleHealth*> Fighting(GameManager& gm, Scene& scene) {
  std::vector<EnemyVehicleHealth*> all;
  if (gm.progressionMode()) {
    const GameObject* stage = gm.ActiveLevel ? gm.ActiveLevel->currentStage() : nullptr;
    if (!stage || stage->GetComponentInChildren<CheckpointTrigger>()) return all;
    all = stage->GetComponentsInChildren<EnemyVehicleHealth>();
  } else {
    all = scene.FindObjectsOfType<EnemyVehicleHealth>();
  }
  std::vector<EnemyVehicleHealth*> live;
  for (EnemyVehicleHealth* h : all)
    if (!h->Dead && !h->gameObject().CompareTag("Vehicle")) live.push_back(h);
  return live;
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
  for (EnemyVehicleHealth* enemy : Fighting(*gm, gameObject().scene())) {
    Vec3 at = enemy->transform().position();
    ObjectivePlacement place =
        PlaceObjectiveMarker(camera->WorldToScreenPoint(at + Vec3(0.0f, kMarkHeight, 0.0f)), painter.screenSize());
    if (place.onScreen) return;  // one in view: its lock marks show the way
    float metres = std::hypot(at.x - here.x, at.z - here.z);
    if (!nearest || metres < nearestMetres) nearest = enemy, nearestMetres = metres, nearestPlace = place;
  }
  if (nearest) DrawObjectiveMarker(painter, nearestPlace, nearestMetres, kCompassColor);
}

}  // namespace rb
