#pragma once
// The scene's physics world on Bullet: scene.System<PhysicsWorld>(). The frame
// loop calls FixedStep once per physics step, after all FixedUpdates:
//   1. place colliders that joined or changed, rebuild changed bodies;
//   2. push kinematic bodies and moved static colliders and triggers into
//      Bullet, teleport dynamic bodies whose transform code has set;
//   3. one Bullet step of exactly dt;
//   4. drag and constraints, then dynamic bodies' poses back into transforms;
//   5. contacts: trigger enter, stay, exit, then collision enter, to every
//      enabled component of both objects (and of the bodies they belong to).
// A pair reports only when one side belongs to a Rigidbody. Callbacks may
// destroy or deactivate anything: each is checked just before it runs.
// Overlaps are the ones found at the start of the step (the poses after step
// 2); a trigger overlap starts at penetration and ends once the shapes are
// 0.02 apart (measured with GJK distances, sleeping bodies included), a
// collision starts within 0.01. Each kind of event comes out in a repeatable
// order: by the colliders' age, whatever order Bullet found them in.
//
// Pairs are looked for only between layers that meet (Physics::
// IgnoreLayerCollision): each layer has its own broadphase trees, so objects
// on layers that never meet cost nothing however close they are. Two solids
// of which neither is a dynamic body are never paired (they would neither
// push nor report). An object's layer counts from when its colliders join the
// world; set it before.
//
// Bullet stays behind this layer: game code includes these headers only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btActionInterface;

namespace rb {

class Scene;
class Collider;
class Rigidbody;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  void PresentPoses(float stepFraction) override;
  void RestorePoses() override;
  int order() const override { return -100; }  // before other step systems

  // The nearest solid collider of layerMask between the two points that is
  // not part of a rigid body (buildings, walls, the ground, objects moved by
  // code): bodies and other layers are never even looked at.
  bool LinecastFixed(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask);
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IsIgnored(const Collider& a, const Collider& b) const;

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  Scene& scene() const { return *scene_; }
  // Steps taken so far (tests and the benchmark).
  long stepCount() const { return stepCount_; }
  // A hash of the exact state of every body (pose, velocities, sleep state,
  // bit for bit): two runs that repeat exactly give the same hash at every
  // step, and a change of one unit in the last place of any of it gives
  // another.
  uint64_t StateHash() const;

  // Engine internals: components join and leave, settings reach Bullet.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void BodyShapeChanged(Rigidbody& b);
  void BodyTypeChanged(Rigidbody& b);
  // A collider is going away for good: its ignored pairs are dropped.
  void ForgetCollider(const Collider& c);
  // The wheels' ray: runs inside the step (so it places nothing first) and
  // passes through every part of ignoreBody.
  bool CastRay(const Vec3& from, const Vec3& to, int layerMask, const Rigidbody* ignoreBody, RaycastHit& hit);
  // Actions stepped on a body (a vehicle): when the body leaves the world the
  // action is taken out of Bullet and onDetach is called.
  void AddBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> onDetach);
  void RemoveBodyAction(btActionInterface* action);
  // Places pending colliders and rebuilds changed bodies now.
  void Flush();
  btDiscreteDynamicsWorld* bulletWorld() const;

  // The Bullet side, private to the physics library (PhysicsWorldImpl.h).
  struct Impl;

 private:
  Scene* scene_;
  std::unique_ptr<Impl> impl_;
  long stepCount_ = 0;
};

}  // namespace rb
