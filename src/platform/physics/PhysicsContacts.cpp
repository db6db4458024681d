// The contact reports of a step. Bullet has no enter/stay/exit: after every
// step the pairs that touch are compared with the last step's, and the
// difference is delivered to the components of both sides.
//
// A trigger only needs to know whether two shapes overlap and, once they do,
// whether they are still within kTriggerRelease; Bullet's narrowphase would
// find contact points and, for shapes inside each other (a shot in a
// 50-metre zone), the penetration depth as well. So the near callback
// answers pairs with a trigger itself, with GJK distances, and hands every
// other pair to Bullet.
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

using physics_detail::ContactCandidate;
using physics_detail::ContactEvent;
using physics_detail::Entry;
using physics_detail::EntryOf;
using physics_detail::EventType;
using physics_detail::IsDynamicBody;
using physics_detail::MakeKey;
using physics_detail::PairKey;
using physics_detail::PairState;

namespace {

// A new solid contact starts below this separation; Bullet keeps contact
// points a little beyond it, which gives resting contacts their hysteresis.
constexpr float kTouchDistance = 0.01f;
// A trigger overlap starts at penetration and ends once the shapes are this far apart.
constexpr float kTriggerRelease = 0.02f;

Vec3 MidPoint(const btManifoldPoint& pt) {
  return FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
}

// The distance between two convex shapes, margins included. Shapes whose
// cores overlap get -1: a trigger needs no depth.
float ConvexDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  struct Closest : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    float distance = 0.0f;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
      found = true;
      distance = depth;
    }
  } closest;
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector gjk(&a, &b, &simplex, nullptr);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
  gjk.getClosestPoints(input, closest, nullptr);
  return closest.found ? closest.distance : -1.0f;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto& ours = static_cast<physics_detail::Dispatcher&>(dispatcher);
  if (!o0->hasContactResponse() || !o1->hasContactResponse())
    if (ours.impl.ObserveTriggerPair(*o0, *o1)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool OlderFirst(const ContactEvent& x, const ContactEvent& y) {
  return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}

}  // namespace

physics_detail::Dispatcher::Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& world)
    : btCollisionDispatcher(config), impl(world) {
  setNearCallback(&NearCallback);
}

// A pair with a trigger: the trigger against the other side's solid parts
// (each part of a body on its own), one observation per collider pair.
bool PhysicsWorld::Impl::ObserveTriggerPair(btCollisionObject& o0, btCollisionObject& o1) {
  Entry* e0 = EntryOf(&o0);
  Entry* e1 = EntryOf(&o1);
  if (!e0 || !e1) return false;
  if (!e0->trigger) {
    std::swap(e0, e1);
  }
  btCollisionObject& trigger = *e0->object;
  btCollisionObject& other = *e1->object;
  const btCollisionShape* triggerShape = trigger.getCollisionShape();
  const btCollisionShape* otherShape = other.getCollisionShape();
  if (!triggerShape->isConvex()) return false;
  const auto& convex = *static_cast<const btConvexShape*>(triggerShape);
  if (!e1->compound) {
    if (!otherShape->isConvex()) return false;
    float d = ConvexDistance(convex, trigger.getWorldTransform(), *static_cast<const btConvexShape*>(otherShape),
                             other.getWorldTransform());
    Observe(e0->ColliderAt(-1), e1->ColliderAt(-1), d, Vec3(0.0f), Vec3(0.0f), true);
    return true;
  }
  const auto& compound = *static_cast<const btCompoundShape*>(otherShape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!compound.getChildShape(i)->isConvex()) return false;
  btVector3 lo, hi;
  triggerShape->getAabb(trigger.getWorldTransform(), lo, hi);
  btVector3 pad(kTriggerRelease, kTriggerRelease, kTriggerRelease);
  lo -= pad;
  hi += pad;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const auto& child = *static_cast<const btConvexShape*>(compound.getChildShape(i));
    btTransform at = other.getWorldTransform() * compound.getChildTransform(i);
    btVector3 childLo, childHi;
    child.getAabb(at, childLo, childHi);
    if (!TestAabbAgainstAabb2(lo, hi, childLo, childHi)) continue;  // apart: not seen, so it exits
    float d = ConvexDistance(convex, trigger.getWorldTransform(), child, at);
    Observe(e0->ColliderAt(-1), e1->ColliderAt(i), d, Vec3(0.0f), Vec3(0.0f), true);
  }
  return true;
}

