#pragma once
// Marks the place in its canvas where the interface pass draws. The marks
// that components paint in OnInterface (crosshairs, labels, radars) then go
// over everything the canvases draw before this object and under everything
// after it, so a full-screen fade or a modal screen placed after it covers
// them. Without one in the scene, the pass draws over every canvas.
// The first active one in drawing order counts.

#include "platform/core/Component.h"

namespace rb {

class InterfaceLayer : public Component {};

}  // namespace rb
