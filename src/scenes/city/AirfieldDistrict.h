#pragma once
// The airfield district: on a box of open ground, a runway along the box's
// long side with its centre line, thresholds and edge lights, a taxiway to
// the apron on the side the box's centre lies east of, the apron with the
// cargo plane standing on it (cycling its ramp and gear), three hangars, the
// control tower, fuel tanks and a windsock, and an access road from the
// apron to the box's east edge, where the city's streets meet it.
//
// Everything solid is cut out of the enemies' navigation mesh; the runway,
// the taxiway and the apron are flat paint on the ground, open to drive and
// land on. The layout is fixed relative to the box: the runway's centre line
// runs kRunwayOffset west of the box's centre.

#include "platform/core/Scene.h"
#include "scenes/city/LevelFile.h"

namespace rb {

inline constexpr float kRunwayWidth = 30.0f;
inline constexpr float kRunwayOffset = 40.0f;  // west of the district's centre
// The runway stops this far short of the district's north and south edges.
inline constexpr float kRunwayMargin = 40.0f;

// The runway's centre line, end to end, at ground height.
struct Runway {
  Vec3 south, north;
};
Runway RunwayOf(const Box& district);

// Builds the district under `parent`; the cargo plane is returned.
GameObject& BuildAirfieldDistrict(Scene& scene, Transform& parent, const Box& district);

}  // namespace rb
