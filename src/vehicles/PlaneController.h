#pragma once
// Flies the propeller plane with an arcade model of its own. The throttle
// (PlaneForward) pushes the plane along its nose; the stick ("Horizontal",
// "Vertical") turns and pitches the whole plane and banks only the visible
// body; released, the plane levels itself; with the throttle closed in the
// air it sinks nose-down under a weakened gravity. A 5-unit probe ray along
// the plane's down direction, against layers 0 and 9, tells whether it sits
// on the ground. "FireMissile" launches a missile from the spawn point, which
// faces the middle of the locked enemy's body while one is locked.
//
// Angles are degrees; Euler readings are X pitch (positive nose-down), Y
// heading and Z roll, each in 0..360.
//
// Speed gates: the stick's left-right is taken above 0.3 units/s, its
// up-down above 3. A deflection must pass 0.8 to do anything. On the ground
// the nose goes down no further than level. Every turn or
// pitch step sets the plane's roll to 0: only the body model banks.
//
// Missile spacing: a missile fired at clock T moves the timing base to
// T + missileRate, and a press fires only later than base + missileRate, so
// two missiles are more than 2 x missileRate apart. An early press is lost.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

namespace rb {

class AudioSource;
class CapsuleCollider;
class PlaneEngineFanForce;
class Rigidbody;

class PlaneController : public Component {
 public:
  static constexpr float kFarClip = 4000.0f;
  static constexpr float kProbeLength = 5.0f;
  static constexpr float kStickThreshold = 0.8f;
  static constexpr float kTurnSpeedGate = 0.3f;
  static constexpr float kPitchSpeedGate = 3.0f;
  static constexpr float kFallThrottle = 0.05f;
  static constexpr float kMaxPitch = 50.0f;
  static constexpr float kMaxBank = 30.0f;
  static constexpr float kFanPerThrottle = 250.0f;
  static constexpr int kGroundLayers = (1 << 0) | (1 << 9);  // 513
  // The probe finds the ground this near below the plane: it stands (or
  // rolls) on its wheels, landed, not skimming over the field.
  static constexpr float kTouchdownHeight = 2.5f;

  // Scene references and tuning.
  Ref<GameObject> planeBody;             // the visible body, a child of the root
  Ref<GameObject> mainCam;               // carries the plane's Camera
  Ref<GameObject> missileSpawnLocation;  // where missiles appear
  float missileRate = 2.0f;
  float rotationSpeedH = 1.0f;
  float rotationSpeedV = 1.0f;
  float moveSpeed = 500.0f;
  float tiltBackSpeed = 5.0f;
  float tiltSpeedMesh = 5.0f;
  float tiltBackSpeedMesh = 5.0f;
  const Prefab* missile = nullptr;  // must carry a Rigidbody
  float missileSpeedAdjustment = 1.0f;
  Ref<PlaneEngineFanForce> FanForce;
  bool lookAtTarget = false;
  // False while nobody flies it (a plane the player has left in the air): the
  // stick and the missile button no longer reach it, it holds its throttle
  // and levels itself.
  bool takesPlayerInput = true;

  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

  // The throttle control.
  void PlaneForward(float inputValue);
  // Missile lock.
  void SetEnemy(GameObject& target);
  void ClearEnemy();

  // |angle|, less 360 when above 270: an Euler reading of 350 gives -10.
  static float ClampAngle(float angle);
  void FallingDown();
  void TakeInputs();

  // State, for the controls, the camera and tests.
  float forwardInput() const { return forwardInput_; }
  bool isGrounded() const { return isGrounded_; }
  bool onWheels() const { return isGrounded_ && hit_.distance <= kTouchdownHeight; }
  bool takesVerticalInput() const { return takeVerticalInput_; }
  bool takesHorizontalInput() const { return takeHorizontalInput_; }
  float nextFireTime() const { return nextFireTime_; }
  GameObject* enemyTarget() const { return enemyTarget_.get(); }
  GameObject* spawnedMissile() const { return spawnedMissile_.get(); }
  const RaycastHit& lastProbeHit() const { return hit_; }

 private:
  Ref<Rigidbody> rb_;
  Ref<CapsuleCollider> capsule_;
  Ref<AudioSource> audio_;
  RaycastHit hit_;
  int layerMask_ = kGroundLayers;
  float forwardInput_ = 0.0f;
  Ref<GameObject> spawnedMissile_;
  float nextFireTime_ = 0.0f;
  bool takeVerticalInput_ = false;
  bool takeHorizontalInput_ = false;
  bool isGrounded_ = true;
  Ref<GameObject> enemyTarget_;
};

}  // namespace rb