// Notes one touching pair of the step: a new pair enters (when close enough),
// a known one stays.
void PhysicsWorld::Impl::Observe(Collider* a, Collider* b, float distance, const Vec3& point, Vec3 normalTowardA,
                                 bool trigger) {
  if (!a || !b || Ignored(a, b)) return;
  // The older collider comes first, so callbacks run in a repeatable order.
  if (b->serial_ < a->serial_) {
    std::swap(a, b);
    normalTowardA = -normalTowardA;
  }
  PairKey key = MakeKey(a, b);
  PairState* known = pairs.Find(key);
  // A pair of colliders that has left and joined again (or another collider
  // at a freed one's address) starts afresh.
  if (known && (known->serialA != key.a->serial() || known->serialB != key.b->serial())) {
    pairs.Erase(key);
    known = nullptr;
  }
  if (!known) {
    if (distance >= (trigger ? 0.0f : kTouchDistance)) return;
    pairs.Add(key, PairState{key.a->serial(), key.b->serial(), step, trigger});
    ++pairsSeen;
    ContactEvent ev{trigger ? EventType::TriggerEnter : EventType::CollisionEnter,
                    a,
                    b,
                    a->serial_,
                    b->serial_,
                    point,
                    normalTowardA};
    (trigger ? enters : collisions).push_back(ev);
    return;
  }
  if (known->seen == step) return;
  if (trigger && distance >= kTriggerRelease) return;  // counts as apart: exits below
  known->seen = step;
  ++pairsSeen;
  if (trigger) stays.push_back({EventType::TriggerStay, a, b, a->serial_, b->serial_, point, normalTowardA});
}

// The touching collider pairs of one manifold: the closest point of each.
void PhysicsWorld::Impl::ObserveManifold(btPersistentManifold& m) {
  int n = m.getNumContacts();
  if (n == 0) return;
  Entry* e0 = EntryOf(m.getBody0());
  Entry* e1 = EntryOf(m.getBody1());
  if (!e0 || !e1 || (!e0->rigidbody && !e1->rigidbody)) return;
  bool trigger = e0->trigger || e1->trigger;
  if (!trigger && !IsDynamicBody(*e0) && !IsDynamicBody(*e1)) return;
  if (!e0->compound && !e1->compound) {
    int best = 0;
    for (int p = 1; p < n; ++p)
      if (m.getContactPoint(p).getDistance() < m.getContactPoint(best).getDistance()) best = p;
    const btManifoldPoint& pt = m.getContactPoint(best);
    Observe(e0->ColliderAt(-1), e1->ColliderAt(-1), pt.getDistance(), MidPoint(pt), FromBt(pt.m_normalWorldOnB),
            trigger);
    return;
  }
  candidates.clear();
  for (int p = 0; p < n; ++p) {
    const btManifoldPoint& pt = m.getContactPoint(p);
    Collider* a = e0->ColliderAt(e0->compound ? pt.m_index0 : -1);
    Collider* b = e1->ColliderAt(e1->compound ? pt.m_index1 : -1);
    auto found = std::find_if(candidates.begin(), candidates.end(),
                              [&](const ContactCandidate& c) { return c.a == a && c.b == b; });
    ContactCandidate here{a, b, pt.getDistance(), MidPoint(pt), FromBt(pt.m_normalWorldOnB)};
    if (found == candidates.end())
      candidates.push_back(here);
    else if (pt.getDistance() < found->distance)
      *found = here;
  }
  for (const ContactCandidate& c : candidates) Observe(c.a, c.b, c.distance, c.point, c.normal, trigger);
}

// Pairs not seen this step have come apart: triggers report an exit.
void PhysicsWorld::Impl::CollectExits() {
  if (pairsSeen == pairs.size()) return;
  pairs.Filter([this](const PairKey& key, const PairState& state) {
    if (state.seen == step) return true;
    if (state.trigger) {
      auto* a = const_cast<Collider*>(key.a);
      auto* b = const_cast<Collider*>(key.b);
      uint32_t sa = state.serialA, sb = state.serialB;
      if (sb < sa) {
        std::swap(a, b);
        std::swap(sa, sb);
      }
      exits.push_back({EventType::TriggerExit, a, b, sa, sb});
    }
    return false;
  });
}

void PhysicsWorld::Impl::BeginContacts() {
  DropDepartedPairs();
  enters.clear();
  stays.clear();
  exits.clear();
  collisions.clear();
  pairsSeen = 0;
}

// After the step: the solid pairs from Bullet's manifolds, then the exits.
// Every list goes out by the colliders' age, whatever order Bullet found
// the pairs in.
void PhysicsWorld::Impl::CollectContacts() {
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) ObserveManifold(*dispatcher.getManifoldByIndexInternal(i));
  CollectExits();
  for (auto* list : {&enters, &stays, &exits, &collisions}) std::sort(list->begin(), list->end(), OlderFirst);
}

// One event to the components of one side. Anything may be destroyed or
// deactivated by a callback, so every call checks that both colliders are
// still in the world as they were.
void PhysicsWorld::Impl::Deliver(const ContactEvent& ev, bool toA) {
  auto valid = [this](Collider* c, uint32_t serial) {
    return c->alive() && c->world_ == &owner && c->serial_ == serial;
  };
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
}

void PhysicsWorld::Impl::DispatchContacts() {
  for (auto* list : {&enters, &stays, &exits, &collisions})
    for (const ContactEvent& ev : *list) {
      Deliver(ev, true);
      Deliver(ev, false);
    }
}

}  // namespace rb
