// The Recast/Detour build of a navigation mesh: the geometry is cut into tiles,
// each tile is voxelised into walkable layers (kept so obstacles can re-cut
// them) and turned into a Detour tile. Tiles are independent, so several
// threads build them; the calling thread reports progress.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

#include <Recast.h>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavRuntime.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

namespace rb {

using Bytes = NavMeshData::Bytes;

// Stores the layer bytes as they are, so packing costs one copy and the packed size equals the
// input size. BuildTile packs layers with it, and BuildDetourTile and the live tile cache unpack
// them with the same class.
dtStatus PassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize) {
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus PassThroughCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  // The size is checked before the copy, so a buffer that is too small fails with nothing written
  // and bufferSize untouched.
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

// Gives polygons the area and flag values that path queries work with. It runs in BuildDetourTile
// and again whenever the live tile cache rebuilds a tile, so a carved tile follows the same rules
// as a freshly built one.
void WalkableMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = kWalkableArea;
    // Every polygon gets the flag, whatever its area, because the filter set up in MakeRuntime
    // includes only polygons carrying kWalkableFlag.
    polyFlags[i] = kWalkableFlag;
  }
  // More polygons than the references can address would alias other tiles'
  // polygons; such a tile is left empty instead (dtCreateNavMeshData refuses it).
  if (maxPolys > 0 && params->polyCount > maxPolys) params->polyCount = 0;
}

