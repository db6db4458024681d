// Colliders and bodies joining and leaving the Bullet world, and the shapes
// built for them. The step is in PhysicsStep.cpp, contact reports in
// PhysicsContacts.cpp, queries in PhysicsQueries.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

using physics_detail::ColliderPose;
using physics_detail::Entry;
using physics_detail::EntryOf;
using physics_detail::IsDynamicBody;
using physics_detail::kBodyGroup;
using physics_detail::kStaticGroup;
using physics_detail::MakeKey;
using physics_detail::NearestBody;
using physics_detail::NearlySame;
using physics_detail::PairKey;

namespace physics_detail {

// Gives the collider's centre and rotation without the scale, which goes into the shape itself
// through CreateShape.
void ColliderPose(const Collider& c, Vec3& p, Quat& q) {
  p = c.transform().TransformPoint(c.center());
  q = c.transform().rotation();
}

// The limits are about 1e-5 units of distance and a quaternion dot product within 1e-7 of 1 or -1.
// The inner abs is needed because q and -q are the same rotation.
bool NearlySame(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// The search starts at the collider's own object and goes up through its parents. A Rigidbody that
// has no world or no Bullet body is passed over, so a body further up can still be chosen.
Rigidbody* NearestBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Component* component : t->gameObject().components())
      if (auto* b = dynamic_cast<Rigidbody*>(component); b && b->world() && b->bulletBody()) return b;
  return nullptr;
}

}  // namespace physics_detail

namespace {

// Before main: every Bullet allocation of the program comes from the pools.
const bool kBulletMemoryInstalled = (physics_detail::InstallBulletMemory(), true);

// The broadphase filter can only refuse whole objects; this refuses single child pairs inside a
// compound. It relies on each shape's user pointer being its Collider, or null once that collider
// has left, in which case the pair is allowed.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const Collider*>(s0->getUserPointer());
  auto* b = static_cast<const Collider*>(s1->getUserPointer());
  if (!a || !b || !a->world()) return true;
  return !a->world()->IsIgnored(*a, *b);
}

// The layer the matrix sees: a body's own object's, else the collider's.
int LayerOf(const Entry& e) {
  // The child colliders' own layers play no part here, while ray casts and overlap tests do go by
  // each collider's layer.
  if (e.kind == Entry::Kind::Body && e.rigidbody) return e.rigidbody->gameObject().layer();
  return e.collider ? e.collider->gameObject().layer() : 0;
}

}  // namespace

int physics_detail::LayerOfObject(const btCollisionObject& o) {
  const Entry* e = EntryOf(&o);
  return e ? LayerOf(*e) : 0;
}

uint32_t PhysicsWorld::Impl::nextSerial = 0;

// Bullet asks this when a pair forms, not on each step, so a change to these rules reaches an
// existing pair only when its proxies are refreshed, as IgnoreCollision does. Static objects have
// group 2 and mask 1, so two of them already fail the first test.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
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
  // Solids of which neither is a dynamic body never push each other and never
  // report (kinematic enemies against the city, against each other).
  if (!e0->trigger && !e1->trigger && !IsDynamicBody(*e0) && !IsDynamicBody(*e1)) return false;
  // The cheap emptiness test comes first because AllIgnored walks every combination of colliders.
  if (!impl->ignores.empty() && impl->AllIgnored(*e0, *e1)) return false;
  return true;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w) {}

// Comparing hierarchy versions avoids a walk up the parents on each step. When the body is
// unchanged the new version is stored, so the walk is done once per change. When it differs, the
// version stays old until Place records it.
bool PhysicsWorld::Impl::MovedToAnotherBody(Collider& c, const Rigidbody* placedIn) const {
  uint32_t hierarchy = c.transform().hierarchyVersion();
  if (hierarchy == c.placedHierarchy_) return false;
  if (NearestBody(c) != placedIn) return true;
  c.placedHierarchy_ = hierarchy;
  return false;
}

// Treats a standalone collider as a list of one, so both kinds share the loop. With two children
// against one collider and only one of the two pairs ignored, the result is false: the objects
// still pair, and ChildPairAllowed drops the ignored child.
bool PhysicsWorld::Impl::AllIgnored(const Entry& e0, const Entry& e1) const {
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
  // With no live collider on one side nothing was compared, and the pair does not count as
  // ignored.
  return any;
}

