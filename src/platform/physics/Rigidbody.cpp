/*
 * Keeps one body's settings and velocities and carries them over to Bullet. OnEnable hands the
 * component to the scene's PhysicsWorld; OnDisable and the destructor take it out. While a Bullet
 * body exists, velocities are read from and written to it; otherwise the component's own fields
 * stand in, so they can be set beforehand. Setters store the value first and then push it, and
 * ApplySettings pushes the whole set at once. Angular velocity is degrees per second for callers
 * but radians inside.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace rb {

namespace {

// Turns freeze bits into a multiplier per axis: 0 where frozen, 1 where free. With only the x bit
// set the result is (0, 1, 1).
Vec3 AxisFactor(int constraints, int xBit, int yBit, int zBit) {
  return Vec3((constraints & xBit) ? 0.0f : 1.0f, (constraints & yBit) ? 0.0f : 1.0f,
              (constraints & zBit) ? 0.0f : 1.0f);
}

}  // namespace

// Covers a body destroyed while it is still in a world.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

// Null while there is no entry, so each caller has to handle that case.
btRigidBody* Rigidbody::bulletBody() const {
  return entry_ ? static_cast<btRigidBody*>(entry_->object.get()) : nullptr;
}

float Rigidbody::SafeMass() const { return std::max(mass_, 1e-5f); }

void Rigidbody::SetMass(float mass) {
  if (!(mass > 0.0f)) mass = 1e-5f;  // also catches NaN
  mass_ = mass;
  ApplyMass();
  Activate();
}

void Rigidbody::SetDrag(float drag) {
  // Negative drag becomes 0, and so does NaN, because the 0 comes first in std::max.
  drag_ = std::max(0.0f, drag);
  Activate();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  Activate();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (btRigidBody* b = bulletBody()) b->setGravity(on ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
  Activate();
}

void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (world_) world_->BodyTypeChanged(*this);
}

void Rigidbody::SetConstraints(int mask) {
  // Bits outside kFreezeAll are dropped.
  constraints_ = mask & kFreezeAll;
  ApplyConstraints();
  Activate();
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  if (world_) world_->BodyShapeChanged(*this);
}

void Rigidbody::SetSleepThreshold(float speed) {
  sleepThreshold_ = std::max(0.0f, speed);
  ApplySettings();
}

// Does nothing without a Bullet body, so values set earlier wait in the fields until this runs
// with one.
void Rigidbody::ApplySettings() {
  btRigidBody* b = bulletBody();
  if (!b) return;
  b->setDamping(0, 0);  // drag is applied by the world, as velocity × 1/(1 + drag·dt)
  b->setSleepingThresholds(sleepThreshold_, sleepThreshold_);
  // forceActivationState is needed because Bullet's setActivationState refuses to leave
  // DISABLE_DEACTIVATION. A threshold of 0 keeps the body awake for good; raising it again makes
  // the body active and able to sleep.
  if (sleepThreshold_ <= 0.0f || isKinematic_)
    b->forceActivationState(DISABLE_DEACTIVATION);
  else if (b->getActivationState() == DISABLE_DEACTIVATION)
    b->forceActivationState(ACTIVE_TAG);
  // Given as an acceleration; setMassProps, called from ApplyMass below, recomputes the gravity
  // force from it and the current mass.
  b->setGravity(useGravity_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
  ApplyMass();
  ApplyConstraints();
}

void Rigidbody::ApplyMass() {
  btRigidBody* b = bulletBody();
  if (!b) return;
  if (isKinematic_) {
    b->setMassProps(0, btVector3(0, 0, 0));
    // Bullet marks zero-mass bodies static; a kinematic body must stay in the
    // moving list so that it pushes what it touches.
    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    float m = SafeMass();
    btVector3 inertia(0, 0, 0);
    // An empty shape has no volume to derive inertia from, so the fallback below is used; a mass
    // of 2 then gets 0.2 on each axis.
    bool hasShape = entry_->compound ? static_cast<btCompoundShape*>(entry_->shape.get())->getNumChildShapes() > 0
                                     : entry_->shape != nullptr && !entry_->children.empty();
    if (hasShape)
      entry_->shape->calculateLocalInertia(m, inertia);
    else
      inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a ball of radius 0.5
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setMassProps(m, inertia);  // keeps the velocity: the bus changes mass mid-flight
  }
  // setMassProps changes only the local inertia; this refreshes the world-space tensor that
  // torques go through.
  b->updateInertiaTensor();
}

void Rigidbody::ApplyConstraints() {
  btRigidBody* b = bulletBody();
  Vec3 lin = AxisFactor(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
  Vec3 ang = AxisFactor(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
  // Without a Bullet body the limits act on the stored velocities, and the frozen pose comes from
  // the transform.
  if (!b) {
    velocity_ *= lin;
    angularVelocity_ *= ang;
    frozenPosition_ = transform().position();
    frozenRotation_ = transform().rotation();
    return;
  }
  b->setLinearFactor(ToBt(lin));
  b->setAngularFactor(ToBt(ang));
  // The factors only scale later forces and impulses, so motion already present on a frozen axis
  // is removed by hand.
  b->setLinearVelocity(b->getLinearVelocity() * ToBt(lin));
  b->setAngularVelocity(b->getAngularVelocity() * ToBt(ang));
  // The frozen pose is retaken on each call, including those that come through ApplySettings.
  frozenPosition_ = FromBt(b->getCenterOfMassPosition());
  frozenRotation_ = FromBt(b->getOrientation());
}

void Rigidbody::Activate() {
  // The true forces activation even for a kinematic body, and the call also restarts Bullet's
  // sleep timer.
  if (btRigidBody* b = bulletBody()) b->activate(true);
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = bulletBody()) return FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  Vec3 lin = AxisFactor(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
  if (btRigidBody* b = bulletBody()) {
    // Bullet does not apply the linear factor to a velocity set directly, so frozen axes are
    // masked here.
    b->setLinearVelocity(ToBt(v * lin));
    b->activate(true);
  } else {
    velocity_ = v * lin;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = bulletBody()) return FromBt(b->getAngularVelocity()) * kRad2Deg;
  return angularVelocity_ * kRad2Deg;
}

void Rigidbody::SetAngularVelocity(const Vec3& degreesPerSecond) {
  Vec3 ang = AxisFactor(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
  Vec3 w = degreesPerSecond * kDeg2Rad * ang;
  if (btRigidBody* b = bulletBody()) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

// Linear velocity plus spin cross offset from the centre of mass, in radians. Spinning at (0, 2,
// 0), a point at offset (1, 0, 0) gains (0, 0, -2).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (btRigidBody* b = bulletBody())
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
  return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = bulletBody()) return FromBt(b->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass_);
}

// Bullet places a body by its centre of mass, not by the object's origin, so the offset is applied
// here.
void Rigidbody::PoseFromTransform(Vec3& comPosition, Quat& rot) const {
  rot = transform().rotation();
  comPosition = transform().TransformPoint(centerOfMass_);
}

void Rigidbody::MovePosition(const Vec3& p) {
  // Must come first: PoseFromTransform below reads the new position back from the transform.
  transform().SetPosition(p);
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;  // a kinematic body is swept there by the next step
  Vec3 com;
  Quat q;
  PoseFromTransform(com, q);
  btTransform t = ToBt(com, q);
  b->setWorldTransform(t);
  b->setInterpolationWorldTransform(t);
  // Refreshes the bounds at once, so the broadphase does not keep the old place until the next
  // step.
  if (b->getBroadphaseHandle()) world_->bulletWorld()->updateSingleAabb(b);
  // Read after the write above, so it names the transform version that Bullet now matches.
  writtenVersion_ = transform().worldVersion();
  frozenPosition_ = com;
  b->activate(true);
}

void Rigidbody::MoveRotation(const Quat& q) {
  transform().SetRotation(q);
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  Vec3 com;
  Quat r;
  // The centre is recomputed as well, since turning about the object's origin swings an offset
  // centre of mass: (1, 0, 0) goes to (-1, 0, 0) after half a turn about y.
  PoseFromTransform(com, r);
  btTransform t = ToBt(com, r);
  b->setWorldTransform(t);
  b->setInterpolationWorldTransform(t);
  if (b->getBroadphaseHandle()) world_->bulletWorld()->updateSingleAabb(b);
  writtenVersion_ = transform().worldVersion();
  frozenRotation_ = r;
  b->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  btVector3 f = ToBt(force);
  // Forces add up until a step uses them, while impulses change the velocity at once. For mass 2
  // and a value of 10, Force accelerates by 5 and Acceleration by 10; Impulse adds a speed of 5
  // and VelocityChange 10.
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * SafeMass()); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * SafeMass()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Acceleration: {
      // Angular acceleration whatever the inertia: scale by the world inertia tensor.
      btMatrix3x3 inertia = b->getInvInertiaTensorWorld();
      // Bullet will multiply by the inverse inertia, which cancels this and leaves t as the
      // acceleration.
      b->applyTorque(inertia.inverse() * t);
      break;
    }
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    // Here t is in radians per second, unlike SetAngularVelocity; the angular factor keeps frozen
    // axes still.
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  btVector3 f = ToBt(force);
  // Bullet wants the offset from the centre of mass in world axes; a push off the centre line also
  // turns the body.
  btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * SafeMass(), rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * SafeMass(), rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  btRigidBody* b = bulletBody();
  if (!b || isKinematic_) return;
  // Distance to the nearest point of the body's bounds (0 inside them).
  btVector3 lo, hi;
  b->getAabb(lo, hi);
  Vec3 nearest = glm::clamp(center, FromBt(lo), FromBt(hi));
  float distance = Distance(nearest, center);
  float scale = 1.0f;
  // A radius of 0 or less means unlimited reach at full strength. Otherwise strength falls off
  // linearly: radius 10 and distance 4 give 0.6.
  if (radius > 0.0f) {
    if (distance > radius) return;
    scale = 1.0f - distance / radius;
  }
  Vec3 com = worldCenterOfMass();
  // The modifier lowers the origin of the push, tilting it upwards, but leaves the distance above
  // unchanged. A centre 3 to the side with modifier 4 gives a direction of 0.6 sideways and 0.8
  // up.
  Vec3 dir = Normalized(com - (center - vec3::up * upwardsModifier));
  if (dir == Vec3(0.0f)) dir = vec3::up;
  AddForce(dir * (force * scale), mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = bulletBody();
  return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  btRigidBody* b = bulletBody();
  // A body kept awake by a zero sleep threshold returns here with its velocity untouched.
  if (!b || isKinematic_ || b->getActivationState() == DISABLE_DEACTIVATION) return;
  // Cleared so that the body does not resume its old motion when woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Activate(); }

}  // namespace rb