namespace {

// Output of one grid tile. Only the thread that claimed the tile writes to it, so it needs no
// lock; BuildNavMeshData reads it after the helpers are joined.
struct TileResult {
  std::vector<Bytes> layers;
  std::vector<Bytes> tiles;
  int polygons = 0;
  bool failed = false;
};

// Everything the tile builds have in common, worked out once by MakePlan and then only read, which
// lets several threads share it.
struct Plan {
  rcConfig cfg{};
  Vec3 bmin{0.0f}, bmax{0.0f};
  int tilesX = 0, tilesZ = 0;
  float tileWorld = 0.0f;
  std::vector<std::vector<int>> buckets;       // triangle indices per tile
  std::vector<std::vector<int>> solidBuckets;  // solid box indices per tile
  std::vector<unsigned char> areas;            // per triangle
};

// Returns an empty string when the settings can be built, otherwise the first problem found. It
// must pass before TilesNeeded and MakePlan run, since both divide by the cell sizes.
std::string CheckSettings(const NavMeshSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
  if (!positive(s.cellSize)) return "cellSize must be above 0";
  if (!positive(s.cellHeight)) return "cellHeight must be above 0";
  if (!positive(s.agentHeight)) return "agentHeight must be above 0";
  // Written as a negated comparison so that NaN, which fails every ordered comparison, is rejected
  // as well.
  if (!(s.agentRadius >= 0.0f) || !std::isfinite(s.agentRadius)) return "agentRadius must be 0 or more";
  if (!(s.agentMaxClimb >= 0.0f) || !std::isfinite(s.agentMaxClimb)) return "agentMaxClimb must be 0 or more";
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agentMaxSlope must be from 0 to below 90";
  if (s.tileSize < 8) return "tileSize must be at least 8 cells";
  if (s.agentHeight / s.cellHeight < 3.0f) return "agentHeight must be at least 3 cellHeight";
  // The same border as in MakePlan: radius 0.5 with cellSize 0.25 gives 2 + 3 = 5 cells, so
  // tileSize 64 makes a field 74 cells wide. The 255 limit matters because BuildTile stores layer
  // sizes in single bytes.
  int border = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
  if (s.tileSize + 2 * border > 255) return "tileSize plus the agent border must stay within 255 cells";
  if (s.maxAgents < 1) return "maxAgents must be at least 1";
  if (s.maxObstacles < 1) return "maxObstacles must be at least 1";
  return {};
}

// Tiles the geometry's extent needs, counted in doubles so that a huge extent
// (a stray world coordinate) is reported rather than overflowing the grid.
double TilesNeeded(const NavMeshGeometry& geo, const NavMeshSettings& s) {
  double tileWorld = static_cast<double>(s.tileSize) * s.cellSize;
  Vec3 size = geo.boundsMax() - geo.boundsMin();
  // A flat or narrow extent still counts as one tile along that axis, so the product is never
  // zero.
  return std::max(1.0, std::ceil(size.x / tileWorld)) * std::max(1.0, std::ceil(size.z / tileWorld));
}

// Polygon references hold 22 bits of tile and polygon index. Every column of
// tiles usually has one layer; four per column leaves room for overpasses.
constexpr double kMaxTiles = (1 << 16) / 4;

// Converts the settings from world units to cells, lays the tile grid over the bounds, and sorts
// triangles and solid boxes into the tiles they can affect. BuildTile then looks only at its own
// buckets.
Plan MakePlan(const NavMeshGeometry& geo, const NavMeshSettings& s) {
  Plan p;
  rcConfig& c = p.cfg;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // agile than asked. With 0.25 cells both ways, height 1.9 becomes 8 cells, climb 0.4 becomes 1
  // and radius 0.6 becomes 3.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
  c.maxSimplificationError = s.edgeMaxError;
  c.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  c.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSize;
  c.borderSize = c.walkableRadius + 3;
  // The field is larger than the tile by the border on both sides, so erosion and filtering near a
  // tile's edge see the neighbouring geometry.
  c.width = c.tileSize + 2 * c.borderSize;
  c.height = c.tileSize + 2 * c.borderSize;
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : c.cs * s.detailSampleDistance;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;

  // A little headroom above and below keeps floors off the heightfield's lid.
  p.bmin = geo.boundsMin() - Vec3(0.0f, c.ch * 2.0f, 0.0f);
  p.bmax = geo.boundsMax() + Vec3(0.0f, s.agentHeight + c.ch * 2.0f, 0.0f);
  int gw = 0, gh = 0;
  rcCalcGridSize(Ptr(p.bmin), Ptr(p.bmax), c.cs, &gw, &gh);
  // Rounds up to whole tiles: 130 cells with tileSize 64 give (130 + 63) / 64 = 3 tiles.
  p.tilesX = std::max(1, (gw + c.tileSize - 1) / c.tileSize);
  p.tilesZ = std::max(1, (gh + c.tileSize - 1) / c.tileSize);
  p.tileWorld = static_cast<float>(c.tileSize) * c.cs;

  // Triangle areas: walkable where the source is walkable and flat enough.
  float minUp = std::cos(s.agentMaxSlope * kDeg2Rad);
  int n = geo.triangleCount();
  p.areas.assign(static_cast<size_t>(n), RC_NULL_AREA);
  for (int t = 0; t < n; ++t) {
    // Triangles from sources that are not walkable keep RC_NULL_AREA but still go into the buckets
    // below, so they are rasterised and block.
    if (!geo.walkable[static_cast<size_t>(t)]) continue;
    const Vec3& a = geo.vertices[static_cast<size_t>(geo.indices[3 * t])];
    const Vec3& b = geo.vertices[static_cast<size_t>(geo.indices[3 * t + 1])];
    const Vec3& cc = geo.vertices[static_cast<size_t>(geo.indices[3 * t + 2])];
    Vec3 normal = Normalized(Cross(b - a, cc - a));
    // normal.y is the cosine of the slope, so a limit of 45 degrees asks for more than about
    // 0.707. The sign depends on the winding: a triangle facing down has a negative y and is not
    // walkable.
    if (normal.y > minUp) p.areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }

  // Each tile sees the triangles that overlap it or its border.
  p.buckets.resize(static_cast<size_t>(p.tilesX * p.tilesZ));
  float margin = static_cast<float>(c.borderSize) * c.cs;
  for (int t = 0; t < n; ++t) {
    const Vec3& a = geo.vertices[static_cast<size_t>(geo.indices[3 * t])];
    const Vec3& b = geo.vertices[static_cast<size_t>(geo.indices[3 * t + 1])];
    const Vec3& cc = geo.vertices[static_cast<size_t>(geo.indices[3 * t + 2])];
    // Growing the triangle by the border finds every tile whose enlarged field it can reach. With
    // 16 unit tiles and a margin of 1.25, a triangle from x 15 to 15.5 (relative to bmin) spans
    // 13.75 to 16.75 and lands in tiles 0 and 1.
    Vec3 lo = glm::min(a, glm::min(b, cc)) - p.bmin - Vec3(margin);
    Vec3 hi = glm::max(a, glm::max(b, cc)) - p.bmin + Vec3(margin);
    int x0 = std::clamp(static_cast<int>(std::floor(lo.x / p.tileWorld)), 0, p.tilesX - 1);
    int x1 = std::clamp(static_cast<int>(std::floor(hi.x / p.tileWorld)), 0, p.tilesX - 1);
    int z0 = std::clamp(static_cast<int>(std::floor(lo.z / p.tileWorld)), 0, p.tilesZ - 1);
    int z1 = std::clamp(static_cast<int>(std::floor(hi.z / p.tileWorld)), 0, p.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) p.buckets[static_cast<size_t>(z * p.tilesX + x)].push_back(t);
  }
  p.solidBuckets.resize(p.buckets.size());
  for (size_t b = 0; b < geo.solids.size(); ++b) {
    const Mat4& m = geo.solids[b];
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // The three low bits of k choose the sign of each axis, which visits all eight corners of the
    // unit cube. Their world bounds enclose the box however it is rotated.
    for (int k = 0; k < 8; ++k) {
      Vec3 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
      Vec3 w(m * Vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    // Same shift and growth as for the triangles, so a box is filled in the border cells of
    // neighbouring tiles too.
    lo -= p.bmin + Vec3(margin);
    hi += Vec3(margin) - p.bmin;
    int x0 = std::clamp(static_cast<int>(std::floor(lo.x / p.tileWorld)), 0, p.tilesX - 1);
    int x1 = std::clamp(static_cast<int>(std::floor(hi.x / p.tileWorld)), 0, p.tilesX - 1);
    int z0 = std::clamp(static_cast<int>(std::floor(lo.z / p.tileWorld)), 0, p.tilesZ - 1);
    int z1 = std::clamp(static_cast<int>(std::floor(hi.z / p.tileWorld)), 0, p.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        p.solidBuckets[static_cast<size_t>(z * p.tilesX + x)].push_back(static_cast<int>(b));
  }
  return p;
}

// Fills a solid box into the heightfield: in every cell whose centre column
// passes through the box, one blocking span from where the column enters the
// box to where it leaves. Its top face, rasterised before, merges into the
// span's top and keeps its walkable area there.
void FillSolid(const Mat4& unitCubeToWorld, rcHeightfield& hf, int mergeClimb, rcContext& ctx) {
  Mat4 inv = glm::inverse(unitCubeToWorld);
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int k = 0; k < 8; ++k) {
    Vec3 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
    Vec3 w(unitCubeToWorld * Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  const float cs = hf.cs, ch = hf.ch;
  // Clipping the cell range to the field leaves the loops empty for a box that lies wholly outside
  // it.
  int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
  int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
  int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / cs)));
  int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / cs)));
  // World up taken into the box's space; the zero w drops the translation. It is not normalised,
  // so one unit of t stays one unit of world height, and starting each column at world y 0 makes t
  // the height itself.
  Vec3 dir(inv * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      Vec3 origin(inv * Vec4(hf.bmin[0] + (x + 0.5f) * cs, 0.0f, hf.bmin[2] + (z + 0.5f) * cs, 1.0f));
      // The vertical line origin + t*dir against the slabs of the unit cube; t is world height.
      float t0 = std::numeric_limits<float>::lowest(), t1 = std::numeric_limits<float>::max();
      bool inside = true;
      for (int a = 0; a < 3 && inside; ++a) {
        // The column runs parallel to this pair of faces, so dividing by dir would blow up. It
        // either lies between them for its whole length or misses the box.
        if (std::fabs(dir[a]) < 1e-8f) {
          inside = std::fabs(origin[a]) <= 0.5f;
          continue;
        }
        float ta = (-0.5f - origin[a]) / dir[a], tb = (0.5f - origin[a]) / dir[a];
        // A negative direction meets the far face first, so the pair is put in order before it
        // narrows the interval.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        inside = t0 <= t1;
      }
      if (!inside) continue;
      // Rounding outward covers every cell the box touches: with ch 0.25 and the field's floor at
      // 0, a column inside from 0.3 to 1.1 fills 1 to 5. The clamp keeps both ends within what a
      // span can hold before they are narrowed to 16 bits.
      int smin = std::clamp(static_cast<int>(std::floor((t0 - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
      int smax = std::clamp(static_cast<int>(std::ceil((t1 - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
      // A box entirely below or above the field has both ends clamped to the same value, which
      // leaves nothing to add.
      if (smax <= smin) continue;
      // The null area makes the fill blocking. When Recast merges spans whose tops differ by at
      // most mergeClimb cells it keeps the higher area value, which is how a walkable top
      // survives.
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                mergeClimb);
    }
  }
}

// Takes over a buffer allocated by Detour: the bytes move into a vector and the original goes back
// through dtFree, so the caller must not use or free data afterwards.
Bytes TakeDetourBuffer(unsigned char* data, int size) {
  Bytes out(data, data + size);
  dtFree(data);
  return out;
}

// Turns one layer into a Detour tile, the way the tile cache does when it
// rebuilds a tile with no obstacles on it.
bool BuildDetourTile(const Bytes& layerBytes, const NavMeshSettings& s, PassThroughCompressor& comp,
                     WalkableMeshProcess& process, TileResult& out) {
  dtTileCacheAlloc alloc;
  dtTileCacheLayer* layer = nullptr;
  // Detour's signature wants a mutable pointer, but decompressing only reads the layer, so the
  // stored bytes stay as they were.
  auto* mutableBytes = const_cast<unsigned char*>(layerBytes.data());
  if (dtStatusFailed(
          dtDecompressTileCacheLayer(&alloc, &comp, mutableBytes, static_cast<int>(layerBytes.size()), &layer)))
    return false;
  const int climb = static_cast<int>(s.agentMaxClimb / s.cellHeight);
  dtTileCacheContourSet* contours = dtAllocTileCacheContourSet(&alloc);
  dtTileCachePolyMesh* polys = dtAllocTileCachePolyMesh(&alloc);
  // Each step reads the result of the one before: regions, then contours, then polygons. The chain
  // stops at the first failure and still falls through to the frees at the end.
  bool ok = contours && polys && dtStatusSucceed(dtBuildTileCacheRegions(&alloc, *layer, climb)) &&
            dtStatusSucceed(dtBuildTileCacheContours(&alloc, *layer, climb, s.edgeMaxError, *contours)) &&
            dtStatusSucceed(dtBuildTileCachePolyMesh(&alloc, *contours, *polys));
  // A layer with no polygons is not an error: it adds no tile and the function still returns true.
  if (ok && polys->npolys > 0) {
    const dtTileCacheLayerHeader* h = layer->header;
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    // These three are in world units, unlike the cell counts in Plan.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = h->tx;
    params.tileY = h->ty;
    params.tileLayer = h->tlayer;
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = false;
    dtVcopy(params.bmin, h->bmin);
    dtVcopy(params.bmax, h->bmax);
    // Must run before dtCreateNavMeshData, which copies the areas and flags into the tile. It may
    // also set polyCount to zero for an oversized tile, and the check below then reports that as a
    // failure.
    process.process(&params, polys->areas, polys->flags);
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (params.polyCount > 0 && dtCreateNavMeshData(&params, &navData, &navSize)) {
      out.tiles.push_back(TakeDetourBuffer(navData, navSize));
      out.polygons += params.polyCount;
    } else {
      ok = false;
    }
  }
  dtFreeTileCachePolyMesh(&alloc, polys);
  dtFreeTileCacheContourSet(&alloc, contours);
  dtFreeTileCacheLayer(&alloc, layer);
  return ok;
}

// Builds one tile from start to end: rasterise, filter, erode, split into layers, then pack each
// layer and make its Detour tile. Shared input is only read and the result goes to out alone, so
// calls for different tiles can run at the same time.
void BuildTile(const NavMeshGeometry& geo, const NavMeshSettings& s, const Plan& p, int tx, int tz, int maxPolys,
               TileResult& out) {
  const rcConfig& c = p.cfg;
  const std::vector<int>& tris = p.buckets[static_cast<size_t>(tz * p.tilesX + tx)];
  // With nothing to rasterise the result stays empty and is not marked as failed.
  if (tris.empty() && p.solidBuckets[static_cast<size_t>(tz * p.tilesX + tx)].empty()) return;
  // Logging and timers are off, and each call has its own context, so threads share none.
  rcContext ctx(false);
  float margin = static_cast<float>(c.borderSize) * c.cs;
  // The bounds reach one border beyond the tile on each side, matching the cfg width and height of
  // tileSize plus two borders. Vertically every tile uses the full range of the plan.
  Vec3 tmin(p.bmin.x + tx * p.tileWorld - margin, p.bmin.y, p.bmin.z + tz * p.tileWorld - margin);
  Vec3 tmax(p.bmin.x + (tx + 1) * p.tileWorld + margin, p.bmax.y, p.bmin.z + (tz + 1) * p.tileWorld + margin);

  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
  bool ok = solid && chf && lset &&
            rcCreateHeightfield(&ctx, *solid, c.width, c.height, Ptr(tmin), Ptr(tmax), c.cs, c.ch);
  for (size_t i = 0; ok && i < tris.size(); ++i) {
    int t = tris[i];
    ok = rcRasterizeTriangle(&ctx, Ptr(geo.vertices[static_cast<size_t>(geo.indices[3 * t])]),
                             Ptr(geo.vertices[static_cast<size_t>(geo.indices[3 * t + 1])]),
                             Ptr(geo.vertices[static_cast<size_t>(geo.indices[3 * t + 2])]),
                             p.areas[static_cast<size_t>(t)], *solid, c.walkableClimb);
  }
  // Solids come after the triangles, because the walkable top faces must already be in the field
  // for the fill to merge with them.
  if (ok)
    for (int b : p.solidBuckets[static_cast<size_t>(tz * p.tilesX + tx)])
      FillSolid(geo.solids[static_cast<size_t>(b)], *solid, c.walkableClimb, ctx);
  if (ok) {
    // The order counts: the first filter can turn low obstacles walkable, and the next two then
    // take away ledges and places without headroom, including any among those.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);
    // Erosion pulls walkable cells back from walls and edges by the agent's radius, so that paths
    // can treat the agent as a point. Layers are split afterwards and therefore contain only
    // ground the agent's centre may stand on.
    ok = rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf) &&
         rcErodeWalkableArea(&ctx, c.walkableRadius, *chf) &&
         rcBuildHeightfieldLayers(&ctx, *chf, c.borderSize, c.walkableHeight, *lset);
  }
  PassThroughCompressor comp;
  WalkableMeshProcess process;
  process.maxPolys = maxPolys;
  // Surfaces above one another, such as a bridge and the road under it, come out as separate
  // layers, each stored with its index in tlayer.
  for (int i = 0; ok && i < lset->nlayers; ++i) {
    const rcHeightfieldLayer& layer = lset->layers[i];
    dtTileCacheLayerHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // Detour calls the second grid axis y; here it runs along world z.
    header.ty = tz;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    // The sizes fit in a byte because CheckSettings keeps the tile plus its borders within 255
    // cells.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
      ok = false;
      break;
    }
    out.layers.push_back(TakeDetourBuffer(data, size));
    // Built from the packed bytes just stored, so the finished tile comes from the same data the
    // live tile cache will later re-cut.
    ok = BuildDetourTile(out.layers.back(), s, comp, process, out);
  }
  // What was built before a failure stays in out, but a single failed tile makes BuildNavMeshData
  // refuse the whole build.
  out.failed = !ok;
  rcFreeHeightfieldLayerSet(lset);
  rcFreeCompactHeightfield(chf);
  rcFreeHeightField(solid);
}

}  // namespace

// Defined here, used by Navigation.cpp.
std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshGeometry& geo, const NavMeshSettings& s,
                                              const std::function<void(float)>& progress, std::string* error);

// Checks the input, plans the grid, builds the tiles on several threads and gathers them into one
// NavMeshData. On failure it returns null and, if error is given, puts the reason there. The call
// blocks until every tile is done.
std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshGeometry& geo, const NavMeshSettings& s,
                                              const std::function<void(float)>& progress, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<NavMeshData> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (std::string bad = CheckSettings(s); !bad.empty()) return fail("settings: " + bad);
  if (geo.empty()) return fail("no NavMeshSource geometry in the scene");
  for (const Vec3& v : geo.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fail("the geometry has a vertex that is not a finite number (a broken transform?)");
  bool anyWalkable = false;
  for (uint8_t w : geo.walkable) anyWalkable = anyWalkable || w;
  if (!anyWalkable) return fail("no walkable NavMeshSource in the scene");

  // kMaxTiles is 65536 / 4 = 16384. Checking here, before MakePlan, keeps its integer grid sizes
  // and buckets from being computed for a huge extent. The 1e15 cap keeps the number in the
  // message within range of long long.
  if (double tiles = TilesNeeded(geo, s); tiles > kMaxTiles)
    return fail("the area needs " + std::to_string(static_cast<long long>(std::min(tiles, 1e15))) +
                " tiles, too many; raise tileSize or cellSize, or keep the geometry within a smaller area");
  Plan plan = MakePlan(geo, s);
  const int tileCount = plan.tilesX * plan.tilesZ;
  // Tile and polygon indices share 22 bits, so more tiles leave fewer polygons for each. 100 grid
  // tiles need 400 slots, rounded up to 512, which is 9 bits; that leaves 13 bits, or 8192
  // polygons per tile. With few tiles the polygon share stops at 16 bits.
  int tileSlots = static_cast<int>(dtNextPow2(static_cast<unsigned int>(std::max(1, tileCount * 4))));
  int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned int>(tileSlots)));
  if (tileBits > 16)
    return fail("the area needs " + std::to_string(tileCount) + " tiles, too many; raise tileSize or cellSize");
  int maxPolys = 1 << std::min(22 - tileBits, 16);

  // Sized before any thread starts and not resized after, so each thread can write to its own
  // element without a lock.
  std::vector<TileResult> results(static_cast<size_t>(tileCount));
  std::atomic<int> next{0}, done{0};
  auto work = [&] {
    // The atomic increment hands each index to exactly one thread. Index i is column i % tilesX in
    // row i / tilesX, the same layout as the buckets.
    for (int i = next++; i < tileCount; i = next++) {
      BuildTile(geo, s, plan, i % plan.tilesX, i / plan.tilesX, maxPolys, results[static_cast<size_t>(i)]);
      ++done;
    }
  };
  // Zero or less means automatic: the hardware's thread count held between 1 and 4, which also
  // covers hardware_concurrency returning 0 when it does not know.
  int threads = s.buildThreads > 0 ? s.buildThreads
                                   : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  threads = std::clamp(threads, 1, std::max(1, tileCount));
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread is the first worker. The helpers use this function's
  // locals by reference, so they must be joined before it returns.
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  // The calling thread builds tiles too and is the only one reporting progress.
  float reported = 0.0f;
  auto report = [&](float value) {
    // Reports only values above the last one, so progress never runs backwards or repeats.
    if (progress && value > reported) {
      reported = value;
      progress(value);
    }
  };
  for (int i = next++; i < tileCount; i = next++) {
    BuildTile(geo, s, plan, i % plan.tilesX, i / plan.tilesX, maxPolys, results[static_cast<size_t>(i)]);
    ++done;
    report(0.95f * static_cast<float>(done.load()) / static_cast<float>(tileCount));
  }
  // After the joins all results are complete and visible to this thread. The last tiles may have
  // finished on a helper, which is why 0.95 is reported once more below.
  for (auto& h : helpers) h.join();
  report(0.95f);

  auto data = std::make_shared<NavMeshData>();
  data->settings = s;
  data->boundsMin = plan.bmin;
  data->boundsMax = plan.bmax;
  data->tilesX = plan.tilesX;
  data->tilesZ = plan.tilesZ;
  data->maxTiles = tileSlots;
  data->maxPolysPerTile = maxPolys;
  int failedTiles = 0;
  // Gathered in grid order, not in the order of completion, so the layout does not depend on how
  // the threads were scheduled.
  for (TileResult& r : results) {
    if (r.failed) ++failedTiles;
    for (Bytes& b : r.layers) data->layers.push_back(std::move(b));
    for (Bytes& b : r.tiles) data->tiles.push_back(std::move(b));
    data->polygonCount += r.polygons;
  }
  // The limit is on the total: one tile may hold more than 4 layers as long as others leave slots
  // unused.
  if (static_cast<int>(data->layers.size()) > tileSlots)
    return fail("the geometry stacks more than 4 floors per tile; raise tileSize");
  if (failedTiles > 0)
    return fail(std::to_string(failedTiles) + " tiles failed to build (too many polygons per tile: lower tileSize)");
  if (data->tiles.empty()) return fail("the walkable sources leave no area an agent fits on");
  report(1.0f);
  return data;
}