std::unique_ptr<Entry> PhysicsWorld::Impl::NewEntry() {
  if (spareEntries.empty()) return std::make_unique<Entry>();
  std::unique_ptr<Entry> e = std::move(spareEntries.back());
  spareEntries.pop_back();
  return e;
}

// Takes an entry already out of its list and out of the Bullet world, and keeps it for NewEntry.
// The object goes before the shapes because it points at them. Clearing the vectors keeps their
// capacity for the next use.
void PhysicsWorld::Impl::Retire(std::unique_ptr<Entry> e) {
  if (!e) return;
  e->object.reset();
  DeleteShapes(*e);
  e->children.clear();
  e->childVersions.clear();
  Entry& blank = *e;
  blank.kind = Entry::Kind::Standalone;
  blank.rigidbody = nullptr;
  blank.collider = nullptr;
  blank.version = 0;
  blank.scale = Vec3(1.0f);
  blank.trigger = false;
  blank.wasAwake = false;
  blank.listIndex = -1;
  spareEntries.push_back(std::move(e));
}

Entry* PhysicsWorld::Impl::ListAdd(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e) {
  e->listIndex = static_cast<int>(list.size());
  list.push_back(std::move(e));
  return list.back().get();
}

// Removes in constant time by moving the last entry into the gap: taking index 1 out of four moves
// the entry at 3 to 1 and updates its listIndex. List order therefore changes, but Entry pointers
// stay valid. An entry with listIndex -1 becomes a huge index and yields null.
std::unique_ptr<Entry> PhysicsWorld::Impl::ListRemove(std::vector<std::unique_ptr<Entry>>& list, Entry* e) {
  size_t i = static_cast<size_t>(e->listIndex);
  if (i >= list.size() || list[i].get() != e) return nullptr;
  std::unique_ptr<Entry> out = std::move(list[i]);
  if (i + 1 < list.size()) {
    list[i] = std::move(list.back());
    list[i]->listIndex = static_cast<int>(i);
  }
  list.pop_back();
  out->listIndex = -1;
  return out;
}

void PhysicsWorld::Impl::WakeAround(const btVector3& lo, const btVector3& hi, int layer) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* b = btRigidBody::upcast(o))
        if (!b->isStaticOrKinematicObject()) b->activate(true);
      return true;
    }
  } waker;
  // The margin catches bodies that rest on the object with a small gap between them.
  btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.MovingTest(lo - pad, hi + pad, Physics::LayersMeeting(layer), waker);
}

// Uses the object's present transform, so call it before the object is moved or taken out of the
// world.
void PhysicsWorld::Impl::WakeAround(btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  WakeAround(lo, hi, physics_detail::LayerOfObject(o));
}

void PhysicsWorld::Impl::DropDepartedPairs() {
  if (departed.empty()) return;
  // Only compared, never followed: a departed collider may be freed by now.
  std::sort(departed.begin(), departed.end());
  // Depends on the sort just above. A pair goes if either of its colliders has departed, and all
  // departures are handled in one pass over the pairs.
  auto gone = [this](const Collider* c) { return std::binary_search(departed.begin(), departed.end(), c); };
  pairs.Filter([&](const PairKey& key, const physics_detail::PairState&) { return !gone(key.a) && !gone(key.b); });
  departed.clear();
}

// The compound does not own its children, so both are freed here. The Bullet object using them
// must already be gone, or be given a new shape before its next use, as RebuildBody does.
void PhysicsWorld::Impl::DeleteShapes(Entry& e) {
  e.childShapes.clear();
  e.shape.reset();
  e.compound = false;
}

// A broadphase handle shows that the object is in the world. Waking comes before the removal, and
// the entry must not be used by the caller afterwards.
void PhysicsWorld::Impl::DestroyStandalone(Entry* e, bool wake) {
  if (e->object->getBroadphaseHandle()) {
    if (wake && !e->trigger) WakeAround(*e->object);  // a trigger held nothing up
    world.removeCollisionObject(e->object.get());
  }
  Retire(ListRemove(standalone, e));  // its object and shape go, the entry is kept for reuse
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>(*this)) {
  // The filter reads the ignored pairs through this pointer, so it is set before Bullet can call
  // the filter.
  impl_->filter.impl = impl_.get();
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(impl_->gravity));
  impl_->world.getSolverInfo().m_numIterations = 10;
  // Bullet would refresh the bounds of every object each step, the city's
  // thousands of fixed boxes included. Moving bodies are refreshed by Bullet
  // (they are active), and colliders that code moves by PushMovedColliders.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->pairs.Reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene destroys its objects before its systems, so normally nothing is
  // left; whatever is goes quietly.
  while (!impl_->standalone.empty()) {
    // Each pass removes the last entry, so nothing is swapped and the loop ends when the list is
    // empty.
    Entry* e = impl_->standalone.back().get();
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
    impl_->DestroyStandalone(e, false);
  }
  while (!impl_->bodies.empty()) {
    Entry* e = impl_->bodies.back().get();
    for (Collider* c : e->children)
      if (c) {
        // With world_ already null, RemoveBody does not put these colliders back in the pending
        // list of a world that is going away.
        c->world_ = nullptr;
        c->entry_ = nullptr;
      }
    e->rigidbody->world_ = nullptr;
    RemoveBody(*e->rigidbody);
  }
  for (Collider* c : impl_->pending) c->world_ = nullptr;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->world; }

