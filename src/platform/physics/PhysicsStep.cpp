// One physics step: what code moved goes into Bullet, Bullet steps, the
// bodies' drag, constraints and poses come back out, and the step's contacts
// are reported (PhysicsContacts.cpp).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

using physics_detail::ColliderPose;
using physics_detail::Entry;
using physics_detail::NearlySame;

void PhysicsWorld::FixedStep(float dt) {
  Impl& im = *impl_;
  Flush();                  // 1. colliders that joined or changed, bodies that changed
  im.PushMovedColliders();  // 2. what code moved
  im.PushMovedBodies();
  Flush();  //    bodies whose child colliders moved
  ++im.step;
  im.BeginContacts();
  im.world.stepSimulation(dt, 0, dt);  // 3. (trigger pairs are observed inside it)
  ++stepCount_;
  im.FinishBodies(dt);   // 4.
  im.CollectContacts();  // 5.
  im.DispatchContacts();
}

// Static colliders and triggers whose transform code moved. Backwards: a
// collider that has to be placed anew leaves the list by swapping with one
// already seen.
void PhysicsWorld::Impl::PushMovedColliders() {
  for (size_t i = standalone.size(); i-- > 0;) {
    Entry* e = standalone[i].get();
    Collider& c = *e->collider;
    const Transform& t = c.transform();
    if (t.worldVersion() == e->version) continue;
    e->version = t.worldVersion();
    // Scaled, or moved under (or out from under) a body by a new parent.
    if (t.lossyScale() != e->scale || MovedToAnotherBody(c, e->rigidbody)) {
      owner.ColliderChanged(c);
      continue;
    }
    Vec3 p;
    Quat q;
    ColliderPose(c, p, q);
    btCollisionObject& o = *e->object;
    // A static solid moved by code wakes the bodies where it was (they may
    // rest on it) and where it is now: one query over both. Triggers hold
    // nothing up, and see sleeping bodies anyway.
    bool wakes = !e->rigidbody && !e->trigger;
    btVector3 lo, hi;
    if (wakes) o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setWorldTransform(ToBt(p, q));
    world.updateSingleAabb(&o);
    if (!wakes) continue;
    btVector3 nowLo, nowHi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), nowLo, nowHi);
    lo.setMin(nowLo);
    hi.setMax(nowHi);
    WakeAround(lo, hi, physics_detail::LayerOfObject(o));
  }
}

// Bodies whose transform code set (kinematic ones follow it, dynamic ones are
// teleported), and bodies whose child colliders code moved (their shape is
// rebuilt by the Flush that follows).
void PhysicsWorld::Impl::PushMovedBodies() {
  for (auto& owned : bodies) {
    Entry* e = owned.get();
    Rigidbody& rb = *e->rigidbody;
    auto* body = static_cast<btRigidBody*>(e->object.get());
    const Transform& t = rb.transform();
    bool reshape = false;
    for (size_t i = 0; i < e->children.size(); ++i) {
      Collider* c = e->children[i];
      if (!c || &c->gameObject() == &rb.gameObject()) continue;
      uint32_t v = c->transform().worldVersion();
      if (v == e->childVersions[i]) continue;
      e->childVersions[i] = v;
      if (MovedToAnotherBody(*c, &rb)) {  // re-parented away from this body
        owner.ColliderChanged(*c);
        continue;
      }
      Vec3 com, p;
      Quat q, r;
      rb.PoseFromTransform(com, q);
      ColliderPose(*c, p, r);
      btTransform local = ToBt(com, q).inverse() * ToBt(p, r);
      btTransform current = e->compound
                                ? static_cast<btCompoundShape*>(e->shape.get())->getChildTransform(c->childIndex_)
                                : btTransform::getIdentity();
      if (!NearlySame(local, current)) reshape = true;
    }
    if (reshape) owner.BodyShapeChanged(rb);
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
      world.updateSingleAabb(body);
    }
    rb.velocityBeforeStep_ = FromBt(body->getLinearVelocity());
    e->wasAwake = body->isActive();
  }
}

