#pragma once
// Points the way to a career mission's next checkpoint, drawn in the
// interface pass: a chevron over the checkpoint when the camera sees it, an
// arrow on the edge of the screen towards it when it does not, each with the
// distance from the bus in metres. Nothing shows outside play, in free mode,
// or while the current stage is a wave (its enemies carry their own lock
// marks).

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

// Where the marker of a target goes. `screenPoint` is the target through the
// camera: x, y in window pixels (origin top left), z its depth in front of the
// camera (negative behind). A target in view (in front, not at the very edge
// of the screen) has the marker on it; otherwise the marker goes on a ring
// clear of the HUD, the bus and the on-screen controls, on the line from the
// ring's centre towards the target (a target behind the camera is turned
// towards the bottom of the screen).
struct ObjectivePlacement {
  Vec2 at{0.0f};
  Vec2 direction{0.0f, 1.0f};  // unit, screen space; down for a marker over its target
  bool onScreen = false;
};
ObjectivePlacement PlaceObjectiveMarker(const Vec3& screenPoint, Vec2 screenSize);

// Draws a marker so placed: a chevron over its target, or an arrow on the
// edge, with a shadow under it, and the distance ("240 m") beside it.
void DrawObjectiveMarker(Painter& painter, const ObjectivePlacement& place, float metres, const Vec4& color);

class GameManager;
class Transform;

// The checkpoint a career mission's current stage waits for, or null (free
// mode, a wave stage, no mission).
const Transform* CurrentCheckpoint(const GameManager& gm);

class ObjectiveMarker : public Component {
 public:
  void OnInterface(Painter& painter) override;
};

}  // namespace rb
