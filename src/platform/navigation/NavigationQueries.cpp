// The navigation world's questions about its mesh: nearest points, paths, and
// the debug picture of mesh, paths and obstacles.

#include <cmath>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavRuntime.h"
#include "platform/navigation/NavigationWorld.h"

namespace rb {

namespace {
// Segments are stored flat, two points each, so point 2n starts segment n.
void AddSegment(std::vector<Vec3>& out, const Vec3& a, const Vec3& b) {
  out.push_back(a);
  out.push_back(b);
}
}  // namespace

// Returns false without touching hit when there is no mesh or nothing is near enough. The negated
// comparison also rejects a NaN distance.
bool NavigationWorld::SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const {
  if (!rt_ || !(maxDistance > 0.0f)) return false;
  Vec3 snapped;
  if (!Snap(point, Vec3(maxDistance), snapped, nullptr)) return false;
  // The snap takes its reach per axis, so a box corner lies beyond the radius: with maxDistance 2,
  // an offset of (1.5, 0, 1.5) is about 2.12 away and is refused.
  if (Distance(snapped, point) > maxDistance) return false;
  hit = snapped;
  return true;
}

// Both ends are snapped to the mesh, a chain of polygons is found between them, and the chain is
// pulled tight into corner points. True does not mean the goal was reached: a blocked goal yields
// a path to the closest polygon found. On failure corners is left empty.
bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  corners.clear();
  if (!rt_) return false;
  Vec3 a, b;
  unsigned int ra = 0, rb = 0;
  if (!Snap(from, Vec3(kJoinReach, kJoinReachUp, kJoinReach), a, &ra)) return false;
  if (!Snap(to, Vec3(kDestinationReach, kDestinationReachUp, kDestinationReach), b, &rb)) return false;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  if (dtStatusFailed(rt_->query->findPath(ra, rb, Ptr(a), Ptr(b), &rt_->filter, path, &n, kMaxPathPolys)) || n == 0)
    return false;
  Vec3 end = b;
  // On a partial path the goal is not on the last polygon, so the end is moved to that polygon's
  // point nearest the goal.
  if (path[n - 1] != rb) {
    float closest[3];
    rt_->query->closestPointOnPoly(path[n - 1], Ptr(b), closest, nullptr);
    end = ToVec3(closest);
  }
  float pts[kMaxPathPolys * 3];
  int count = 0;
  if (dtStatusFailed(
          rt_->query->findStraightPath(Ptr(a), Ptr(end), path, n, pts, nullptr, nullptr, &count, kMaxPathPolys)))
    return false;
  // The first corner is the snapped start itself, followed by the turns and the end.
  for (int i = 0; i < count; ++i) corners.push_back(ToVec3(&pts[3 * i]));
  return !corners.empty();
}

void NavigationWorld::DebugLines(NavDebugLines& out) const {
  out.Clear();
  if (!rt_) return;
  const dtNavMesh& mesh = *rt_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Tile slots without a header hold no tile.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections have no surface to draw.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle takes four bytes: three corner indices and one of edge flags.
        const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners and the rest count into the
          // extra detail vertices. In a four-cornered polygon, 3 is its last corner and 5 is
          // detail vertex vertBase + 1.
          v[k] = tri[k] < poly.vertCount ? ToVec3(&tile->verts[poly.verts[tri[k]] * 3])
                                         : ToVec3(&tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3]);
        }
        for (int k = 0; k < 3; ++k) AddSegment(out.meshTriangles, v[k], v[(k + 1) % 3]);
      }
      for (int e = 0; e < poly.vertCount; ++e) {
        bool boundary = poly.neis[e] == 0;
        // An edge on a tile border has no neighbour index of its own. It counts as boundary unless
        // one of the polygon's links crosses it into the next tile.
        if (poly.neis[e] & DT_EXT_LINK) {
          boundary = true;
          for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
            if (tile->links[l].edge == e) boundary = false;
        }
        if (!boundary) continue;
        AddSegment(out.meshBoundaries, ToVec3(&tile->verts[poly.verts[e] * 3]),
                   ToVec3(&tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3]));
      }
    }
  }
  for (const NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = rt_->crowd->getAgent(a->crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || a->arrived_) continue;
    Vec3 prev = ToVec3(ag->npos);
    if (Distance(prev, a->destination_) < 0.25f) continue;  // there already
    std::vector<Vec3> corners;
    // The route is planned afresh from the agent's current position, so it may differ from the one
    // the crowd is following.
    if (CalculatePath(prev, a->destination_, corners)) {
      for (const Vec3& c : corners) {
        AddSegment(out.agentPaths, prev, c);
        prev = c;
      }
    }
  }
  auto ring = [&](const Vec3& c, float radius) {
    constexpr int kSides = 16;
    for (int k = 0; k < kSides; ++k) {
      // The multiplication comes before the division, so the sum stays in floating point; k /
      // kSides alone would be 0 for every side. Each side spans 22.5 degrees.
      float a0 = 2.0f * kPi * k / kSides, a1 = 2.0f * kPi * (k + 1) / kSides;
      AddSegment(out.obstacles, c + Vec3(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius),
                 c + Vec3(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius));
    }
  };
  for (const NavMeshObstacle* o : obstacles_) {
    if (o->proxy_ >= 0) {
      // Moving: drawn as the circle the crowd steers around.
      const dtCrowdAgent* ag = rt_->crowd->getAgent(o->proxy_);
      ring(ToVec3(ag->npos), ag->params.radius);
      continue;
    }
    if (!o->ref_) continue;
    const dtTileCacheObstacle* ob = rt_->tileCache->getObstacleByRef(o->ref_);
    // The tile cache returns null for a reference whose obstacle is gone.
    if (!ob) continue;
    if (ob->type == DT_OBSTACLE_CYLINDER) {
      ring(ToVec3(ob->cylinder.pos), ob->cylinder.radius);
    } else if (ob->type == DT_OBSTACLE_ORIENTED_BOX) {
      const auto& b = ob->orientedBox;
      // rotAux holds -sin/2 and cos/2 of the heading.
      float co = b.rotAux[1] * 2.0f, si = -b.rotAux[0] * 2.0f;
      Vec3 c = ToVec3(b.center);
      // ax and az are the box's half sides turned by its heading. At 90 degrees with half extents
      // 2 and 1 in X and Z, ax is (0, 0, -2) and az is (1, 0, 0). The outline lies at the height
      // of the box's centre.
      Vec3 ax(co * b.halfExtents[0], 0.0f, -si * b.halfExtents[0]);
      Vec3 az(si * b.halfExtents[2], 0.0f, co * b.halfExtents[2]);
      Vec3 q[4] = {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
      for (int k = 0; k < 4; ++k) AddSegment(out.obstacles, q[k], q[(k + 1) % 4]);
    } else {
      const auto& b = ob->box;
      // The corners go round the base of the box, so joining each to the next draws the outline
      // without diagonals.
      Vec3 q[4] = {{b.bmin[0], b.bmin[1], b.bmin[2]},
                   {b.bmax[0], b.bmin[1], b.bmin[2]},
                   {b.bmax[0], b.bmin[1], b.bmax[2]},
                   {b.bmin[0], b.bmin[1], b.bmax[2]}};
      for (int k = 0; k < 4; ++k) AddSegment(out.obstacles, q[k], q[(k + 1) % 4]);
    }
  }
}

}  // namespace rb
