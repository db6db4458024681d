#pragma once
// Cuts what this object and its children draw to this object's rectangle
// (a scrolling level list, a bar that must not spill over its frame). Touches
// outside the rectangle do not reach the children either. Masks inside masks
// narrow the cut.

#include "platform/core/Component.h"

namespace rb {

class RectMask : public Component {};

}  // namespace rb
