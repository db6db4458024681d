#pragma once
// An object that walks the navigation mesh as a member of the scene's crowd.
// Each frame (phase 6) the crowd moves every agent toward its destination,
// steering around other agents and obstacles, and the agent writes its position
// (plus baseOffset upwards) and, when moving, its heading into its transform.
// A rigid body on the same object should be kinematic: it just follows.
//
// Switching the component off takes the agent out of the crowd (it halts and
// isOnNavMesh() is false); switching it on puts it back where its transform is
// and it resumes its destination. Moving the transform by code a little slides
// the agent along the mesh (path and speed kept); moving it far teleports it
// there (as Warp does). An agent that finds no mesh under it, or no room in
// the crowd, tries again when moved or when room frees up.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  // Scene settings, read every frame.
  float speed = 3.5f;             // top speed, units per second
  float acceleration = 8.0f;      // units per second squared, also used to brake
  float angularSpeed = 120.0f;    // degrees per second of turning toward the motion
  float stoppingDistance = 0.0f;  // halts once the path left is this short
  float baseOffset = 0.0f;        // transform height above the mesh (hovering agents)
  float radius = 0.5f;            // for avoidance between agents
  float height = 2.0f;
  bool updateRotation = true;  // turn the transform toward the motion
  int avoidanceQuality = 2;    // 0 (cheapest) .. 3 (best)

  // Sets where to go, snapped to the nearest point of the mesh. Returns false
  // when no mesh point is near enough or the agent is not on the mesh (the
  // request is kept and used once it is).
  bool SetDestination(const Vec3& target);
  // The snapped destination (or the last requested point).
  Vec3 destination() const { return destination_; }
  bool hasPath() const;
  bool pathPending() const;
  // Forgets the destination; the agent brakes to a halt.
  void ResetPath();

  // A stopped agent brakes to a halt but keeps its destination.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }

  // True while enabled, active and standing on the mesh.
  bool isOnNavMesh() const;
  // Moves the agent to the mesh point nearest to position (the transform gets
  // baseOffset on top). Clears the path. False when no mesh point is near.
  bool Warp(const Vec3& position);

  // Path length left to the destination (0 when there is none; the straight
  // distance while a path is still being found).
  float remainingDistance() const;
  Vec3 velocity() const;
  Vec3 desiredVelocity() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;        // index in the world's agent list
  int crowdIndex_ = -1;  // -1: not in the crowd
  Vec3 destination_{0.0f};
  Vec3 requested_{0.0f};      // the target last asked for by code
  Vec3 planned_{0.0f};        // the target of the last full path search
  Vec3 written_{0.0f};        // the transform position the world last wrote
  float triedOffset_ = 0.0f;  // baseOffset of the last attempt to join the mesh
  bool hasDestination_ = false;
  bool targetSent_ = false;
  bool arrived_ = false;  // braking inside stoppingDistance
  bool stopped_ = false;
  float sentSpeed_ = -1, sentAcceleration_ = -1, sentRadius_ = -1, sentHeight_ = -1;
  int sentQuality_ = -1;
};

}  // namespace rb
