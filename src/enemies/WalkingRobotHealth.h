#pragma once
// Health and death of a walking robot. At death the robot plays its death
// animation, stops, shows a blast and is removed 3 seconds later. A robot's
// death is not counted as a kill. The player's projectiles, blasts, ray shots
// and the tapped gunner all reach it (EnemyHealth).

#include "enemies/EnemyHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class AudioSource;
class EnemyRobotShooter;
class Slider;

class WalkingRobotHealth : public Component, public EnemyHealth {
 public:
  static constexpr float kDisableDelay = 2.0f;
  static constexpr float kRemoveDelay = 1.0f;

  float enemyHealth = 100.0f;
  Ref<GameObject> mainCanvas;
  Ref<Slider> healthSlider;  // its maximum is scene data
  const Prefab* blast = nullptr;
  Ref<AudioSource> audioSource;
  AudioClipPtr BlastSound;
  float HighPitch = 1.2f;
  float LowPitch = 1.2f;  // equal bounds: the robot's blast always plays at 1.2
  bool dead = false;
  bool once = false;
  Ref<EnemyRobotShooter> shooter;

  // Every enabled one is in EnabledComponents<WalkingRobotHealth>.
  void OnEnable() override;
  void OnDisable() override;

  void ReduceEnemyHealth(float damage) override;
  bool isDead() const override { return dead; }
  Component& component() override { return *this; }
  // Run by the robot's shooter every frame: the bar shows the health and faces the player.
  void UpdateHealthBar();
  void PlayExplosionSound();
  // Scheduled 2 seconds after death: the detection zone goes and the body follows a second later.
  void Disable();
};

}  // namespace rb
