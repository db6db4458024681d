/*
 * Holds a robot's health, keeps its bar current and carries out its death once. ReduceEnemyHealth
 * subtracts damage and, when nothing is left, stops the mover and the navigation agent, disables
 * this component and schedules Disable, which turns off the sphere collider and has the object
 * destroyed after a further delay. OnEnable fetches the shooter and audio source that these steps
 * use.
 */
#include "enemies/WalkingRobotHealth.h"

#include "enemies/EnemyContext.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "missions/SoundSettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Slider.h"

namespace rb {

namespace {
constexpr float kBlastVolume = 0.7f;
}  // namespace

void WalkingRobotHealth::OnEnable() {
  shooter = GetComponent<EnemyRobotShooter>();
  audioSource = GetComponent<AudioSource>();
  EnabledComponents<WalkingRobotHealth>::Add(*this);
}

void WalkingRobotHealth::OnDisable() { EnabledComponents<WalkingRobotHealth>::Remove(*this); }

void WalkingRobotHealth::UpdateHealthBar() {
  if (healthSlider) healthSlider->SetValue(enemyHealth);
  if (!mainCanvas || !shooter || !shooter->playerTarget) return;
  // The bar faces the player's root vehicle (the target itself when it has no parent).
  Transform& target = shooter->playerTarget->transform();
  Transform& faced = target.parent() ? *target.parent() : target;
  mainCanvas->transform().LookAt(faced.position());
}

void WalkingRobotHealth::ReduceEnemyHealth(float damage) {
  if (dead) return;
  // Exactly zero is death: from 100, hits of 25 leave 75, 50 and 25, and the fourth kills.
  enemyHealth -= damage;
  if (healthSlider) healthSlider->SetValue(enemyHealth);
  if (enemyHealth > 0.0f) return;

  // Set before the rest of the death, so a later hit returns at the top and cannot schedule
  // Disable twice.
  dead = true;
  if (mainCanvas) mainCanvas->SetActive(false);
  transform().SetParent(nullptr, true);
  EnemyRobotMover* mover = GetComponent<EnemyRobotMover>();
  if (mover && mover->animator) {
    mover->animator->SetBool("Shoot", false);
    mover->animator->SetTrigger("Dead");
  }
  if (mover) mover->SetEnabled(false);
  if (shooter && shooter->agent) shooter->agent->SetEnabled(false);
  // Disabling also takes the robot out of EnabledComponents through OnDisable, while the object
  // itself remains for the death animation.
  SetEnabled(false);
  Invoke(&WalkingRobotHealth::Disable, kDisableDelay);
  if (!once) {
    PlayExplosionSound();
    if (blast) Instantiate(*blast, transform().position(), transform().rotation());
    once = true;
  }
}

void WalkingRobotHealth::PlayExplosionSound() {
  if (!SoundEffectsOn() || !audioSource) return;
  audioSource->volume = kBlastVolume;
  audioSource->pitch = Random::Range(LowPitch, HighPitch);
  audioSource->PlayOneShot(BlastSound);
}

void WalkingRobotHealth::Disable() {
  if (auto* zone = GetComponent<SphereCollider>()) zone->SetEnabled(false);
  Destroy(gameObject(), kRemoveDelay);
}

}  // namespace rb
