#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

using physics_detail::Entry;
using physics_detail::EntryOf;
using physics_detail::kBodyGroup;
using physics_detail::kStaticGroup;

namespace {

// A new solid contact starts below this separation; Bullet keeps contact
// points a little beyond it, which gives resting contacts their hysteresis.
constexpr float kTouchDistance = 0.01f;
// A trigger overlap starts at penetration and ends once the shapes are this far apart.
constexpr float kTriggerRelease = 0.02f;
// Longest ray Bullet is asked to trace; "infinite" rays are cut here.
constexpr float kMaxRayLength = 1.0e5f;

struct PairKey {
  const Collider* a;
  const Collider* b;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
PairKey MakeKey(const Collider* x, const Collider* y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    size_t h = std::hash<const void*>()(k.a);
    return h ^ (std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
  }
};

struct PairState {
  uint32_t serialA = 0, serialB = 0;
  long seen = 0;
  bool trigger = false;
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

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const Collider*>(s0->getUserPointer());
  auto* b = static_cast<const Collider*>(s1->getUserPointer());
  if (!a || !b || !a->world()) return true;
  return !a->world()->IsIgnored(*a, *b);
}

bool IsDynamicBody(const Entry* e) {
  return e->kind == Entry::Kind::Body && !e->rigidbody->isKinematic();
}

// Pose of a collider's shape in the world.
void ColliderPose(const Collider& c, Vec3& p, Quat& q) {
  p = c.transform().TransformPoint(c.center());
  q = c.transform().rotation();
}

bool NearlySame(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

// The layer the matrix sees: a body's own object's, else the collider's.
static int LayerOf(const Entry& e) {
  if (e.kind == Entry::Kind::Body && e.rigidbody) return e.rigidbody->gameObject().layer();
  return e.collider ? e.collider->gameObject().layer() : 0;
}

struct PhysicsWorld::Impl {
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      Entry* e0 = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      Entry* e1 = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      if (!e0 || !e1) return true;
      // Two colliders that belong to no body neither push each other nor
      // report, so Bullet need not pair them (zones on objects moved by code).
      if (!e0->rigidbody && !e1->rigidbody) return false;
      if (Physics::GetIgnoreLayerCollision(LayerOf(*e0), LayerOf(*e1))) return false;
      if (e0->rigidbody && e0->rigidbody == e1->rigidbody) return false;  // parts of one body
      if (!impl->ignores.empty() && impl->AllIgnored(*e0, *e1)) return false;
      return true;
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  std::vector<Entry*> bodies;
  std::vector<Entry*> standalone;
  std::vector<Collider*> pending;
  std::vector<Rigidbody*> dirtyBodies;
  std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
  std::unordered_set<PairKey, PairKeyHash> ignores;
  struct BodyAction {
    Rigidbody* body;
    btActionInterface* action;
    std::function<void()> onDetach;
  };
  std::vector<BodyAction> actions;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  long step = 0;
  bool flushing = false;

  static uint32_t nextSerial;

  bool Ignored(const Collider* a, const Collider* b) const {
    return !ignores.empty() && a && b && ignores.count(MakeKey(a, b)) > 0;
  }

  // Whether every pair of colliders between the two objects is ignored (then
  // Bullet need not pair them at all). Runs in the broadphase: no allocation.
  bool AllIgnored(const Entry& e0, const Entry& e1) const {
    Collider* const* c0 = e0.kind == Entry::Kind::Standalone ? &e0.collider : e0.children.data();
    size_t n0 = e0.kind == Entry::Kind::Standalone ? 1 : e0.children.size();
    Collider* const* c1 = e1.kind == Entry::Kind::Standalone ? &e1.collider : e1.children.data();
    size_t n1 = e1.kind == Entry::Kind::Standalone ? 1 : e1.children.size();
    bool any = false;
    for (size_t i = 0; i < n0; ++i)
      for (size_t k = 0; k < n1; ++k) {
        if (!c0[i] || !c1[k]) continue;
        any = true;
        if (!Ignored(c0[i], c1[k])) return false;
      }
    return any;
  }

  static void ListAdd(std::vector<Entry*>& list, Entry* e) {
    e->listIndex = static_cast<int>(list.size());
    list.push_back(e);
  }
  static void ListRemove(std::vector<Entry*>& list, Entry* e) {
    size_t i = static_cast<size_t>(e->listIndex);
    if (i >= list.size() || list[i] != e) return;
    list[i] = list.back();
    list[i]->listIndex = static_cast<int>(i);
    list.pop_back();
    e->listIndex = -1;
  }

  // Wakes the bodies whose bounds touch the box (a collider near them moved or left).
  void WakeAround(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* b = btRigidBody::upcast(o))
          if (!b->isStaticOrKinematicObject()) b->activate(true);
        return true;
      }
    } waker;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
  }
  void WakeAround(btCollisionObject* o) {
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    WakeAround(lo, hi);
  }

