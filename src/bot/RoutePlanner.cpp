/*
 * Turns a start and a goal into a list of corner points, steering them off walls, water and the
 * edge of the play area. Capture comes first: it stores the mesh pointer and the rectangles that
 * the const queries read, and where the scene has no mesh or no play area the matching test simply
 * passes. Plan takes the mesh's path, or a straight line, then pushes its corners out and last
 * inserts detours, because the detours must test the legs where the pushing has left them.
 */
#include "bot/RoutePlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "missions/OutOfPlay.h"
#include "missions/WaterCollider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace rb {

namespace {

// The ground footprint of a box collider (boxes of the city stand upright).
bool FootprintOf(GameObject& object, GroundRect& rect) {
  auto* box = object.GetComponent<BoxCollider>();
  if (!box) return false;
  Vec3 scale = object.transform().lossyScale();
  Vec3 half = box->size() * scale * 0.5f;
  Vec3 centre = object.transform().TransformPoint(box->center());
  // The absolute values keep min below max when an object is mirrored by a negative scale.
  rect = {centre.x - std::abs(half.x), centre.z - std::abs(half.z), centre.x + std::abs(half.x),
          centre.z + std::abs(half.z)};
  return true;
}

float GroundLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float RouteLength(const std::vector<Vec3>& points) {
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += GroundLength(points[i] - points[i - 1]);
  return total;
}

}  // namespace

static Vec3 FlatOf(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Finds the nearest segment with heights ignored, then walks on from there leg by leg. For the
// route (0,0,0), (10,0,0), (10,0,10) with p = (4,0,3) and ahead = 8, it starts at (4,0,0), uses 6
// units to the corner and ends 2 further, at (10,0,2).
Vec3 PointAlongRoute(const std::vector<Vec3>& route, const Vec3& p, float ahead) {
  if (route.size() < 2) return route.empty() ? p : route.back();
  size_t bestSegment = 0;
  float bestT = 0.0f, bestDistance = 1e30f;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    Vec3 a = FlatOf(route[i]), b = FlatOf(route[i + 1]), q = FlatOf(p);
    Vec3 ab = b - a;
    float len2 = LengthSquared(ab);
    float t = len2 > 1e-6f ? Clamp01(Dot(q - a, ab) / len2) : 0.0f;
    float d = Distance(a + ab * t, q);
    // A later segment must be closer by more than 0.01, so at a shared corner the earlier one wins
    // and rounding cannot flip the choice.
    if (d < bestDistance - 0.01f) bestDistance = d, bestSegment = i, bestT = t;
  }
  Vec3 at = Lerp(route[bestSegment], route[bestSegment + 1], bestT);
  float left = ahead;
  for (size_t i = bestSegment; i + 1 < route.size(); ++i) {
    Vec3 next = route[i + 1];
    float leg = Length(FlatOf(next - at));
    if (leg >= left) return at + (next - at) * (left / std::max(leg, 1e-4f));
    left -= leg;
    at = next;
  }
  return route.back();
}

bool SegmentCrosses(const Vec3& a, const Vec3& b, const GroundRect& rect) {
  // Slab test on x and z.
  float t0 = 0.0f, t1 = 1.0f;
  const float from[2] = {a.x, a.z};
  const float delta[2] = {b.x - a.x, b.z - a.z};
  const float lo[2] = {rect.minX, rect.minZ};
  const float hi[2] = {rect.maxX, rect.maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(delta[axis]) < 1e-6f) {
      if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
      continue;
    }
    float ta = (lo[axis] - from[axis]) / delta[axis];
    float tb = (hi[axis] - from[axis]) / delta[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // The parts of the segment inside each slab must overlap by more than a point, so merely
    // touching an edge or a corner is no crossing.
    if (t0 >= t1) return false;
  }
  return true;
}

void RoutePlanner::Capture(Scene& scene) {
  nav_ = scene.FindSystem<NavigationWorld>();
  // A system without a mesh counts as none, so the other methods need to test only this pointer.
  if (nav_ && !nav_->hasNavMesh()) nav_ = nullptr;
  water_.clear();
  for (WaterCollider* w : scene.FindObjectsOfType<WaterCollider>()) {
    GroundRect rect;
    if (FootprintOf(w->gameObject(), rect)) water_.push_back(rect);
  }
  hasPlayArea_ = false;
  if (auto* area = scene.FindObjectOfType<OutOfPlay>()) {
    hasPlayArea_ = FootprintOf(area->gameObject(), playArea_);
    if (auto* box = area->GetComponent<BoxCollider>()) {
      Vec3 min, max;
      box->GetWorldBounds(min, max);
      ceiling_ = max.y;
    }
  }
}

