#pragma once
// The building blocks of a city that looks built, for the city and for every
// district: facades in a few styles and colours of stone, brick and render;
// buildings with a flat roof, a parapet and rooftop plant; the street ground
// with its lanes, crossings, pavements and kerbs; lawn and paving; trees of a
// few kinds; and open water. Materials are shared (one per style and tint,
// one per texture repeat), so a district of many buildings draws in a handful
// of batches, and every texture is painted in code (CityTextures.h).
//
//   Building(district, "Hangar", {10, 0, -20}, {24, 10.5f, 16}, FacadeStyle::Office, 1, 7);
//   Tree(park, {4, 0, 12}, 3);
//
// Facades are mapped by world position in bays of kBayWidth and storeys of
// kStoreyHeight: a building whose corners and size are whole bays shows
// whole windows, and one whose height is whole storeys ends at a cornice.
// On the lowest graphics quality facades show their tint alone and water is
// a plain sheet.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "scenes/city/CityTextures.h"

namespace rb::city_looks {

inline constexpr int kFacadeTints = 4;

// The shared facade material of a style in one of its colours (tint 0 to 3;
// others wrap round).
MaterialPtr FacadeMaterial(FacadeStyle style, int tint);

// A building standing on the ground with the middle of its foot at `at` in
// `parent`'s frame: a solid block of `size` walled with the facade and kept
// off the enemies' navigation mesh, capped with a flat roof and a parapet
// and, as `seed` picks, a plant room, vents or a water tank (those are drawn
// only: nothing stands on a roof).
GameObject& Building(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, FacadeStyle style,
                     int tint, uint32_t seed);

// The street ground for a plane whose texture coordinates run 0 to 1 across
// `squares` squares of the grid (StreetTexture once per square).
MaterialPtr StreetMaterial(Vec2 squares, float spacing, float block);
// Lawn and paving for the top of a box, repeated `repeats` times across it.
MaterialPtr LawnMaterial(Vec2 repeats);
MaterialPtr PavingMaterial(Vec2 repeats);
// Open water (SurfaceKind::Water): waves, the sky in it, a shoreline.
MaterialPtr WaterMaterial();

// A tree standing at `at`: a pine, a broadleaf or a poplar, its size, shade
// and turn picked by `seed`, so a park is varied but the same at every load.
// Its trunk is solid and kept off the enemies' navigation mesh.
GameObject& Tree(Transform& parent, const Vec3& at, uint32_t seed);

}  // namespace rb::city_looks