uint64_t PhysicsWorld::StateHash() const {
  // FNV-1a over the bits of every float.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      // Bytes are taken from the lowest up by shifting, so the result does not depend on the
      // machine's byte order.
      h ^= (word >> (8 * i)) & 0xffu;
      h *= 0x100000001b3ull;
    }
  };
  auto mixVector = [&mix](const btVector3& v) {
    for (int i = 0; i < 3; ++i) mix(std::bit_cast<uint32_t>(v[i]));
  };
  mix(static_cast<uint32_t>(impl_->bodies.size()));
  for (const auto& e : impl_->bodies) {
    const auto* body = static_cast<const btRigidBody*>(e->object.get());
    const btTransform& pose = body->getWorldTransform();
    mixVector(pose.getOrigin());
    for (int row = 0; row < 3; ++row) mixVector(pose.getBasis()[row]);
    mixVector(body->getLinearVelocity());
    mixVector(body->getAngularVelocity());
    mix(static_cast<uint32_t>(body->getActivationState()));
  }
  return h;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  // Bodies carry their own gravity because AddBody turns the world's off for them, so each has to
  // be updated here. Sleeping ones are woken, or they would stay at rest under the new gravity.
  for (auto& e : impl_->bodies) {
    auto* b = static_cast<btRigidBody*>(e->object.get());
    b->setGravity(e->rigidbody->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    b->activate(true);
  }
}

// ---- Joining and leaving ----

void PhysicsWorld::AddCollider(Collider& c) {
  // A collider that is already in a world is left alone. Joining only queues it; Place makes the
  // Bullet object at the next Flush.
  if (c.world_) return;
  c.world_ = this;
  // The counter is shared by all worlds, and a collider that leaves and joins again gets a new,
  // higher serial.
  c.serial_ = ++Impl::nextSerial;
  c.pending_ = true;
  c.entry_ = nullptr;
  c.body_ = nullptr;
  c.childIndex_ = -1;
  impl_->pending.push_back(&c);
}

// A standalone collider's object is destroyed at once. A body's child only has its slot emptied,
// because the indices must keep matching the Bullet compound until RebuildBody makes a new one.
// Pending colliders hold no entry, so there is nothing to undo.
void PhysicsWorld::Impl::Unplace(Collider& c, bool wake) {
  if (c.pending_) return;
  Entry* e = c.entry_;
  if (e) {
    if (e->kind == Entry::Kind::Standalone) {
      DestroyStandalone(e, wake);
    } else {
      for (size_t i = 0; i < e->children.size(); ++i)
        if (e->children[i] == &c) {
          // The shape stays in the body until the rebuild, so its user pointer is cleared too;
          // ChildPairAllowed would otherwise follow a collider that may be gone.
          e->children[i] = nullptr;
          if (e->compound && i < e->childShapes.size())
            e->childShapes[i]->setUserPointer(nullptr);
          else if (e->shape)
            e->shape->setUserPointer(nullptr);
        }
      Rigidbody* rb = e->rigidbody;
      // A body is queued once, however many of its colliders leave before the next Flush.
      if (std::find(dirtyBodies.begin(), dirtyBodies.end(), rb) == dirtyBodies.end()) dirtyBodies.push_back(rb);
    }
  }
  c.entry_ = nullptr;
  c.body_ = nullptr;
  c.childIndex_ = -1;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  if (c.pending_)
    std::erase(impl_->pending, &c);
  else
    impl_->Unplace(c, true);
  c.pending_ = false;
  c.world_ = nullptr;
  // Only the address is kept, for DropDepartedPairs to compare with the remembered pairs later.
  impl_->departed.push_back(&c);
}

