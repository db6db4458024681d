#pragma once
// A passenger figure: legs, hips, a torso and arms in a shirt and trousers of
// its own colours, a head and hair; the limbs hang from pivots at the hips
// and shoulders, which its Passenger component swings. `look` picks the
// colours (a figure of each look differs from the ones beside it).

#include "platform/core/Scene.h"

namespace rb {

class Passenger;

Passenger& BuildPassenger(Scene& scene, Transform* parent, const Vec3& at, float heading, int look);

}  // namespace rb