  void ErasePairsOf(const Collider* c) {
    for (auto it = pairs.begin(); it != pairs.end();)
      it = (it->first.a == c || it->first.b == c) ? pairs.erase(it) : std::next(it);
  }

  void DeleteShapes(Entry& e) {
    for (btCollisionShape* s : e.childShapes) delete s;
    e.childShapes.clear();
    delete e.shape;
    e.shape = nullptr;
    e.compound = false;
  }

  void DestroyStandalone(Entry* e, bool wake) {
    if (e->object->getBroadphaseHandle()) {
      if (wake) WakeAround(e->object);
      world.removeCollisionObject(e->object);
    }
    ListRemove(standalone, e);
    delete e->object;
    DeleteShapes(*e);
    delete e;
  }

  void RebuildBody(Rigidbody& rb);
  void Unplace(Collider& c, bool wake);
};

uint32_t PhysicsWorld::Impl::nextSerial = 0;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {
  impl_->filter.impl = impl_.get();
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(impl_->gravity));
  impl_->world.getSolverInfo().m_numIterations = 10;
  impl_->pairs.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene destroys its objects before its systems, so normally nothing is
  // left; whatever is goes quietly.
  for (Entry* e : std::vector<Entry*>(impl_->standalone)) {
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
    impl_->DestroyStandalone(e, false);
  }
  for (Entry* e : std::vector<Entry*>(impl_->bodies)) {
    for (Collider* c : e->children)
      if (c) {
        c->world_ = nullptr;
        c->entry_ = nullptr;
      }
    e->rigidbody->world_ = nullptr;
    RemoveBody(*e->rigidbody);
  }
  for (Collider* c : impl_->pending) c->world_ = nullptr;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->world; }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (Entry* e : impl_->bodies) {
    auto* b = static_cast<btRigidBody*>(e->object);
    b->setGravity(e->rigidbody->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    b->activate(true);
  }
}

// ---- Joining and leaving ----

namespace {
Rigidbody* NearestBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
      if (b->world() && b->bulletBody()) return b;
  return nullptr;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.serial_ = ++Impl::nextSerial;
  c.pending_ = true;
  c.entry_ = nullptr;
  c.body_ = nullptr;
  c.childIndex_ = -1;
  impl_->pending.push_back(&c);
}

