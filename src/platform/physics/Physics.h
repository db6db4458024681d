#pragma once
// Physics queries and the names shared by rigid bodies and colliders. The static
// calls act on the physics world of the active scene. Queries hit solid
// colliders only; trigger volumes are never returned.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // continuous, newtons: applied over the next step, scaled by 1/mass
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant change of momentum, scaled by 1/mass
  VelocityChange,  // instant change of velocity, ignores mass
};

// Rigidbody constraint bits.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezePosition = 14,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;

  // The body the hit collider belongs to, or null for a static collider.
  Rigidbody* rigidbody() const;
  GameObject& gameObject() const;
  Transform& transform() const;
};

class Physics {
 public:
  // Layer masks: bit n selects layer n.
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = -1;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  // "Unlimited" ray length.
  static constexpr float kInfinity = 1e30f;

  // First solid collider along the ray within maxDistance whose object's layer
  // is in layerMask. direction need not be unit length.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  // The nearest solid collider of layerMask between two points that is not
  // part of a rigid body (buildings, walls, the ground): cheap where bodies
  // crowd, as they never even get looked at. Lines of sight use it.
  static bool LinecastFixed(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit);
  // Every solid collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
  // Solid colliders touching or inside the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers);
  // Contacts between the two colliders are skipped (no push, no callback) until
  // the ignore is lifted or one of them is destroyed.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // The game's layer matrix: colliders on these two layers never meet (no
  // push, no trigger or collision callback; queries are not affected). Holds
  // for every scene, for pairs that come together after the call. A body's
  // layer is its own object's, whatever layer its child colliders are on.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that meet this one (bit n: layer n), from the matrix.
  static uint32_t LayersMeeting(int layer);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace rb
