// The contact reports of a step. Bullet has no enter/stay/exit: after every
// step the pairs that touch are compared with the last step's, and the
// difference is delivered to the components of both sides.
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
using physics_detail::MakeKey;
using physics_detail::PairKey;
using physics_detail::PairState;

namespace {

// A new solid contact starts below this separation; Bullet keeps contact
// points a little beyond it, which gives resting contacts their hysteresis.
constexpr float kTouchDistance = 0.01f;
// A trigger overlap starts at penetration and ends once the shapes are this far apart.
constexpr float kTriggerRelease = 0.02f;

bool IsDynamicBody(const Entry* e) { return e->kind == Entry::Kind::Body && !e->rigidbody->isKinematic(); }

Vec3 MidPoint(const btManifoldPoint& pt) { return FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f); }

}  // namespace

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
  auto it = pairs.find(key);
  if (it == pairs.end()) {
    if (distance >= (trigger ? 0.0f : kTouchDistance)) return;
    pairs.emplace(key, PairState{key.a->serial(), key.b->serial(), step, trigger});
    ++pairsSeen;
    ContactEvent ev{trigger ? EventType::TriggerEnter : EventType::CollisionEnter, a, b, a->serial_, b->serial_,
                    point, normalTowardA};
    (trigger ? enters : collisions).push_back(ev);
    return;
  }
  if (it->second.seen == step) return;
  if (trigger && distance >= kTriggerRelease) return;  // counts as apart: exits below
  it->second.seen = step;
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
  if (!trigger && !IsDynamicBody(e0) && !IsDynamicBody(e1)) return;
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
    if (found == candidates.end()) candidates.push_back(here);
    else if (pt.getDistance() < found->distance) *found = here;
  }
  for (const ContactCandidate& c : candidates) Observe(c.a, c.b, c.distance, c.point, c.normal, trigger);
}

// Pairs not seen this step have come apart: triggers report an exit.
void PhysicsWorld::Impl::CollectExits() {
  for (auto it = pairs.begin(); pairsSeen != pairs.size() && it != pairs.end();) {
    if (it->second.seen == step) {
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
    it = pairs.erase(it);
  }
  // Exits come out of a hash map: put them in a repeatable order.
  std::sort(exits.begin(), exits.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
  });
}

void PhysicsWorld::Impl::CollectContacts() {
  enters.clear();
  stays.clear();
  exits.clear();
  collisions.clear();
  pairsSeen = 0;
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) ObserveManifold(*dispatcher.getManifoldByIndexInternal(i));
  CollectExits();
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