// Takes a collider out of its Bullet object (keeps it registered and its pairs).
void PhysicsWorld::Impl::Unplace(Collider& c, bool wake) {
  Impl& impl = *this;
  if (c.pending_) return;
  Entry* e = c.entry_;
  if (e) {
    if (e->kind == Entry::Kind::Standalone) {
      impl.DestroyStandalone(e, wake);
    } else {
      for (size_t i = 0; i < e->children.size(); ++i)
        if (e->children[i] == &c) {
          e->children[i] = nullptr;
          if (e->compound && i < e->childShapes.size()) e->childShapes[i]->setUserPointer(nullptr);
          else if (e->shape) e->shape->setUserPointer(nullptr);
        }
      Rigidbody* rb = e->rigidbody;
      if (std::find(impl.dirtyBodies.begin(), impl.dirtyBodies.end(), rb) == impl.dirtyBodies.end())
        impl.dirtyBodies.push_back(rb);
    }
  }
  c.entry_ = nullptr;
  c.body_ = nullptr;
  c.childIndex_ = -1;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  if (c.pending_) std::erase(impl_->pending, &c);
  else impl_->Unplace(c, true);
  c.pending_ = false;
  c.world_ = nullptr;
  impl_->ErasePairsOf(&c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (c.world_ != this || c.pending_) return;
  impl_->Unplace(c, true);
  c.pending_ = true;
  impl_->pending.push_back(&c);
}

void PhysicsWorld::ForgetCollider(const Collider& c) {
  if (impl_->ignores.empty()) return;
  std::erase_if(impl_->ignores, [&](const PairKey& k) { return k.a == &c || k.b == &c; });
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.world_) return;
  auto* e = new Entry();
  e->kind = Entry::Kind::Body;
  e->rigidbody = &rb;
  e->compound = true;
  e->shape = new btCompoundShape(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(rb.SafeMass(), nullptr, e->shape);
  auto* body = new btRigidBody(info);
  body->setUserPointer(e);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  e->object = body;
  Vec3 com;
  Quat q;
  rb.PoseFromTransform(com, q);
  body->setWorldTransform(ToBt(com, q));
  body->setInterpolationWorldTransform(body->getWorldTransform());
  rb.entry_ = e;
  rb.world_ = this;
  rb.writtenVersion_ = rb.transform().worldVersion();
  rb.ApplySettings();
  body->setLinearVelocity(ToBt(rb.velocity_));
  body->setAngularVelocity(ToBt(rb.angularVelocity_));
  Impl::ListAdd(impl_->bodies, e);
  impl_->dirtyBodies.push_back(&rb);
  // Colliders below it that were static (or parts of a body further up) join it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->world_ == this && !c->pending_) ColliderChanged(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Entry* e = rb.entry_;
  if (!e) {
    rb.world_ = nullptr;
    return;
  }
  auto* body = static_cast<btRigidBody*>(e->object);
  // Vehicles on this body stop before the chassis goes.
  std::vector<Impl::BodyAction> detached;
  std::erase_if(impl_->actions, [&](Impl::BodyAction& a) {
    if (a.body != &rb) return false;
    impl_->world.removeAction(a.action);
    detached.push_back(std::move(a));
    return true;
  });
  for (auto& a : detached)
    if (a.onDetach) a.onDetach();
  rb.velocity_ = FromBt(body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(body->getAngularVelocity());
  if (body->getBroadphaseHandle()) {
    impl_->WakeAround(body);
    impl_->world.removeRigidBody(body);
  }
  std::erase(impl_->dirtyBodies, &rb);
  Impl::ListRemove(impl_->bodies, e);
  std::vector<Collider*> orphans;
  for (Collider* c : e->children)
    if (c) orphans.push_back(c);
  for (Entry* s : impl_->standalone)
    if (s->rigidbody == &rb) orphans.push_back(s->collider);
  rb.entry_ = nullptr;
  rb.world_ = nullptr;
  for (Collider* c : orphans) {
    if (c->entry_ == e) {
      c->entry_ = nullptr;
      c->body_ = nullptr;
      c->childIndex_ = -1;
    } else {
      impl_->Unplace(*c, false);
    }
    if (c->world_ == this) {
      c->pending_ = true;
      impl_->pending.push_back(c);
    }
  }
  delete body;
  impl_->DeleteShapes(*e);
  delete e;
}

void PhysicsWorld::AddBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> onDetach) {
  impl_->actions.push_back({&body, action, std::move(onDetach)});
  impl_->world.addAction(action);
}

void PhysicsWorld::RemoveBodyAction(btActionInterface* action) {
  std::erase_if(impl_->actions, [&](const Impl::BodyAction& a) { return a.action == action; });
  impl_->world.removeAction(action);
}

void PhysicsWorld::BodyShapeChanged(Rigidbody& rb) {
  if (rb.world_ != this || !rb.entry_) return;
  if (std::find(impl_->dirtyBodies.begin(), impl_->dirtyBodies.end(), &rb) == impl_->dirtyBodies.end())
    impl_->dirtyBodies.push_back(&rb);
}

void PhysicsWorld::BodyTypeChanged(Rigidbody& rb) {
  Entry* e = rb.entry_;
  if (!e) return;
  auto* body = static_cast<btRigidBody*>(e->object);
  bool inWorld = body->getBroadphaseHandle() != nullptr;
  if (inWorld) impl_->world.removeRigidBody(body);
  if (rb.isKinematic()) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  }
  rb.ApplySettings();
  if (inWorld) impl_->world.addRigidBody(body, kBodyGroup, kBodyGroup | kStaticGroup);
  rb.ApplySettings();  // adding resets the activation of zero-mass bodies
  body->activate(true);
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& rb) {
  Entry* e = rb.entry_;
  auto* body = static_cast<btRigidBody*>(e->object);
  bool inWorld = body->getBroadphaseHandle() != nullptr;
  if (inWorld) world.removeRigidBody(body);

  std::vector<Collider*> kids;
  for (Collider* c : e->children)
    if (c) kids.push_back(c);
  Vec3 com;
  Quat q;
  rb.PoseFromTransform(com, q);
  btTransform bodyPose = ToBt(com, q);
  btTransform inv = bodyPose.inverse();

  DeleteShapes(*e);
  e->children = kids;
  e->childVersions.assign(kids.size(), 0);
  std::vector<btTransform> locals;
  std::vector<btCollisionShape*> shapes;
  for (size_t i = 0; i < kids.size(); ++i) {
    Collider* c = kids[i];
    btCollisionShape* s = c->CreateShape(c->transform().lossyScale());
    Vec3 p;
    Quat r;
    ColliderPose(*c, p, r);
    locals.push_back(inv * ToBt(p, r));
    shapes.push_back(s);
    e->childVersions[i] = c->transform().worldVersion();
  }
  btTransform identity = btTransform::getIdentity();
  if (shapes.size() == 1 && shapes[0] && NearlySame(locals[0], identity)) {
    // One collider centred on the body: Bullet gets the plain shape, which
    // collides faster than a compound of one.
    e->shape = shapes[0];
    e->shape->setUserPointer(kids[0]);
    e->compound = false;
    kids[0]->childIndex_ = 0;
  } else {
    auto* compound = new btCompoundShape(true, static_cast<int>(shapes.size()));
    std::vector<Collider*> placed;
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (!shapes[i]) continue;
      shapes[i]->setUserPointer(kids[i]);
      kids[i]->childIndex_ = compound->getNumChildShapes();
      compound->addChildShape(locals[i], shapes[i]);
      e->childShapes.push_back(shapes[i]);
      placed.push_back(kids[i]);
    }
    e->children = placed;
    e->childVersions.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) e->childVersions[i] = placed[i]->transform().worldVersion();
    e->shape = compound;
    e->compound = true;
  }
  body->setCollisionShape(e->shape);
  body->setWorldTransform(bodyPose);
  body->setInterpolationWorldTransform(bodyPose);
  rb.writtenVersion_ = rb.transform().worldVersion();
  rb.ApplyMass();
  rb.ApplyConstraints();
  world.addRigidBody(body, kBodyGroup, kBodyGroup | kStaticGroup);
  rb.ApplySettings();
  body->activate(true);
}

