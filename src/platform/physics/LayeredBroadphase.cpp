/*
 * Finds candidate pairs for Bullet by walking a few small trees instead of one big one. Creating a
 * proxy inserts its leaf and searches at once; a later move searches again when the box leaves its
 * leaf, and calculateOverlappingPairs drops pairs whose leaves have parted. The filled_ masks must
 * match the trees, since the walks use them to skip empty ones. Queries share the member node
 * stacks, so a callback must not start another query here.
 */
#include "platform/physics/LayeredBroadphase.h"

#include <bit>

namespace rb::physics_detail {

namespace {

// How far a leaf's volume reaches past its object's bounds, as in Bullet's
// tree broadphase: an object moving less than this keeps its leaf and looks
// for no new pairs.
constexpr btScalar kLeafMargin = 0.05f;

struct PairFinder : btDbvt::ICollide {
  btOverlappingPairCache* pairs;
  btBroadphaseProxy* proxy;
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    // The proxy meets its own leaf when its layer meets itself. A pair already cached is not added
    // twice.
    if (other != proxy) pairs->addOverlappingPair(proxy, other);
  }
};

struct RayTester : btDbvt::ICollide {
  btBroadphaseRayCallback* callback;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct BoxTester : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

// Calls fn(layer) for each set bit, lowest first.
template <class Fn>
void ForEachLayer(uint32_t mask, Fn&& fn) {
  while (mask) {
    int layer = std::countr_zero(mask);
    fn(layer);
    mask &= mask - 1;
  }
}

}  // namespace

LayeredBroadphase::LayeredBroadphase(LayerOf layerOf, Meets meets, int fixedGroup)
    : layerOf_(layerOf), meets_(meets), fixedGroup_(fixedGroup) {}

LayeredBroadphase::~LayeredBroadphase() = default;

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
  if (spare_.empty()) spare_.push_back(std::make_unique<Proxy>());
  // The raw pointer has no owner while the proxy is in use; destroyProxy puts it back under
  // spare_.
  Proxy* p = spare_.back().release();
  spare_.pop_back();
  p->m_clientObject = userPtr;
  p->m_collisionFilterGroup = collisionFilterGroup;
  p->m_collisionFilterMask = collisionFilterMask;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  // The pair cache orders and hashes pairs by this id, so a reused proxy gets a fresh one too.
  p->m_uniqueId = ++nextId_;
  // Read once: a layer change shows only after the proxy is made again. The mask keeps the tree
  // index in range, so 33 would land on 1.
  p->layer = layerOf_(*static_cast<btCollisionObject*>(userPtr)) & (kLayers - 1);
  p->kind = (collisionFilterGroup & fixedGroup_) ? kFixed : kMoving;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  p->leaf = Tree(p->layer, p->kind).insert(volume, p);
  filled_[p->kind] |= 1u << p->layer;
  FindPairs(*p);
  return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  btDbvt& tree = Tree(p->layer, p->kind);
  tree.remove(p->leaf);
  if (!tree.m_root) filled_[p->kind] &= ~(1u << p->layer);
  p->leaf = nullptr;
  // Cached pairs point at the proxy and calculateOverlappingPairs reads its leaf, so they must go
  // before the proxy is kept for reuse.
  pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
  spare_.emplace_back(p);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
  auto* p = static_cast<Proxy*>(proxy);
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // update returns false while the new box fits the leaf. A box over 0 to 1 that moves to 0.01 to
  // 1.01 gets a leaf from -0.04 to 1.06, and no search follows until it crosses that.
  if (Tree(p->layer, p->kind).update(p->leaf, volume, kLeafMargin)) FindPairs(*p);
}

void LayeredBroadphase::FindPairs(Proxy& p) {
  PairFinder finder;
  finder.pairs = &pairs_;
  finder.proxy = &p;
  // The search runs from whichever side was created or moved, so meets_ has to be symmetric, or
  // pairs would depend on who moved.
  const uint32_t meets = meets_(p.layer);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (p.kind == kFixed && kind == kFixed) continue;  // fixed colliders never pair
    ForEachLayer(meets & filled_[kind], [&](int layer) {
      btDbvt& tree = Tree(layer, static_cast<Kind>(kind));
      // Uses the leaf's volume, not the tight box: movement inside the margin starts no search, so
      // a near pair has to be caught now.
      tree.collideTVNoStackAlloc(tree.m_root, p.leaf->volume, stack_, finder);
    });
  }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayTester tester;
  tester.callback = &rayCallback;
  const uint32_t walked[kKinds] = {filled_[kFixed] & rayFixedLayers_, rayMoving_ ? filled_[kMoving] : 0u};
  for (int kind = 0; kind < kKinds; ++kind)
    ForEachLayer(walked[kind], [&](int layer) {
      btDbvt& tree = Tree(layer, static_cast<Kind>(kind));
      // The callback must arrive with its inverse direction, signs and lambda_max filled in. Trees
      // are walked by kind and layer, so hits do not come by distance.
      tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
    });
}

// Tests the leaves, so the callback may get objects whose own bounds stop just short of the box.
// The ray limit has no effect here.
void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
  BoxTester tester;
  tester.callback = &callback;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int kind = 0; kind < kKinds; ++kind)
    ForEachLayer(filled_[kind], [&](int layer) {
      btDbvt& tree = Tree(layer, static_cast<Kind>(kind));
      tree.collideTVNoStackAlloc(tree.m_root, volume, stack_, tester);
    });
}

void LayeredBroadphase::MovingTest(const btVector3& aabbMin, const btVector3& aabbMax, uint32_t layers,
                                   btBroadphaseAabbCallback& callback) {
  BoxTester tester;
  tester.callback = &callback;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  ForEachLayer(layers & filled_[kMoving], [&](int layer) {
    btDbvt& tree = Tree(layer, kMoving);
    tree.collideTVNoStackAlloc(tree.m_root, volume, stack_, tester);
  });
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Keep the trees balanced as their leaves move, a little every step.
  for (int kind = 0; kind < kKinds; ++kind)
    ForEachLayer(filled_[kind], [&](int layer) {
      btDbvt& tree = Tree(layer, static_cast<Kind>(kind));
      // Each pass reinserts a leaf: a fixed tree of 250 leaves gets 3 passes, a moving tree 1.
      tree.optimizeIncremental(kind == kFixed ? 1 + tree.m_leaves / 100 : 1);
    });
  // Pairs whose leaves no longer touch go. Backwards: a removal moves the
  // last pair, already looked at, into the hole.
  btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
  for (int i = all.size() - 1; i >= 0; --i) {
    auto* a = static_cast<Proxy*>(all[i].m_pProxy0);
    auto* b = static_cast<Proxy*>(all[i].m_pProxy1);
    // Compared by leaf, the same volumes FindPairs searches with, so both agree on what touches.
    if (!Intersect(a->leaf->volume, b->leaf->volume)) pairs_.removeOverlappingPair(a, b, dispatcher);
  }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  // The first tree replaces the placeholder; merging with it would stretch bounds of 10 to 12 down
  // to 0. With no trees both corners stay at the origin.
  bool any = false;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    if (any)
      Merge(bounds, tree.m_root->volume, bounds);
    else
      bounds = tree.m_root->volume;
    any = true;
  }
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace rb::physics_detail