bool RoutePlanner::InsidePlayArea(const Vec3& p, float margin) const {
  if (!hasPlayArea_) return true;
  return p.x > playArea_.minX + margin && p.x < playArea_.maxX - margin && p.z > playArea_.minZ + margin &&
         p.z < playArea_.maxZ - margin;
}

bool RoutePlanner::Unsafe(const Vec3& p, float margin) const {
  if (!InsidePlayArea(p, margin)) return true;
  return std::any_of(water_.begin(), water_.end(), [&](const GroundRect& w) { return w.Contains(p, margin); });
}

bool RoutePlanner::OnGround(const Vec3& p) const {
  if (!nav_) return true;
  Vec3 hit;
  // The sample may lie up to 1.5 units off in height as well; the second test limits the sideways
  // part to less than 1.
  return nav_->SamplePosition(p, 1.5f, hit) && Length(Vec3(hit.x - p.x, 0.0f, hit.z - p.z)) < 1.0f;
}

Vec3 RoutePlanner::NearestGround(const Vec3& p) const {
  Vec3 hit;
  Vec3 below(p.x, 0.0f, p.z);
  if (nav_ && nav_->SamplePosition(below, 60.0f, hit)) {
    // Away from water and the edge as well.
    return Unsafe(hit, 6.0f) ? SafePoint(hit, 8.0f) : hit;
  }
  return below;
}

Vec3 RoutePlanner::SafePoint(const Vec3& p, float margin) const {
  Vec3 out = p;
  // Leaving one rectangle can lead into another or past the edge, so the whole correction is
  // repeated.
  for (int pass = 0; pass < 3; ++pass) {
    if (hasPlayArea_) {
      out.x = Clamp(out.x, playArea_.minX + margin, playArea_.maxX - margin);
      out.z = Clamp(out.z, playArea_.minZ + margin, playArea_.maxZ - margin);
    }
    for (const GroundRect& w : water_) {
      if (!w.Contains(out, margin)) continue;
      // Out through the nearest side that stays inside the play area.
      const std::array<Vec3, 4> exits = {Vec3(w.minX - margin, out.y, out.z), Vec3(w.maxX + margin, out.y, out.z),
                                         Vec3(out.x, out.y, w.minZ - margin), Vec3(out.x, out.y, w.maxZ + margin)};
      float best = 1e30f;
      Vec3 chosen = out;
      for (const Vec3& e : exits) {
        // The penalty outweighs any real distance, so an exit outside the play area is taken only
        // when all four are outside. With water at x 0..10, z 0..40, margin 5 and a point at (8,
        // 20), the exits cost 13, 7, 25 and 25, and x = 15 is chosen.
        float d = GroundLength(e - out) + (InsidePlayArea(e, margin) ? 0.0f : 1e6f);
        if (d < best) best = d, chosen = e;
      }
      out = chosen;
    }
  }
  return out;
}

std::vector<Vec3> RoutePlanner::Plan(const Vec3& from, const Vec3& to) const {
  std::vector<Vec3> route;
  // Ends off the mesh (a flyer's hover, the bus mid-jump) are taken down to it.
  auto onMesh = [&](const Vec3& p) {
    Vec3 hit;
    return nav_ && nav_->SamplePosition(p, kSnapDistance, hit) ? hit : p;
  };
  // Without a usable path the route falls back to the straight line, which still goes through both
  // steps below.
  if (!nav_ || !nav_->CalculatePath(onMesh(from), onMesh(to), route) || route.size() < 2) route = {from, to};
  // The path began at the snapped point; the route has to begin where the caller stands.
  route.front() = from;
  // A path that only gets close still leads there; the last leg goes straight on.
  if (GroundLength(route.back() - to) > 1.0f) route.push_back(to);
  PushCornersOut(route);
  DetourWater(route);
  return route;
}

