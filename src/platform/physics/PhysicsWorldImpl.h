#pragma once
// Private to the physics library: the Bullet world behind PhysicsWorld and the
// bookkeeping of one step (pairs seen, events to deliver). The work is spread
// over PhysicsWorld.cpp (joining and leaving), PhysicsStep.cpp (the step),
// PhysicsContacts.cpp (contact reports) and PhysicsQueries.cpp (queries).

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PairMap.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

class Collider;
class Rigidbody;

namespace physics_detail {

struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    size_t h = std::hash<const void*>()(k.a);
    return h ^ (std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
  }
};

enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
struct ContactEvent {
  EventType type;
  Collider* a;
  Collider* b;
  uint32_t serialA, serialB;
  Vec3 point{0.0f};
  Vec3 normalTowardA{0.0f};
};

// The nearest contact of one collider pair within a manifold.
struct ContactCandidate {
  Collider* a;
  Collider* b;
  float distance;
  Vec3 point, normal;  // normal on b, pointing towards a
};

class Dispatcher;

inline bool IsDynamicBody(const Entry& e) { return e.kind == Entry::Kind::Body && !e.rigidbody->isKinematic(); }

// The layer the matrix sees for a Bullet object: a body's own object's, else
// its collider's.
int LayerOfObject(const btCollisionObject& o);

// Pose of a collider's shape in the world.
void ColliderPose(const Collider& c, Vec3& p, Quat& q);
bool NearlySame(const btTransform& a, const btTransform& b);
// The body a collider belongs to: the nearest Rigidbody in the world on its
// object or above.
Rigidbody* NearestBody(const Collider& c);

}  // namespace physics_detail

namespace physics_detail {

// Bullet's dispatcher, knowing the world it works for, so the near callback
// can answer trigger pairs itself.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl);
  PhysicsWorld::Impl& impl;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  using Entry = physics_detail::Entry;
  using PairKey = physics_detail::PairKey;

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  struct BodyAction {
    Rigidbody* body;
    btActionInterface* action;
    std::function<void()> onDetach;
  };

  explicit Impl(PhysicsWorld& owner);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  physics_detail::Dispatcher dispatcher{&config, *this};
  physics_detail::LayeredBroadphase broadphase{&physics_detail::LayerOfObject, &Physics::LayersMeeting,
                                               physics_detail::kStaticGroup};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  // The entries are owned here; each knows its place in its list.
  std::vector<std::unique_ptr<Entry>> bodies;
  std::vector<std::unique_ptr<Entry>> standalone;
  std::vector<Collider*> pending;
  std::vector<Rigidbody*> dirtyBodies;
  physics_detail::PairMap pairs;
  std::unordered_set<PairKey, physics_detail::PairKeyHash> ignores;
  std::vector<BodyAction> actions;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  long step = 0;
  bool flushing = false;

  // One step's contact bookkeeping, kept between steps so a steady step
  // allocates nothing.
  std::vector<physics_detail::ContactEvent> enters, stays, exits, collisions;
  std::vector<physics_detail::ContactCandidate> candidates;
  size_t pairsSeen = 0;  // pairs still touching this step; when all are, nothing exits
  // Colliders that left the world since the last step: their pairs are
  // dropped, silently, before the next step looks at any pair.
  std::vector<const Collider*> departed;

  // Room kept between uses, so joining and leaving allocate nothing once the
  // world has seen its busiest moment: retired entries (their vectors keep
  // their room) and the working lists of RemoveBody, RebuildBody and Flush.
  std::vector<std::unique_ptr<Entry>> spareEntries;
  std::vector<BodyAction> detachedScratch;
  std::vector<Collider*> collidersScratch, placedScratch, pendingScratch;
  std::vector<Rigidbody*> dirtyScratch;
  std::vector<btTransform> localsScratch;
  std::vector<std::unique_ptr<btCollisionShape>> shapesScratch;

  static uint32_t nextSerial;

  bool Ignored(const Collider* a, const Collider* b) const {
    return !ignores.empty() && a && b && ignores.count(physics_detail::MakeKey(a, b)) > 0;
  }
  // Whether every pair of colliders between the two objects is ignored (then
  // Bullet need not pair them at all). Runs in the broadphase: no allocation.
  bool AllIgnored(const Entry& e0, const Entry& e1) const;

  std::unique_ptr<Entry> NewEntry();
  void Retire(std::unique_ptr<Entry> e);
  // Lists of entries: adding hands the entry over, removing hands it back.
  static Entry* ListAdd(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e);
  static std::unique_ptr<Entry> ListRemove(std::vector<std::unique_ptr<Entry>>& list, Entry* e);

  // Wakes the bodies whose bounds touch the box (a solid near them moved or
  // left) and that can meet the solid's layer.
  void WakeAround(const btVector3& lo, const btVector3& hi, int layer);
  void WakeAround(btCollisionObject& o);

  void DropDepartedPairs();
  static void DeleteShapes(Entry& e);
  void DestroyStandalone(Entry* e, bool wake);
  void RebuildBody(Rigidbody& rb);
  // Takes a collider out of its Bullet object (keeps it registered and its pairs).
  void Unplace(Collider& c, bool wake);
  // Places one pending collider: as a child of its body, or as an object of its own.
  void Place(Collider& c);

  // Whether the collider now belongs to another body than `placedIn` (a new
  // parent moved it under one or from under one).
  bool MovedToAnotherBody(Collider& c, const Rigidbody* placedIn) const;

  // The steps of PhysicsWorld::FixedStep, in order.
  void PushMovedColliders();
  void PushMovedBodies();
  void BeginContacts();
  void FinishBodies(float dt);
  // The bodies put between their last two steps for drawing, with the local
  // pose each had (put back exactly by RestorePoses).
  struct Presented {
    Ref<Rigidbody> body;
    Vec3 localPosition;
    Quat localRotation;
  };
  std::vector<Presented> presented;
  void NoteWritten(Entry& e);
  void NoteMovedOnce(Entry& e);
  void CollectContacts();
  void DispatchContacts();
  // From the near callback, inside the Bullet step: a pair with a trigger
  // is answered here (false: a shape GJK cannot take, Bullet's narrowphase
  // does it).
  bool ObserveTriggerPair(btCollisionObject& o0, btCollisionObject& o1);

 private:
  void ApplyConstraints(Rigidbody& rb, btRigidBody& body, btTransform& pose);
  void ObserveManifold(btPersistentManifold& m);
  void Observe(Collider* a, Collider* b, float distance, const Vec3& point, Vec3 normalTowardA, bool trigger);
  void CollectExits();
  void Deliver(const physics_detail::ContactEvent& ev, bool toA);
};

}  // namespace rb