// Takes the collider out at once and queues it to be placed anew, with a new shape and perhaps
// another body. One that is already pending needs nothing, since Place reads its settings when it
// runs.
void PhysicsWorld::ColliderChanged(Collider& c) {
  if (c.world_ != this || c.pending_) return;
  impl_->Unplace(c, true);
  c.pending_ = true;
  impl_->pending.push_back(&c);
}

// Leaving the world does not clear ignored pairs; this does. The keys hold addresses, so without
// it a new collider at the same address would inherit the old one's pairs.
void PhysicsWorld::ForgetCollider(const Collider& c) {
  if (impl_->ignores.empty()) return;
  std::erase_if(impl_->ignores, [&](const PairKey& k) { return k.a == &c || k.b == &c; });
}

// The body starts with an empty compound and is not yet in the Bullet world. Being queued in
// dirtyBodies makes the next Flush run RebuildBody, which builds the real shape and adds it.
void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.world_) return;
  std::unique_ptr<Entry> owned = impl_->NewEntry();
  Entry* e = owned.get();
  e->kind = Entry::Kind::Body;
  e->rigidbody = &rb;
  e->compound = true;
  e->shape = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(rb.SafeMass(), nullptr, e->shape.get());
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(e);
  // Without this flag, adding the body to the world would overwrite its own gravity with the
  // world's.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  Vec3 com;
  Quat q;
  rb.PoseFromTransform(com, q);
  body->setWorldTransform(ToBt(com, q));
  body->setInterpolationWorldTransform(body->getWorldTransform());
  btRigidBody* b = body.get();
  e->object = std::move(body);
  rb.entry_ = e;
  rb.world_ = this;
  rb.writtenVersion_ = rb.transform().worldVersion();
  rb.ApplySettings();
  // Velocities kept in the Rigidbody, including those RemoveBody saved, carry over into the new
  // Bullet body.
  b->setLinearVelocity(ToBt(rb.velocity_));
  b->setAngularVelocity(ToBt(rb.angularVelocity_));
  Impl::ListAdd(impl_->bodies, std::move(owned));
  impl_->dirtyBodies.push_back(&rb);
  // Colliders below it that were static (or parts of a body further up) join it.
  rb.gameObject().ForEachComponentInChildren<Collider>([this](Collider& c) {
    if (c.world_ == this && !c.pending_) ColliderChanged(c);
  });
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Entry* e = rb.entry_;
  if (!e) {
    rb.world_ = nullptr;
    return;
  }
  auto* body = static_cast<btRigidBody*>(e->object.get());
  // Vehicles on this body stop before the chassis goes.
  std::vector<Impl::BodyAction>& detached = impl_->detachedScratch;
  detached.clear();
  // Matching actions are moved out of the list before any callback runs, so an onDetach that
  // changes the list cannot disturb the erase.
  std::erase_if(impl_->actions, [&](Impl::BodyAction& a) {
    if (a.body != &rb) return false;
    impl_->world.removeAction(a.action);
    detached.push_back(std::move(a));
    return true;
  });
  for (auto& a : detached)
    if (a.onDetach) a.onDetach();
  detached.clear();
  rb.velocity_ = FromBt(body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(body->getAngularVelocity());
  if (body->getBroadphaseHandle()) {
    impl_->WakeAround(*body);
    impl_->world.removeRigidBody(body);
  }
  std::erase(impl_->dirtyBodies, &rb);
  std::unique_ptr<Entry> owned = Impl::ListRemove(impl_->bodies, e);
  // The orphans are the colliders in the body's shape and the standalone ones that follow it. They
  // are gathered first because Unplace below reorders the standalone list.
  std::vector<Collider*>& orphans = impl_->collidersScratch;
  orphans.clear();
  for (Collider* c : e->children)
    if (c) orphans.push_back(c);
  for (auto& s : impl_->standalone)
    if (s->rigidbody == &rb) orphans.push_back(s->collider);
  // Cleared before the orphans are queued, so that NearestBody passes over this body and they
  // become static or join a body further up.
  rb.entry_ = nullptr;
  rb.world_ = nullptr;
  for (Collider* c : orphans) {
    // Shapes of the body's own children go with its entry in Retire, so only the links are cut
    // here. A follower has an object of its own, which Unplace destroys.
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
  impl_->Retire(std::move(owned));
}

// The action is not owned here: the caller keeps it alive until it calls RemoveBodyAction or
// onDetach runs. RemoveBodyAction does not call onDetach; only the removal of the body does.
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
  auto* body = static_cast<btRigidBody*>(e->object.get());
  bool inWorld = body->getBroadphaseHandle() != nullptr;
  // Taking the body out and adding it again makes Bullet form its pairs anew. The filter treats
  // dynamic and kinematic bodies differently, so the old pairs could be wrong for the new type.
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
  auto* body = static_cast<btRigidBody*>(e->object.get());
  bool inWorld = body->getBroadphaseHandle() != nullptr;
  // The shape must not be replaced while the body is in the world, because its pairs and contacts
  // refer to the old one.
  if (inWorld) world.removeRigidBody(body);

  std::vector<Collider*>& kids = collidersScratch;
  // Slots emptied by Unplace are left out, which closes the gaps in the child list.
  kids.clear();
  for (Collider* c : e->children)
    if (c) kids.push_back(c);
  Vec3 com;
  Quat q;
  rb.PoseFromTransform(com, q);
  btTransform bodyPose = ToBt(com, q);
  // Turns world poses into poses relative to the body's centre of mass. With that centre at
  // (0,2,0), no rotation, and a collider centred at (0,3,0), the child sits at (0,1,0).
  btTransform inv = bodyPose.inverse();

  DeleteShapes(*e);
  e->children.assign(kids.begin(), kids.end());
  e->childVersions.assign(kids.size(), 0);
  std::vector<btTransform>& locals = localsScratch;
  std::vector<std::unique_ptr<btCollisionShape>>& shapes = shapesScratch;
  locals.clear();
  shapes.clear();
  for (size_t i = 0; i < kids.size(); ++i) {
    Collider* c = kids[i];
    Vec3 p;
    Quat r;
    ColliderPose(*c, p, r);
    locals.push_back(inv * ToBt(p, r));
    shapes.push_back(c->CreateShape(c->transform().lossyScale()));
    e->childVersions[i] = c->transform().worldVersion();
  }
  btTransform identity = btTransform::getIdentity();
  // A collider offset or turned from the centre of mass still needs a compound to hold its local
  // pose, and a body without any shape gets an empty compound.
  if (shapes.size() == 1 && shapes[0] && NearlySame(locals[0], identity)) {
    // One collider centred on the body: Bullet gets the plain shape, which
    // collides faster than a compound of one.
    e->shape = std::move(shapes[0]);
    e->shape->setUserPointer(kids[0]);
    e->compound = false;
    kids[0]->childIndex_ = 0;
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    std::vector<Collider*>& placed = placedScratch;
    placed.clear();
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (!shapes[i]) continue;
      shapes[i]->setUserPointer(kids[i]);
      // The index comes from the compound rather than from i because null shapes are skipped: for
      // shapes A, null, B, the child B gets index 1. The children list is rebuilt from placed
      // below so that it matches.
      kids[i]->childIndex_ = compound->getNumChildShapes();
      compound->addChildShape(locals[i], shapes[i].get());
      e->childShapes.push_back(std::move(shapes[i]));
      placed.push_back(kids[i]);
    }
    e->children.assign(placed.begin(), placed.end());
    e->childVersions.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) e->childVersions[i] = placed[i]->transform().worldVersion();
    e->shape = std::move(compound);
    e->compound = true;
  }
  // Until this call the Bullet body still points at the shape DeleteShapes freed, so nothing in
  // between may use it.
  body->setCollisionShape(e->shape.get());
  body->setWorldTransform(bodyPose);
  body->setInterpolationWorldTransform(bodyPose);
  // Marks the current transform as known, so the next step does not take it for a move by code.
  rb.writtenVersion_ = rb.transform().worldVersion();
  rb.ApplyMass();
  rb.ApplyConstraints();
  // Runs whether or not the body was in the world before, so this is also where a new body first
  // enters it.
  world.addRigidBody(body, kBodyGroup, kBodyGroup | kStaticGroup);
  rb.ApplySettings();
  body->activate(true);
}

