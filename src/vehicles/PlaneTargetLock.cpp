/*
 * Picks an enemy ahead of the plane, hands it to the PlaneController as its missile target and
 * draws a frame round it. The lock lives in the controller, as lookAtTarget and enemyTarget();
 * this class keeps no copy and reads both again at each use. Candidate() serves the button and the
 * drawing alike, so the frame shown without a lock marks the enemy a press would take.
 */
#include "vehicles/PlaneTargetLock.h"

#include <limits>
#include "missions/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BodyCentre.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Text.h"
#include "vehicles/PlaneController.h"

namespace rb {

GameObject* PlaneTargetLock::Candidate() const {
  PlaneController* p = plane.get();
  if (!p) return nullptr;
  const Transform& t = p->transform();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* enemy : scene().FindGameObjectsWithTag("Enemy")) {
    Vec3 to = BodyCentre(*enemy) - t.position();
    float distance = Length(to);
    // The lower bound keeps the division below away from a length of zero.
    if (distance > Range || distance < 1e-3f) continue;
    // With both vectors of length 1 the dot product is the cosine of the angle off the nose: 0.75
    // admits about 41 degrees to each side.
    if (Dot(t.forward(), to / distance) < AimCone) continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = enemy;
    }
  }
  return best;
}

void PlaneTargetLock::ToggleLock() {
  PlaneController* p = plane.get();
  if (!p) return;
  // A lock whose enemy is gone counts as no lock here, so one press goes straight on to a new
  // candidate.
  if (p->lookAtTarget && p->enemyTarget()) {
    p->ClearEnemy();
  } else if (GameObject* target = Candidate()) {
    p->SetEnemy(*target);
  }
  ShowCaption();
}

void PlaneTargetLock::Update() {
  PlaneController* p = plane.get();
  // A lock on a wreck that has gone is let go, so the button offers a new one.
  if (p && p->lookAtTarget && !p->enemyTarget()) {
    p->ClearEnemy();
    ShowCaption();
  }
}

void PlaneTargetLock::ShowCaption() {
  PlaneController* p = plane.get();
  if (Text* text = caption.get()) text->SetText(p && p->lookAtTarget ? "UNLOCK" : "LOCK");
}

void PlaneTargetLock::OnInterface(Painter& painter) {
  PlaneController* p = plane.get();
  Camera* camera = Camera::main();
  if (!p || !camera || !p->gameObject().activeInHierarchy()) return;
  // The marks belong to play: none over the start, pause, win or lose screens.
  if (const GameManager* mission = GameManager::instance; mission && !mission->playing()) return;
  // A drone's agent walks the ground far below it: the box frames the body.
  auto box = [&](GameObject& target, const Color& color, float size, const char* label) {
    Vec3 screen = camera->WorldToScreenPoint(BodyCentre(target));
    // A point at or behind the camera plane still projects to some x and y, which would put a
    // frame where no enemy is seen.
    if (screen.z <= 0.0f) return;
    Rect r = Rect::FromCenter(Vec2(screen.x, screen.y), Vec2(size));
    painter.DrawFrame(r, color, 3.0f);
    if (label)
      painter.DrawText(Rect{{r.min.x - 40.0f, r.max().y + 4.0f}, {size + 80.0f, 24.0f}}, label, 18.0f, color,
                       TextAlignment::UpperCenter);
  };
  if (GameObject* locked = p->lookAtTarget ? p->enemyTarget() : nullptr) {
    box(*locked, Color(1.0f, 0.2f, 0.15f, 1.0f), 72.0f, "LOCKED");
  } else if (GameObject* candidate = Candidate()) {
    box(*candidate, Color(1.0f, 0.85f, 0.2f, 0.8f), 56.0f, nullptr);
  }
}

}  // namespace rb
