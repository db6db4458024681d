// Ray casts and overlap tests. Queries see solid colliders only; trigger
// volumes are never returned.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

using physics_detail::Entry;
using physics_detail::EntryOf;

namespace {

// Longest ray Bullet is asked to trace; "infinite" rays are cut here.
constexpr float kMaxRayLength = 1.0e5f;

// Layers outside 0 to 31 never match, which also keeps the shift defined. The mask is shifted as
// unsigned, so a mask of -1 matches every valid layer. For example, layer 3 with mask 8 gives 8 >>
// 3 = 1, a match.
bool InMask(const Collider* c, int layerMask) {
  int layer = c->gameObject().layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  int mask;
  bool all;
  const Rigidbody* ignoreBody = nullptr;
  std::vector<RaycastHit> hits;  // every hit, for RaycastAll
  RaycastHit closest;            // the nearest, otherwise (hasHit() says whether)
  RayCallback(const btVector3& f, const btVector3& t, int m, bool a) : from(f), to(t), mask(m), all(a) {}

  // Replaces Bullet's own group and mask test. The layer mask is not tested here because the
  // colliders of one body may be on different layers; addSingleResult tests it once the child is
  // known.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Entry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return e && !e->trigger && (!ignoreBody || e->rigidbody != ignoreBody);
  }
  // The returned fraction tells Bullet how far along the ray later hits still matter. A masked-out
  // hit returns the old fraction, so a collider behind it can still be found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Entry* e = EntryOf(r.m_collisionObject);
    // For a compound, Bullet passes the child index in m_triangleIndex. For a plain mesh the same
    // field is a real triangle number, so it is read only for compounds; -1 makes ColliderAt fall
    // back to the sole or first collider.
    int child = e->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = e->ColliderAt(child);
    if (!c || !InMask(c, mask)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = Normalized(FromBt(n));
    hit.distance = (to - from).length() * r.m_hitFraction;
    hit.collider = c;
    // Leaving the fraction alone keeps the ray at full length, so farther hits are reported too.
    if (all) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    closest = hit;
    return r.m_hitFraction;
  }
};

}  // namespace

// The direction is normalized, so maxDistance is in world units whatever its length. The negated
// comparison rejects a NaN distance as well as zero and negative ones. On a miss, hit is left as
// it was.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
  Vec3 dir = Normalized(direction);
  if (dir == Vec3(0.0f) || !(maxDistance > 0.0f)) return false;
  Flush();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, kMaxRayLength));
  RayCallback cb(from, to, layerMask, false);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit = cb.closest;
  return true;
}

// Unlike Raycast, this does not Flush, so colliders still pending are not seen. ignoreBody also
// hides standalone colliders that follow that body, since their entries name it too. Segments
// shorter than about 1e-6 count as a miss.
bool PhysicsWorld::CastRay(const Vec3& from, const Vec3& to, int layerMask, const Rigidbody* ignoreBody,
                           RaycastHit& hit) {
  btVector3 f = ToBt(from), t = ToBt(to);
  if ((t - f).length2() < 1e-12f) return false;
  RayCallback cb(f, t, layerMask, false);
  cb.ignoreBody = ignoreBody;
  impl_->world.rayTest(f, t, cb);
  if (!cb.hasHit()) return false;
  hit = cb.closest;
  return true;
}

bool PhysicsWorld::LinecastFixed(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit) {
  btVector3 f = ToBt(from), t = ToBt(to);
  if ((t - f).length2() < 1e-12f) return false;
  Flush();
  RayCallback cb(f, t, layerMask, false);
  // The limit is state of the shared broadphase, so it must be lifted right after the ray test and
  // before any return; otherwise later rays would be limited as well.
  impl_->broadphase.LimitRaysToFixed(static_cast<uint32_t>(layerMask));
  impl_->world.rayTest(f, t, cb);
  impl_->broadphase.LiftRayLimit();
  if (!cb.hasHit()) return false;
  hit = cb.closest;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask) {
  Vec3 dir = Normalized(direction);
  if (dir == Vec3(0.0f) || !(maxDistance > 0.0f)) return {};
  Flush();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, kMaxRayLength));
  RayCallback cb(from, to, layerMask, true);
  impl_->world.rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, not by distance. The stable sort keeps
  // hits at equal distance in the order they were reported.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  if (!(radius >= 0.0f)) return {};
  Flush();
  // A radius of zero is allowed and becomes a sphere of 0.0001, which acts as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(center, kIdentity));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      Entry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return e && !e->trigger;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet also reports near contacts with a gap still between the shapes; only touching or
      // penetrating ones count as overlap.
      if (cp.getDistance() > 0.0f) return 0;
      // Bullet may pass the pair in either order, so the probe's side has to be found before the
      // other side's child index is read.
      bool zeroIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* other = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      int index = zeroIsProbe ? index1 : index0;
      Entry* e = EntryOf(other);
      if (!e) return 0;
      Collider* c = e->ColliderAt(e->compound ? index : -1);
      // One collider can give several contact points, hence the search for duplicates.
      if (c && InMask(c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.mask = layerMask;
  impl_->world.contactTest(&probe, cb);
  // Sorting by serial makes the result follow the order in which colliders joined, not Bullet's
  // internal order.
  std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  return cb.found;
}

}  // namespace rb