// Picks one of three roles: a solid collider under a body becomes part of its shape, a trigger or
// static-only collider under a body gets its own object that follows it, and one without a body
// becomes static.
void PhysicsWorld::Impl::Place(Collider& c) {
  c.pending_ = false;
  c.placedHierarchy_ = c.transform().hierarchyVersion();
  Rigidbody* rb = NearestBody(c);
  c.body_ = rb;
  if (rb && !c.isTrigger() && !c.staticOnly()) {
    Entry* e = rb->entry_;
    // The children list is now longer than childVersions and the compound; the rebuild later in
    // the same Flush pass brings them back in line.
    e->children.push_back(&c);
    c.entry_ = e;
    if (std::find(dirtyBodies.begin(), dirtyBodies.end(), rb) == dirtyBodies.end()) dirtyBodies.push_back(rb);
    return;
  }
  Vec3 scale = c.transform().lossyScale();
  std::unique_ptr<btCollisionShape> shape = c.CreateShape(scale);
  // The collider then has no entry and is no longer pending, so it is tried again only after
  // ColliderChanged or a new join.
  if (!shape) return;  // nothing to collide with (an empty mesh)
  std::unique_ptr<Entry> owned = NewEntry();
  Entry* e = owned.get();
  e->kind = Entry::Kind::Standalone;
  e->collider = &c;
  e->rigidbody = rb;
  e->scale = scale;
  e->trigger = c.isTrigger();
  shape->setUserPointer(&c);
  auto object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = object.get();
  o->setCollisionShape(shape.get());
  o->setUserPointer(e);
  e->shape = std::move(shape);
  e->object = std::move(object);
  int flags = 0;
  if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Kinematic tells Bullet that the object is moved from outside, as a follower is by its body;
  // the rest are static.
  flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  Vec3 p;
  Quat q;
  ColliderPose(c, p, q);
  o->setWorldTransform(ToBt(p, q));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  // Recorded so that PushMovedColliders acts only on moves made after this placement.
  e->version = c.transform().worldVersion();
  c.entry_ = e;
  c.childIndex_ = -1;
  if (rb) {
    // A follower is in the body group and can pair with static objects as well as bodies; a static
    // one pairs only with the body group.
    world.addCollisionObject(o, kBodyGroup, kBodyGroup | kStaticGroup);
    o->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    world.addCollisionObject(o, kStaticGroup, kBodyGroup);
    // Static objects sleep: Bullet then skips them against sleeping bodies.
    o->forceActivationState(ISLAND_SLEEPING);
    if (!e->trigger) WakeAround(*o);
  }
  // Bounds as a step would leave them (grown by the contact threshold): a
  // sleeping object's are not refreshed by the step.
  world.updateSingleAabb(o);
  ListAdd(standalone, std::move(owned));
}

