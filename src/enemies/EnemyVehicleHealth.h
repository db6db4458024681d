#pragma once
// Health of enemy cars, flying cars, gun posts and chasing robots, and of traffic
// vehicles (recognised by their object's tag "Vehicle"). Takes damage, shows it
// on the health bar above the enemy and carries out the death: explosion,
// shattered body, destroyed look, movement switched off, the kill counted once.
// A traffic vehicle is swapped for its wreck instead and counts nothing.

#include "enemies/EnemyHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/render/Material.h"

namespace rb {

class AudioSource;
class BoxCollider;
class MeshRenderer;
class SkinnedMeshRenderer;
class Slider;

class EnemyVehicleHealth : public Component, public EnemyHealth {
 public:
  float EnemyHealth = 100.0f;    // its scene value is also the bar's maximum
  Ref<GameObject> HealthCanvas;  // child 1 is the aiming reticle
  Ref<Slider> HealthSlider;
  const Prefab* BlastObject = nullptr;
  Ref<GameObject> BlastLocation;
  Ref<AudioSource> audioSource;
  Ref<GameObject> DestructionObject;   // shattered at death
  Ref<GameObject> DestructionObjectB;  // hidden at a robot's death
  MaterialPtr DestroyedMaterial;
  Ref<MeshRenderer> EnemyBodyMesh;
  Ref<SkinnedMeshRenderer> EnemyBodyMeshSkin;
  Ref<BoxCollider> TriggerCollider;
  Ref<BoxCollider> BodyCollider;
  bool RobotEnemy = false;
  bool TowerGun = false;
  bool Dead = false;
  bool once = false;
  bool onceDead = false;
  AudioClipPtr BlastSound;
  float LowPitch = 0.8f;
  float HighPitch = 1.2f;
  const Prefab* DestroyedCar = nullptr;

  void Awake() override;
  void Start() override;
  // Every enabled one is in EnabledComponents<EnemyVehicleHealth>.
  void OnEnable() override;
  void OnDisable() override;

  void ReduceEnemyHealth(float damage) override;
  bool isDead() const override { return Dead; }
  void ShowAimingReticle() override;
  void HideAimingReticle() override;
  Component& component() override { return *this; }
  // Steps of the death, run by ReduceEnemyHealth.
  void PlayExplosionSound();
  void KillEnemy();

 private:
  void WreckTrafficVehicle();
  void SetReticle(bool shown);
};

}  // namespace rb
