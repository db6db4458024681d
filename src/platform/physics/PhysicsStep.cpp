// One physics step: what code moved goes into Bullet, Bullet steps, the
// bodies' drag, constraints and poses come back out, and the step's contacts
// are reported (PhysicsContacts.cpp).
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
  Flush();  // 1. colliders that joined or changed, bodies that changed
  im.PushMovedColliders();  // 2. what code moved
  im.PushMovedBodies();
  Flush();  //    bodies whose child colliders moved
  ++im.step;
  im.BeginContacts();
  im.world.stepSimulation(dt, 0, dt);  // 3. (trigger pairs are observed inside it)
  ++stepCount_;
  im.FinishBodies(dt);  // 4.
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
    t.SetPositionAndRotation(origin, q);
    rb.writtenVersion_ = t.worldVersion();
    for (size_t i = 0; i < e->children.size(); ++i)
      if (e->children[i]) e->childVersions[i] = e->children[i]->transform().worldVersion();
  }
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