void RoutePlanner::PushCornersOut(std::vector<Vec3>& route) const {
  if (route.size() < 3) return;
  // The mesh rounds a block's corner with a few corners close together: as
  // one turn they are pushed out together.
  std::vector<Vec3> original = {route.front()};
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    // The size test keeps the start point from being merged. Later corners are compared with the
    // running midpoint, not with the last raw corner.
    if (original.size() > 1 && GroundLength(route[i] - original.back()) < kMergeDistance)
      original.back() = (original.back() + route[i]) * 0.5f;
    else
      original.push_back(route[i]);
  }
  original.push_back(route.back());
  route = original;
  // Directions come from the unmoved copy, so pushing one corner does not bend the turn computed
  // for the next.
  for (size_t i = 1; i + 1 < original.size(); ++i) {
    Vec3 in = original[i] - original[i - 1], out = original[i + 1] - original[i];
    in.y = out.y = 0.0f;
    float li = GroundLength(in), lo = GroundLength(out);
    if (li < 1e-3f || lo < 1e-3f) continue;
    in /= li;
    out /= lo;
    // Driving along +x and turning to +z gives (1,0) - (0,1) = (1,-1), which points to the outer
    // side of the bend.
    Vec3 away = in - out;  // away from the inside of the turn
    float len = GroundLength(away);
    if (len < 0.05f) continue;  // nearly straight on
    away /= len;
    // Not further than half of either leg, and not into a wall.
    float push = std::min({kCornerClearance, li * 0.5f, lo * 0.5f});
    Vec3 origin = original[i] + Vec3(0.0f, 1.5f, 0.0f);
    RaycastHit hit;
    // The ray reaches 2 units past the push to keep that gap to a wall: a hit at 7 cuts a push of
    // 8 to 5. Hits on rigid bodies do not count, since such things can move away.
    if (Physics::Raycast(origin, away, push + 2.0f, Physics::kDefaultRaycastLayers, hit) && !hit.rigidbody())
      push = std::max(0.0f, std::min(push, hit.distance - 2.0f));
    route[i] = original[i] + away * push;
    // Not towards the water or the edge of the map either.
    if (Unsafe(route[i], kWaterMargin) && !Unsafe(original[i], kWaterMargin)) route[i] = original[i];
  }
  // A corner near a wall (a path grazing a block) moves away from it.
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    // The second pass measures again from the moved corner.
    for (int pass = 0; pass < 2; ++pass) {
      Vec3 shove(0.0f);
      for (int k = 0; k < 8; ++k) {
        float angle = static_cast<float>(k) * kPi * 0.25f;
        Vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
        RaycastHit hit;
        if (Physics::Raycast(route[i] + Vec3(0.0f, 1.5f, 0.0f), dir, kWallClearance, Physics::kDefaultRaycastLayers,
                             hit) &&
            !hit.rigidbody())
          shove -= dir * (kWallClearance - hit.distance);
      }
      Vec3 moved = route[i] + shove * 0.5f;
      // A move into the unsafe zone is refused unless the corner was already in it.
      if (!Unsafe(moved, kWaterMargin) || Unsafe(route[i], kWaterMargin)) route[i] = moved;
    }
  }
}

void RoutePlanner::DetourWater(std::vector<Vec3>& route) const {
  for (const GroundRect& water : water_) {
    GroundRect keepOut = water.Grown(kWaterMargin);
    // The detour corners lie 2 units outside the zone tested, so a leg between two neighbouring
    // ones does not count as crossing it.
    GroundRect corners = water.Grown(kWaterMargin + 2.0f);
    const std::array<Vec3, 4> around = {Vec3(corners.minX, 0, corners.minZ), Vec3(corners.maxX, 0, corners.minZ),
                                        Vec3(corners.maxX, 0, corners.maxZ), Vec3(corners.minX, 0, corners.maxZ)};
    for (size_t i = 0; i + 1 < route.size() && route.size() < 64; ++i) {
      // Copies, because the insert below can reallocate the route.
      const Vec3 a = route[i], b = route[i + 1];
      // With an end inside the zone every way round would cross it too, so the leg stays as it is.
      if (!SegmentCrosses(a, b, keepOut) || keepOut.Contains(a) || keepOut.Contains(b)) continue;
      // Around by one corner, or by two neighbouring ones: the shortest way
      // that stays dry and inside the play area.
      std::vector<Vec3> best;
      float bestLength = 1e30f;
      auto consider = [&](std::vector<Vec3> via) {
        std::vector<Vec3> legs = {a};
        for (Vec3& v : via) {
          v.y = a.y;
          if (!InsidePlayArea(v, 1.0f)) return;
          legs.push_back(v);
        }
        legs.push_back(b);
        for (size_t k = 0; k + 1 < legs.size(); ++k)
          if (SegmentCrosses(legs[k], legs[k + 1], keepOut)) return;
        float length = RouteLength(legs);
        if (length < bestLength) bestLength = length, best = via;
      };
      // A leg from (-20, 3) to (40, 3) past water at x 0..20, z 0..10 crosses the zone by any
      // single corner. The pair at z = -7 measures about 67 and the pair at z = 17 about 72, so
      // the first is inserted.
      for (int c = 0; c < 4; ++c) {
        consider({around[c]});
        consider({around[c], around[(c + 1) % 4]});
        consider({around[(c + 1) % 4], around[c]});
      }
      if (best.empty()) continue;  // no dry way round: the reactive guard has to cope
      route.insert(route.begin() + static_cast<long>(i) + 1, best.begin(), best.end());
      // With the loop's own increment this continues at b, past the new legs, which have already
      // been tested.
      i += best.size();
    }
  }
}

}  // namespace rb
