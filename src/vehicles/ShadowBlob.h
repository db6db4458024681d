#pragma once
// Marks the flat shadow blob under a vehicle or a pick-up. It does nothing by
// itself: the blob is a child that moves with its object.

#include "platform/core/Component.h"

namespace rb {

class ShadowBlob : public Component {};

}  // namespace rb
