#pragma once
// A built navigation mesh as plain bytes: the tile layers obstacles carve
// (compressed tile cache layers) and the finished Detour tiles. Immutable once
// built and shared between every scene that loads the same geometry; each scene
// makes its own live copy (NavigationWorld), so carving never leaks into the
// cache.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshSettings.h"

namespace rb {

class NavMeshData {
 public:
  using Bytes = std::vector<unsigned char>;

  NavMeshSettings settings;
  uint64_t hash = 0;
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};
  int tilesX = 0, tilesZ = 0;  // tile grid over the bounds
  int maxTiles = 0;            // slots in the live mesh (a power of two)
  int maxPolysPerTile = 0;
  int polygonCount = 0;

  std::vector<Bytes> layers;  // one per tile layer, tile cache format
  std::vector<Bytes> tiles;   // one per built Detour tile

  int tileCount() const { return static_cast<int>(tiles.size()); }
};

}  // namespace rb