// Colliders are placed before bodies are rebuilt, so three colliders joining one body cost a
// single rebuild. The loop repeats until both queues are empty, and a nested call returns at once,
// leaving its work to the outer loop.
void PhysicsWorld::Flush() {
  Impl& im = *impl_;
  if (im.flushing) return;
  im.flushing = true;
  while (!im.pending.empty() || !im.dirtyBodies.empty()) {
    std::vector<Collider*>& pending = im.pendingScratch;
    // Swapping leaves the live queue empty, so anything queued during this pass waits for the next
    // one and cannot disturb the iteration.
    pending.swap(im.pending);
    for (Collider* c : pending)
      if (c->pending_ && c->world_ == this) im.Place(*c);
    pending.clear();
    std::vector<Rigidbody*>& dirty = im.dirtyScratch;
    dirty.swap(im.dirtyBodies);
    for (Rigidbody* rb : dirty)
      if (rb->entry_) im.RebuildBody(*rb);
    dirty.clear();
  }
  im.flushing = false;
}

// ---- Ignored pairs ----

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  PairKey key = MakeKey(&a, &b);
  // Both insert and erase report whether the set changed, so a repeated call costs no refresh of
  // the pairs.
  bool changed = ignore ? impl_->ignores.insert(key).second : impl_->ignores.erase(key) > 0;
  if (!changed) return;
  if (ignore) {
    // These callbacks are global to Bullet and serve every world, so ChildPairAllowed asks the
    // collider's own world. They stay in place once set.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    impl_->pairs.Erase(key);  // an ignored pair stops touching at once, silently
  }
  // Pending colliders get their Bullet objects first, so the refresh below can find them.
  Flush();
  // Rebuild the broadphase pairs of both so the filter sees the change.
  for (Collider* c : {&a, &b})
    if (c->world_ == this && c->entry_ && c->entry_->object->getBroadphaseHandle())
      impl_->world.refreshBroadphaseProxy(c->entry_->object.get());
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const { return impl_->Ignored(&a, &b); }

}  // namespace rb
