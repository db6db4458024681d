#pragma once
// The city's textures, painted in code when first asked for and kept for the
// process: facades in four styles, the street ground of one grid cell, lawn,
// and the pavement of squares. CityLooks.h puts them into materials; use
// those, not these, to dress a building or a district.

#include "platform/render/Texture.h"

namespace rb::city_looks {

enum class FacadeStyle {
  Brick,    // brick courses, white-framed windows, shopfronts on the ground floor
  Stone,    // dressed stone blocks, tall arched windows, an arched doorway
  Plaster,  // smooth render, shuttered windows, doors and small windows below
  Office,   // concrete bands between ribbons of glass, a glass lobby below
};

// How the facade textures divide a wall: one bay of 4 m across, storeys of
// 3.5 m. A building whose sides are whole bays shows whole windows.
inline constexpr float kBayWidth = 4.0f;
inline constexpr float kStoreyHeight = 3.5f;

// One bay across, two storeys up: the upper half an upper storey, the lower
// half the ground floor. Alpha: 1 wall (tinted by the material), 0.5 trim,
// 0 glass (see SurfaceKind::Facade).
TexturePtr FacadeTexture(FacadeStyle style);

// One square of the street grid, `spacing` metres across with the block of
// `block` metres in its middle: asphalt, the pavement round the block with
// its kerb, lane lines along each road, zebra crossings and stop lines at
// each junction. Roads run along the square's edges, so the texture repeats
// once per square with its edges on the roads' centre lines.
TexturePtr StreetTexture(float spacing, float block);

// Grass in patches of two greens with a few darker tufts; repeats seamlessly.
TexturePtr LawnTexture();

// Square paving slabs with thin joints, for plazas and quays; repeats
// seamlessly, 8 slabs across.
TexturePtr PavingTexture();

}  // namespace rb::city_looks
