#pragma once
// Where a body is, for weapons that aim at it: the middle of the bounds of its
// solid colliders (triggers such as attack zones do not count), and how far a
// point is from that body. A car's root sits on the road under it, so aiming
// at the root strikes the road in front of it.

#include "platform/math/Math.h"

namespace rb {

class Collider;
class GameObject;

// The centre of the solid colliders on the object and below it; the object's
// own position when it has none.
Vec3 BodyCentre(const GameObject& target);

// Distance from the point to the collider's world bounds (0 inside them).
float DistanceToBounds(const Collider& collider, const Vec3& point);

}  // namespace rb