void PhysicsWorld::Flush() {
  Impl& im = *impl_;
  if (im.flushing) return;
  im.flushing = true;
  while (!im.pending.empty() || !im.dirtyBodies.empty()) {
    std::vector<Collider*> pending;
    pending.swap(im.pending);
    for (Collider* c : pending) {
      if (!c->pending_ || c->world_ != this) continue;
      c->pending_ = false;
      Rigidbody* rb = NearestBody(*c);
      c->body_ = rb;
      if (rb && !c->isTrigger() && !c->staticOnly()) {
        Entry* e = rb->entry_;
        e->children.push_back(c);
        c->entry_ = e;
        if (std::find(im.dirtyBodies.begin(), im.dirtyBodies.end(), rb) == im.dirtyBodies.end())
          im.dirtyBodies.push_back(rb);
        continue;
      }
      Vec3 scale = c->transform().lossyScale();
      btCollisionShape* shape = c->CreateShape(scale);
      if (!shape) continue;  // nothing to collide with (an empty mesh)
      auto* e = new Entry();
      e->kind = Entry::Kind::Standalone;
      e->collider = c;
      e->rigidbody = rb;
      e->shape = shape;
      e->scale = scale;
      e->trigger = c->isTrigger();
      shape->setUserPointer(c);
      auto* o = new btCollisionObject();
      o->setCollisionShape(shape);
      o->setUserPointer(e);
      int flags = 0;
      if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      o->setCollisionFlags(flags);
      Vec3 p;
      Quat q;
      ColliderPose(*c, p, q);
      o->setWorldTransform(ToBt(p, q));
      o->setInterpolationWorldTransform(o->getWorldTransform());
      e->object = o;
      e->version = c->transform().worldVersion();
      c->entry_ = e;
      c->childIndex_ = -1;
      if (rb) {
        im.world.addCollisionObject(o, kBodyGroup, kBodyGroup | kStaticGroup);
        o->forceActivationState(DISABLE_DEACTIVATION);
      } else {
        im.world.addCollisionObject(o, kStaticGroup, kBodyGroup);
        // Static objects sleep: Bullet then skips them against sleeping bodies.
        o->forceActivationState(ISLAND_SLEEPING);
        im.WakeAround(o);
      }
      Impl::ListAdd(im.standalone, e);
    }
    std::vector<Rigidbody*> dirty;
    dirty.swap(im.dirtyBodies);
    for (Rigidbody* rb : dirty)
      if (rb->entry_) im.RebuildBody(*rb);
  }
  im.flushing = false;
}

