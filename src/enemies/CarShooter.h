#pragma once
// The gun of a shooting enemy car. While the player is in range the turret
// turns toward the player and, once per RateOfFire seconds in range, fires a
// pair of bullets if its latch (FireRate) is armed; each volley clears the latch
// and re-arms it AttackSpeed seconds later. WheelsRolling tells the car's wheel
// rotator whether the wheels spin (true while the player is out of range).

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class AudioSource;

class CarShooter : public Component {
 public:
  static constexpr float kFireVolume = 0.2f;

  Ref<GameObject> Gun;
  const Prefab* Bullet = nullptr;
  Ref<GameObject> SpawnPointA;
  Ref<GameObject> SpawnPointB;
  float BulletSpeed = 40.0f;
  bool FireRate = false;  // the latch; never armed unless the scene arms it
  bool InRange = false;
  float RateOfFire = 1.0f;
  float TimePassedSinceLastBullet = 0.0f;
  float AttackSpeed = 0.39f;
  Ref<GameObject> target;
  bool WheelsRolling = true;
  AudioClipPtr FireSound;
  Ref<AudioSource> AudioPlayer;

  void Awake() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Fire();
  void FireAgain();
  void PlayFireSound();
};

}  // namespace rb
