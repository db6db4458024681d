#pragma once
// What the city and its districts are built from: the street grid's measures,
// boxes of any size drawn from the one shared unit box, and solid obstacles
// the enemies' navigation keeps off.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

// Roads run along every multiple of the spacing; a block or district fills
// the square of this side between four of them.
inline constexpr float kRoadSpacing = 80.0f;
inline constexpr float kBlockSize = 48.0f;

// A box of `size` under `parent`, drawn from the shared unit box stretched by a
// child "Shape" object (colliders and navigation sources stay on the
// unscaled parent), so every box of one paint is drawn in one batch.
MeshRenderer& CityBox(GameObject& parent, const Vec3& size, const Vec4& color, const Vec3& glow = Vec3(0.0f));
// The same in a material of its own (a lawn, paving, water: CityLooks.h).
MeshRenderer& CityBox(GameObject& parent, const Vec3& size, MaterialPtr material);

// Solid, and cut out of the enemies' navigation mesh.
void AddObstacle(GameObject& object, const Vec3& size, const Vec3& center);

// A solid box standing on the ground with the middle of its foot at `at` in
// `parent`'s frame: a building, a container stack, a pump.
GameObject& StandingBox(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, const Vec4& color,
                        const Vec3& glow = Vec3(0.0f));
// A box drawn but not solid, its middle at `at`: paint on the ground, a roof
// trim, a lamp. Thin ground paint casts no shadow.
GameObject& DrawnBox(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, const Vec4& color,
                     const Vec3& glow = Vec3(0.0f));

}  // namespace rb