// Makes a live tile cache and mesh from the stored bytes, copying them so that the shared data
// stays unchanged. Returns null, with the reason in error if given, when Detour refuses any part.
std::unique_ptr<NavRuntime> MakeRuntime(const NavMeshData& data, std::string* error) {
  auto fail = [&](const char* message) -> std::unique_ptr<NavRuntime> {
    if (error) *error = message;
    return nullptr;
  };
  const NavMeshSettings& s = data.settings;
  auto rt = std::make_unique<NavRuntime>();
  rt->meshProcess.maxPolys = data.maxPolysPerTile;

  dtTileCacheParams tc;
  std::memset(&tc, 0, sizeof(tc));
  dtVcopy(tc.orig, Ptr(data.boundsMin));
  tc.cs = s.cellSize;
  tc.ch = s.cellHeight;
  tc.width = s.tileSize;
  tc.height = s.tileSize;
  tc.walkableHeight = s.agentHeight;
  tc.walkableRadius = s.agentRadius;
  tc.walkableClimb = s.agentMaxClimb;
  tc.maxSimplificationError = s.edgeMaxError;
  tc.maxTiles = data.maxTiles;
  tc.maxObstacles = s.maxObstacles;
  rt->tileCache.reset(dtAllocTileCache());
  // The tile cache keeps pointers to the allocator, compressor and mesh process, so they are
  // members of the same runtime object and have to outlive it.
  if (!rt->tileCache || dtStatusFailed(rt->tileCache->init(&tc, &rt->alloc, &rt->compressor, &rt->meshProcess)))
    return fail("the tile cache refused its parameters");

  dtNavMeshParams np;
  std::memset(&np, 0, sizeof(np));
  // Both origins are the build's bmin and the tile width matches tileWorld, so the stored tile
  // coordinates fall on the same places.
  dtVcopy(np.orig, Ptr(data.boundsMin));
  np.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
  np.tileHeight = np.tileWidth;
  np.maxTiles = data.maxTiles;
  np.maxPolys = data.maxPolysPerTile;
  rt->mesh.reset(dtAllocNavMesh());
  if (!rt->mesh || dtStatusFailed(rt->mesh->init(&np))) return fail("the navigation mesh refused its parameters");

  for (const Bytes& b : data.layers) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(b.size(), DT_ALLOC_PERM));
    std::memcpy(copy, b.data(), b.size());
    // With the free-data flag the cache owns the copy once it is accepted. A refused copy still
    // belongs to this function and is freed here.
    if (dtStatusFailed(
            rt->tileCache->addTile(copy, static_cast<int>(b.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(copy);
      return fail("a tile layer was refused");
    }
  }
  // Adding layers to the cache does not create mesh tiles, so the finished ones are added
  // separately, with the same ownership rule. This saves rebuilding them on load.
  for (const Bytes& b : data.tiles) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(b.size(), DT_ALLOC_PERM));
    std::memcpy(copy, b.data(), b.size());
    if (dtStatusFailed(rt->mesh->addTile(copy, static_cast<int>(b.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      return fail("a mesh tile was refused");
    }
  }
  rt->filter.setIncludeFlags(kWalkableFlag);
  rt->filter.setExcludeFlags(0);
  return rt;
}

}  // namespace rb