// ---- Ignored pairs ----

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  PairKey key = MakeKey(&a, &b);
  bool changed = ignore ? impl_->ignores.insert(key).second : impl_->ignores.erase(key) > 0;
  if (!changed) return;
  if (ignore) {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    impl_->pairs.erase(key);  // an ignored pair stops touching at once, silently
  }
  Flush();
  // Rebuild the broadphase pairs of both so the filter sees the change.
  for (Collider* c : {&a, &b})
    if (c->world_ == this && c->entry_ && c->entry_->object->getBroadphaseHandle())
      impl_->world.refreshBroadphaseProxy(c->entry_->object);
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const { return impl_->Ignored(&a, &b); }

// ---- The step ----

void PhysicsWorld::FixedStep(float dt) {
  Impl& im = *impl_;
  Flush();

  // Push what code moved into Bullet. Backwards: a collider that has to be
  // placed anew leaves the list by swapping with one already seen.
  for (size_t i = im.standalone.size(); i-- > 0;) {
    Entry* e = im.standalone[i];
    Collider& c = *e->collider;
    const Transform& t = c.transform();
    if (t.worldVersion() == e->version) continue;
    e->version = t.worldVersion();
    // Scaled, or moved under (or out from under) a body by a new parent.
    if (t.lossyScale() != e->scale || NearestBody(c) != e->rigidbody) {
      ColliderChanged(c);
      continue;
    }
    Vec3 p;
    Quat q;
    ColliderPose(c, p, q);
    // A static collider moved by code wakes the bodies where it was (they may
    // rest on it or sit in it) and where it is now.
    if (!e->rigidbody) im.WakeAround(e->object);
    e->object->setWorldTransform(ToBt(p, q));
    im.world.updateSingleAabb(e->object);
    if (!e->rigidbody) im.WakeAround(e->object);
  }
  for (Entry* e : im.bodies) {
    Rigidbody& rb = *e->rigidbody;
    auto* body = static_cast<btRigidBody*>(e->object);
    const Transform& t = rb.transform();
    // Colliders on objects below the body that code moved change the shape.
    bool reshape = false;
    for (size_t i = 0; i < e->children.size(); ++i) {
      Collider* c = e->children[i];
      if (!c || &c->gameObject() == &rb.gameObject()) continue;
      uint32_t v = c->transform().worldVersion();
      if (v == e->childVersions[i]) continue;
      e->childVersions[i] = v;
      if (NearestBody(*c) != &rb) {  // re-parented away from this body
        ColliderChanged(*c);
        continue;
      }
      Vec3 com, p;
      Quat q, r;
      rb.PoseFromTransform(com, q);
      ColliderPose(*c, p, r);
      btTransform local = ToBt(com, q).inverse() * ToBt(p, r);
      btTransform current = e->compound ? static_cast<btCompoundShape*>(e->shape)->getChildTransform(c->childIndex_)
                                        : btTransform::getIdentity();
      if (!NearlySame(local, current)) reshape = true;
    }
    if (reshape) BodyShapeChanged(rb);
    if (t.worldVersion() != rb.writtenVersion_) {
      rb.writtenVersion_ = t.worldVersion();
      Vec3 com;
      Quat q;
      rb.PoseFromTransform(com, q);
      btTransform pose = ToBt(com, q);
      body->setWorldTransform(pose);
      if (!rb.isKinematic()) {
        body->setInterpolationWorldTransform(pose);  // a teleport: no sweep
        body->activate(true);
      }
      im.world.updateSingleAabb(body);
    }
    rb.velocityBeforeStep_ = FromBt(body->getLinearVelocity());
    e->wasAwake = body->isActive();
  }
  Flush();  // bodies whose child colliders moved

  im.world.stepSimulation(dt, 0, dt);
  ++stepCount_;
  ++im.step;

  // Drag, constraints, then poses back into the transforms.
  for (Entry* e : im.bodies) {
    Rigidbody& rb = *e->rigidbody;
    auto* body = static_cast<btRigidBody*>(e->object);
    bool wasAwake = e->wasAwake;
    if (rb.isKinematic() || (!body->isActive() && !wasAwake)) continue;
    if (rb.drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * (1.0f / (1.0f + rb.drag_ * dt)));
    if (rb.angularDrag_ > 0.0f)
      body->setAngularVelocity(body->getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag_ * dt)));
    int frozen = rb.constraints_;
    btTransform pose = body->getWorldTransform();
    if (frozen & kFreezeRotation) {
      btVector3 w = body->getAngularVelocity() * body->getAngularFactor();
      body->setAngularVelocity(w);
      Quat q = FromBt(pose.getRotation());
      Quat held = rb.frozenRotation_;
      int rot = frozen & kFreezeRotation;
      if (rot == kFreezeRotation) {
        q = held;
      } else if (rot == (kFreezeRotationX | kFreezeRotationZ) || rot == (kFreezeRotationX | kFreezeRotationY) ||
                 rot == (kFreezeRotationY | kFreezeRotationZ)) {
        // One free world axis: keep only the twist about it.
        Vec3 axis = !(rot & kFreezeRotationX) ? vec3::right : !(rot & kFreezeRotationY) ? vec3::up : vec3::forward;
        Quat delta = glm::normalize(q * Inverse(held));
        Vec3 v(delta.x, delta.y, delta.z);
        Vec3 proj = axis * Dot(v, axis);
        Quat twist(delta.w, proj.x, proj.y, proj.z);
        float len = glm::length(twist);
        twist = len > kEpsilon ? twist / len : kIdentity;
        q = glm::normalize(twist * held);
      }
      pose.setRotation(ToBt(q));
    }
    if (frozen & kFreezePosition) {
      btVector3 o = pose.getOrigin();
      if (frozen & kFreezePositionX) o.setX(rb.frozenPosition_.x);
      if (frozen & kFreezePositionY) o.setY(rb.frozenPosition_.y);
      if (frozen & kFreezePositionZ) o.setZ(rb.frozenPosition_.z);
      pose.setOrigin(o);
      body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    }
    if (frozen) {
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
    }
    Transform& t = rb.transform();
    Quat q = FromBt(pose.getRotation());
    Vec3 origin = FromBt(pose.getOrigin());
    if (rb.centerOfMass_ != Vec3(0.0f)) origin -= q * (rb.centerOfMass_ * t.lossyScale());
    t.SetPositionAndRotation(origin, q);
    rb.writtenVersion_ = t.worldVersion();
    for (size_t i = 0; i < e->children.size(); ++i)
      if (e->children[i]) e->childVersions[i] = e->children[i]->transform().worldVersion();
  }

  // Contacts of this step.
  std::vector<ContactEvent> enters, stays, exits, collisions;
  struct Candidate {
    Collider* a;
    Collider* b;
    float distance;
    Vec3 point, normal;  // normal on b, pointing towards a
  };
  std::vector<Candidate> candidates;
  size_t seen = 0;  // pairs still touching this step; when all are, nothing exits
  auto observe = [&](Collider* a, Collider* b, float distance, const Vec3& point, Vec3 normalTowardA,
                     bool trigger) {
    if (!a || !b || im.Ignored(a, b)) return;
    // The older collider comes first, so callbacks run in a repeatable order.
    if (b->serial_ < a->serial_) {
      std::swap(a, b);
      normalTowardA = -normalTowardA;
    }
    PairKey key = MakeKey(a, b);
    auto it = im.pairs.find(key);
    if (it == im.pairs.end()) {
      if (distance >= (trigger ? 0.0f : kTouchDistance)) return;
      im.pairs.emplace(key, PairState{key.a->serial(), key.b->serial(), im.step, trigger});
      ++seen;
      ContactEvent ev{trigger ? EventType::TriggerEnter : EventType::CollisionEnter, a, b, a->serial_, b->serial_,
                      point, normalTowardA};
      (trigger ? enters : collisions).push_back(ev);
      return;
    }
    if (it->second.seen == im.step) return;
    if (trigger && distance >= kTriggerRelease) return;  // counts as apart: exits below
    it->second.seen = im.step;
    ++seen;
    if (trigger) stays.push_back({EventType::TriggerStay, a, b, a->serial_, b->serial_, point, normalTowardA});
  };

  int manifolds = im.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    Entry* e0 = EntryOf(m->getBody0());
    Entry* e1 = EntryOf(m->getBody1());
    if (!e0 || !e1 || (!e0->rigidbody && !e1->rigidbody)) continue;
    bool trigger = e0->trigger || e1->trigger;
    if (!trigger && !IsDynamicBody(e0) && !IsDynamicBody(e1)) continue;
    if (!e0->compound && !e1->compound) {
      int best = 0;
      for (int p = 1; p < n; ++p)
        if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
      const btManifoldPoint& pt = m->getContactPoint(best);
      observe(e0->ColliderAt(-1), e1->ColliderAt(-1), pt.getDistance(),
              FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), FromBt(pt.m_normalWorldOnB),
              trigger);
      continue;
    }
    candidates.clear();
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* a = e0->ColliderAt(e0->compound ? pt.m_index0 : -1);
      Collider* b = e1->ColliderAt(e1->compound ? pt.m_index1 : -1);
      auto found = std::find_if(candidates.begin(), candidates.end(),
                                [&](const Candidate& c) { return c.a == a && c.b == b; });
      Vec3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      if (found == candidates.end()) candidates.push_back({a, b, pt.getDistance(), point, FromBt(pt.m_normalWorldOnB)});
      else if (pt.getDistance() < found->distance) *found = {a, b, pt.getDistance(), point, FromBt(pt.m_normalWorldOnB)};
    }
    for (const Candidate& c : candidates) observe(c.a, c.b, c.distance, c.point, c.normal, trigger);
  }
  for (auto it = im.pairs.begin(); seen != im.pairs.size() && it != im.pairs.end();) {
    if (it->second.seen == im.step) {
      ++it;
      continue;
    }
    if (it->second.trigger) {
      auto* a = const_cast<Collider*>(it->first.a);
      auto* b = const_cast<Collider*>(it->first.b);
      uint32_t sa = it->second.serialA, sb = it->second.serialB;
      if (sb < sa) {
        std::swap(a, b);
        std::swap(sa, sb);
      }
      exits.push_back({EventType::TriggerExit, a, b, sa, sb});
    }
    it = im.pairs.erase(it);
  }
  // Exits come out of a hash map: put them in a repeatable order.
  std::sort(exits.begin(), exits.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
  });

  if (enters.empty() && stays.empty() && exits.empty() && collisions.empty()) return;

  // Dispatch. Anything may be destroyed or deactivated by a callback, so every
  // call checks that both colliders are still in the world as they were.
  auto valid = [this](Collider* c, uint32_t serial) { return c->alive() && c->world_ == this && c->serial_ == serial; };
  auto deliver = [&](const ContactEvent& ev, bool toA) {
    Collider* self = toA ? ev.a : ev.b;
    Collider* other = toA ? ev.b : ev.a;
    uint32_t selfSerial = toA ? ev.serialA : ev.serialB;
    uint32_t otherSerial = toA ? ev.serialB : ev.serialA;
    if (!valid(self, selfSerial) || !valid(other, otherSerial)) return;
    Collision col;
    if (ev.type == EventType::CollisionEnter) {
      col.collider = other;
      col.rigidbody = other->body_;
      col.point = ev.point;
      col.normal = toA ? ev.normalTowardA : -ev.normalTowardA;
      Vec3 vs = self->body_ ? self->body_->velocityBeforeStep_ : Vec3(0.0f);
      Vec3 vo = other->body_ ? other->body_->velocityBeforeStep_ : Vec3(0.0f);
      col.relativeVelocity = vs - vo;
    }
    GameObject* first = &self->gameObject();
    GameObject* second = self->body_ && &self->body_->gameObject() != first ? &self->body_->gameObject() : nullptr;
    for (GameObject* go : {first, second}) {
      if (!go) continue;
      for (Component* comp : go->components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (!valid(self, selfSerial) || !valid(other, otherSerial)) return;
        switch (ev.type) {
          case EventType::TriggerEnter: comp->OnTriggerEnter(*other); break;
          case EventType::TriggerStay: comp->OnTriggerStay(*other); break;
          case EventType::TriggerExit: comp->OnTriggerExit(*other); break;
          case EventType::CollisionEnter: comp->OnCollisionEnter(col); break;
        }
      }
    }
  };
  for (auto* list : {&enters, &stays, &exits, &collisions})
    for (const ContactEvent& ev : *list) {
      deliver(ev, true);
      deliver(ev, false);
    }
}

// ---- Queries ----

namespace {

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

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Entry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return e && !e->trigger && (!ignoreBody || e->rigidbody != ignoreBody);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Entry* e = EntryOf(r.m_collisionObject);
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

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask) {
  Vec3 dir = Normalized(direction);
  if (dir == Vec3(0.0f) || !(maxDistance > 0.0f)) return {};
  Flush();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * std::min(maxDistance, kMaxRayLength));
  RayCallback cb(from, to, layerMask, true);
  impl_->world.rayTest(from, to, cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  if (!(radius >= 0.0f)) return {};
  Flush();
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
      if (cp.getDistance() > 0.0f) return 0;
      bool zeroIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* other = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      int index = zeroIsProbe ? index1 : index0;
      Entry* e = EntryOf(other);
      if (!e) return 0;
      Collider* c = e->ColliderAt(e->compound ? index : -1);
      if (c && InMask(c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.mask = layerMask;
  impl_->world.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  return cb.found;
}

}  // namespace rb
