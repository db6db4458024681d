#pragma once
// Internal to the navigation module: the Detour objects behind a scene's live
// mesh and the tile cache hooks shared by the build and the runtime. Nothing
// outside src/platform/navigation includes this.

#include <memory>
#include <string>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include "platform/math/Math.h"

namespace rb {

class NavMeshData;

// Area id of walkable polygons and the flag every walkable polygon carries (the
// default query filter skips polygons without flags).
inline constexpr unsigned char kWalkableArea = 0;
inline constexpr unsigned short kWalkableFlag = 1;

// Layers are kept uncompressed: they are small, and copying beats decoding when
// a tile is re-cut.
struct PassThroughCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

// Gives rebuilt polygons their area and flag, and refuses a tile whose polygon
// count would not fit the mesh's polygon references.
struct WalkableMeshProcess final : dtTileCacheMeshProcess {
  int maxPolys = 0;
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

struct DetourDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// A live mesh: its own tile cache and Detour mesh made from NavMeshData bytes.
// Member order matters: the crowd and query point into the mesh and go first.
struct NavRuntime {
  PassThroughCompressor compressor;
  WalkableMeshProcess meshProcess;
  dtTileCacheAlloc alloc;
  std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
  std::unique_ptr<dtTileCache, DetourDeleter> tileCache;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
  std::unique_ptr<dtCrowd, DetourDeleter> crowd;
  dtQueryFilter filter;

  ~NavRuntime() {
    crowd.reset();
    query.reset();
    tileCache.reset();
    mesh.reset();
  }
};

// Makes the mesh and tile cache (no crowd, no query) from built data. Returns
// null with *error set when Detour refuses the data.
std::unique_ptr<NavRuntime> MakeRuntime(const NavMeshData& data, std::string* error);

// How far around an agent's feet the mesh is searched when it joins or is
// moved by code, and around a destination when one is set.
inline constexpr float kJoinReach = 2.0f;
inline constexpr float kJoinReachUp = 3.0f;
inline constexpr float kDestinationReach = 6.0f;
inline constexpr float kDestinationReachUp = 10.0f;
// Longest path, in polygons, that a query follows.
inline constexpr int kMaxPathPolys = 512;

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* p) { return Vec3(p[0], p[1], p[2]); }

}  // namespace rb