// Drag, constraints, then the poses of the bodies that moved back into their
// transforms.
void PhysicsWorld::Impl::FinishBodies(float dt) {
  const bool presenting = Engine::HasCurrent() && Engine::Current().presentsPoses();
  for (auto& owned : bodies) {
    Entry* e = owned.get();
    Rigidbody& rb = *e->rigidbody;
    auto* body = static_cast<btRigidBody*>(e->object.get());
    if (rb.isKinematic() || (!body->isActive() && !e->wasAwake)) continue;
    if (rb.drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * (1.0f / (1.0f + rb.drag_ * dt)));
    if (rb.angularDrag_ > 0.0f)
      body->setAngularVelocity(body->getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag_ * dt)));
    btTransform pose = body->getWorldTransform();
    if (rb.constraints_) {
      ApplyConstraints(rb, *body, pose);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
    }
    Transform& t = rb.transform();
    Quat q = FromBt(pose.getRotation());
    Vec3 origin = FromBt(pose.getOrigin());
    if (rb.centerOfMass_ != Vec3(0.0f)) origin -= q * (rb.centerOfMass_ * t.lossyScale());
    if (presenting) {
      e->poseFrom = t.position();
      e->turnFrom = t.rotation();
      e->poseTo = origin;
      e->turnTo = q;
      e->posedStep = step;
    }
    t.SetPositionAndRotation(origin, q);
    NoteWritten(*e);
  }
}

// The body's transform as physics left it: not a move by code.
void PhysicsWorld::Impl::NoteWritten(Entry& e) {
  e.rigidbody->writtenVersion_ = e.rigidbody->transform().worldVersion();
  for (size_t i = 0; i < e.children.size(); ++i)
    if (e.children[i]) e.childVersions[i] = e.children[i]->transform().worldVersion();
}

// The body's transform was just set once, not by code: each child collider
// moved with it once, and one that code has also moved since the last step
// keeps that news for the next step.
void PhysicsWorld::Impl::NoteMovedOnce(Entry& e) {
  e.rigidbody->writtenVersion_ = e.rigidbody->transform().worldVersion();
  for (size_t i = 0; i < e.children.size(); ++i)
    if (e.children[i] && e.childVersions[i] + 1 == e.children[i]->transform().worldVersion()) ++e.childVersions[i];
}

void PhysicsWorld::PresentPoses(float stepFraction) {
  Impl& im = *impl_;
  im.presented.clear();
  for (auto& owned : im.bodies) {
    Entry& e = *owned;
    Rigidbody& rb = *e.rigidbody;
    Transform& t = rb.transform();
    // Only what the last step moved, and not what code has moved since.
    if (e.posedStep != im.step || t.worldVersion() != rb.writtenVersion_) continue;
    im.presented.push_back({Ref<Rigidbody>(rb), t.localPosition(), t.localRotation()});
    t.SetPositionAndRotation(glm::mix(e.poseFrom, e.poseTo, stepFraction),
                             glm::slerp(e.turnFrom, e.turnTo, stepFraction));
    im.NoteMovedOnce(e);
  }
}

void PhysicsWorld::RestorePoses() {
  Impl& im = *impl_;
  for (const Impl::Presented& p : im.presented) {
    Rigidbody* rb = p.body.get();
    if (!rb || rb->world_ != this || !rb->entry_) continue;
    Entry& e = *rb->entry_;
    Transform& t = rb->transform();
    if (t.worldVersion() != rb->writtenVersion_) continue;  // code moved it since: that move stands
    t.SetLocalPose(p.localPosition, p.localRotation);
    im.NoteMovedOnce(e);
  }
  im.presented.clear();
}

// Holds the frozen axes of a body: its rotation about them and its position
// along them.
void PhysicsWorld::Impl::ApplyConstraints(Rigidbody& rb, btRigidBody& body, btTransform& pose) {
  int frozen = rb.constraints_;
  if (frozen & kFreezeRotation) {
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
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
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  }
}

}  // namespace rb
