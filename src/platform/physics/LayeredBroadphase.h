#pragma once
// Private to the physics library: a broadphase that keeps one bounding-volume
// tree per layer and kind (fixed colliders, and everything that moves with a
// body), and looks for new pairs only in the trees of the layers that meet.
//
// Bullet's own broadphase holds everything in one tree, so a 50-metre attack
// zone that moves finds every enemy, zone and building round it before the
// layer matrix turns the pairs down: a crowd cost pairs with the square of its
// size. Here a zone only ever looks at the layers it meets (the player's), and
// fixed colliders never look at each other.
//
// Pairs are made and kept as Bullet's tree broadphase makes them: once the
// enlarged bounds of two objects touch, until they no longer do.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rb::physics_detail {

class LayeredBroadphase : public btBroadphaseInterface {
 public:
  // layerOf(userPointer): the layer of a collision object; meets(layer): the
  // mask of the layers it may pair with; fixedGroup: the filter group of
  // fixed colliders (they never pair with each other).
  using LayerOf = int (*)(const btCollisionObject&);
  using Meets = uint32_t (*)(int layer);
  LayeredBroadphase(LayerOf layerOf, Meets meets, int fixedGroup);
  ~LayeredBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  // Until lifted, rays walk only the fixed colliders' trees of these layers
  // (a query that wants neither bodies nor other layers skips their trees).
  void LimitRaysToFixed(uint32_t layers) { rayFixedLayers_ = layers, rayMoving_ = false; }
  void LiftRayLimit() { rayFixedLayers_ = ~0u, rayMoving_ = true; }
  // Like aabbTest, but sees only what moves with a body on the given layers.
  void MovingTest(const btVector3& aabbMin, const btVector3& aabbMax, uint32_t layers,
                  btBroadphaseAabbCallback& callback);
  // Drops the pairs whose bounds no longer touch and keeps the trees in shape.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  static constexpr int kLayers = 32;
  enum Kind { kFixed = 0, kMoving = 1, kKinds = 2 };
  struct Proxy : btBroadphaseProxy {
    btDbvtNode* leaf = nullptr;
    int layer = 0;
    Kind kind = kMoving;
  };
  btDbvt& Tree(int layer, Kind kind) { return trees_[kind * kLayers + layer]; }
  // New pairs of a proxy whose bounds grew past their enlarged volume.
  void FindPairs(Proxy& proxy);

  LayerOf layerOf_;
  Meets meets_;
  int fixedGroup_;
  btHashedOverlappingPairCache pairs_;
  btDbvt trees_[kLayers * kKinds];
  uint32_t filled_[kKinds] = {0, 0};  // layers whose tree of that kind has leaves
  uint32_t rayFixedLayers_ = ~0u;
  bool rayMoving_ = true;
  int nextId_ = 0;
  std::vector<std::unique_ptr<Proxy>> spare_;  // proxies kept for reuse
  btNodeStack stack_;                          // kept between queries, so a query allocates nothing
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace rb::physics_detail
