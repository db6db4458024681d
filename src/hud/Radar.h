#pragma once
// The radar of the mission HUD: a square map of the ground round the player,
// turned with the camera so that up is the way the view looks. The water
// (lake and river) shows in blue, the live enemies as red dots, the next
// checkpoint as a green diamond, and the player's vehicle as a white arrow in
// the middle; enemies and the checkpoint beyond its reach sit on its rim.
//
// Put it on an object with a RectTransform under the HUD canvas: it draws
// into that rectangle in the interface pass, during play only. A frame's
// drawing allocates nothing: the dots come from the scene's EnemyRoster, the
// water from the list the scene gives it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

// A rectangle of ground: centre and size along world x and z.
struct RadarArea {
  Vec2 centre{0.0f};
  Vec2 size{0.0f};
};

class Radar : public Component {
 public:
  float Range = 180.0f;  // metres from the middle to the edge
  std::vector<RadarArea> Water;

  void OnInterface(Painter& painter) override;

 private:
  struct Frame;
  void DrawWater(Painter& painter, const Frame& f) const;
  void DrawEnemies(Painter& painter, const Frame& f) const;
  void DrawObjective(Painter& painter, const Frame& f) const;
  void DrawPlayer(Painter& painter, const Frame& f, float playerHeading) const;
};

// Where a point `offset` metres from the player (world x, z) lands on the
// radar, in pixels from its middle (y down), with the view's heading
// (degrees, 0 along +z) pointing up.
Vec2 RadarPoint(Vec2 offset, float viewHeading, float pixelsPerMetre);

// A radar point pulled in to `half` (the half side less a margin) when it
// falls outside the square; `clamped` says whether it was.
Vec2 OnRadarRim(Vec2 point, float half, bool& clamped);

}  // namespace rb
