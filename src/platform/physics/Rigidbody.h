#pragma once
// A body moved by the physics world. Its colliders are the solid colliders on
// its object and on the objects below it (down to the next Rigidbody). Every
// setting may change at any time, also while the body moves: changing mass
// keeps the velocity (momentum is not conserved, the bus switches 2000 kg to
// 60 kg mid-flight and must not jolt).
//
// Units: world units, seconds, kilograms; angular velocity in degrees per second.
// Drag removes velocity × drag·dt/(1 + drag·dt) each step (angular drag likewise).
// Constraints freeze world axes: 80 (rotation X + Z) leaves a body that only
// turns about the vertical.
//
// A kinematic body follows its transform; others move it. A dynamic body whose
// transform is set by code is teleported there. A sleeping body wakes whenever
// it is pushed, its velocity or settings are set, or a collider near it moves.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

class btRigidBody;

namespace rb {

class PhysicsWorld;
namespace physics_detail {
struct Entry;
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  int constraints() const { return constraints_; }
  void SetConstraints(int mask);
  // Centre of mass in the object's local frame (default: the object's origin).
  const Vec3& centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);
  // Linear speed below which a resting body may fall asleep; 0 never sleeps.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float speed);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // degrees per second, world axes
  void SetAngularVelocity(const Vec3& degreesPerSecond);
  // Velocity of the body at a world point (linear plus the spin's share).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Moves the body (and its transform) at once; a dynamic body keeps its velocity.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  // Torques are physical (newton metres, radians): VelocityChange adds radians
  // per second, unlike angularVelocity().
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Pushes away from center with force × (1 − distance/radius), distance taken
  // to the nearest point of the body's bounds; nothing beyond radius (radius 0:
  // no fall-off). upwardsModifier lowers the apparent centre by that much, so
  // the push lifts bodies. Applied at the centre of mass.
  void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // Engine internals (the physics world and the kit's vehicle controller).
  btRigidBody* bulletBody() const;
  PhysicsWorld* world() const { return world_; }
  // Pose of the Bullet body (the centre of mass) for the object's pose.
  void PoseFromTransform(Vec3& comPosition, Quat& rotation) const;
  // Pre-step velocity, for impact velocities in collision reports.
  const Vec3& velocityBeforeStep() const { return velocityBeforeStep_; }

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  void ApplyMass();
  void ApplyConstraints();
  void Activate();
  float SafeMass() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  Vec3 centerOfMass_{0.0f};
  float sleepThreshold_ = 0.5f;
  // Held while the body is outside the world (inactive object).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};  // radians per second
  Vec3 velocityBeforeStep_{0.0f};

  PhysicsWorld* world_ = nullptr;
  physics_detail::Entry* entry_ = nullptr;
  uint32_t writtenVersion_ = 0;  // transform version after our last write-back
  // Pose held by the frozen axes (taken when the constraints are set).
  Vec3 frozenPosition_{0.0f};
  Quat frozenRotation_{1, 0, 0, 0};
};

}  // namespace rb
