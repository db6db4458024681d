#include "missions/ObjectiveMarker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "missions/CheckpointTrigger.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"

namespace rb {

namespace {

// On a 720-pixel-high screen, scaled with the screen's height like the
// canvases are: a target counts as in view this far inside the screen's
// edges; an arrow to one out of view runs round a ring clear of the HUD
// panels along the top, the radar under them on the left, the bus in the
// lower middle, the stick at the bottom left and the column of mode and fire
// buttons on the right.
constexpr float kReferenceHeight = 720.0f;
constexpr float kViewMargin = 40.0f;
constexpr float kRingLeft = 175.0f, kRingRight = 360.0f, kRingTop = 150.0f, kRingBottom = 370.0f;
constexpr float kTargetLift = 5.0f;  // the marker floats this high over the checkpoint

const Color kMarkerColor(0.35f, 1.0f, 0.5f, 1.0f);
const Color kShadowColor(0.0f, 0.0f, 0.0f, 0.6f);
const Color kPlateColor(0.04f, 0.05f, 0.08f, 0.7f);

Vec2 Perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

// A line with a dark edge, so it reads over sky and street alike.
void Stroke(Painter& painter, const Vec4& color, Vec2 a, Vec2 b, float width) {
  painter.DrawLine(a, b, kShadowColor, width + 5.0f);
  painter.DrawLine(a, b, color, width);
}

}  // namespace

ObjectivePlacement PlaceObjectiveMarker(const Vec3& screenPoint, Vec2 screenSize) {
  float scale = screenSize.y / kReferenceHeight;
  Vec2 point(screenPoint.x, screenPoint.y);
  ObjectivePlacement out;
  float view = kViewMargin * scale;
  if (screenPoint.z > 0.0f && point.x >= view && point.x <= screenSize.x - view && point.y >= view &&
      point.y <= screenSize.y - view) {
    out.at = point;
    out.onScreen = true;
    return out;
  }
  Vec2 lo(kRingLeft * scale, kRingTop * scale);
  Vec2 hi(screenSize.x - kRingRight * scale, screenSize.y - kRingBottom * scale);
  Vec2 centre = (lo + hi) * 0.5f;
  Vec2 half = (hi - lo) * 0.5f;
  Vec2 towards = point - centre;
  // Behind the camera the projection comes out mirrored through the centre.
  if (screenPoint.z <= 0.0f) towards = -towards;
  float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
  out.direction = length > 1e-3f ? towards / length : Vec2(0.0f, 1.0f);
  float reach = std::min(std::abs(out.direction.x) > 1e-6f ? half.x / std::abs(out.direction.x) : 1e30f,
                         std::abs(out.direction.y) > 1e-6f ? half.y / std::abs(out.direction.y) : 1e30f);
  out.at = centre + out.direction * reach;
  return out;
}

void DrawObjectiveMarker(Painter& painter, const ObjectivePlacement& place, float metres, const Vec4& color) {
  float scale = painter.screenSize().y / kReferenceHeight;
  float size = 22.0f * scale, width = 5.0f * scale;
  Vec2 tip = place.at, back = place.direction * -size, side = Perpendicular(place.direction) * size * 0.7f;
  Stroke(painter, color, tip + back + side, tip, width);
  Stroke(painter, color, tip + back - side, tip, width);
  if (!place.onScreen) Stroke(painter, color, tip + back * 2.2f, tip, width);

  // The distance, on the side of the mark away from the screen's edge.
  std::string label = std::to_string(static_cast<int>(std::lround(metres))) + " m";
  Vec2 labelSize(96.0f * scale, 30.0f * scale);
  float shaft = place.onScreen ? size : size * 2.2f;
  float clear = std::abs(place.direction.x) * labelSize.x * 0.5f + std::abs(place.direction.y) * labelSize.y * 0.5f;
  Vec2 labelCentre = tip - place.direction * (shaft + clear + 6.0f * scale);
  Rect box = Rect::FromCenter(labelCentre, labelSize);
  // On a dark plate, so it reads over the bus, the sky and the street alike.
  painter.DrawRect(box, kPlateColor);
  painter.DrawText(box, label, 24.0f * scale, color, TextAlignment::MiddleCenter);
}

const Transform* CurrentCheckpoint(const GameManager& gm) {
  if (!gm.progressionMode() || !gm.ActiveLevel) return nullptr;
  const GameObject* stage = gm.ActiveLevel->currentStage();
  const CheckpointTrigger* goal = stage ? CheckpointTrigger::In(*stage) : nullptr;
  // One that has fired is done: the fader is up over the hand-over.
  return goal && !goal->fired() ? &goal->transform() : nullptr;
}

void ObjectiveMarker::OnInterface(Painter& painter) {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->phase() != MissionPhase::Playing) return;
  const Transform* goal = CurrentCheckpoint(*gm);
  Camera* camera = Camera::main();
  const GameObject* bus = gm->activePlayer.get();
  if (!goal || !camera || !bus) return;

  Vec3 spot = goal->position();
  Vec3 there = bus->transform().position();
  float metres = std::sqrt((spot.x - there.x) * (spot.x - there.x) + (spot.z - there.z) * (spot.z - there.z));
  ObjectivePlacement place = PlaceObjectiveMarker(camera->WorldToScreenPoint(spot + Vec3(0.0f, kTargetLift, 0.0f)),
                                                  painter.screenSize());

  DrawObjectiveMarker(painter, place, metres, kMarkerColor);
}

}  // namespace rb
