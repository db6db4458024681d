/*
 * Keeps an enemy vehicle's health and carries out its death. ReduceEnemyHealth is the way in: it
 * lowers the health and the bar, and at zero or below splits by tag. Traffic is swapped for a
 * wreck, while a fighting enemy gets a blast, loses its colliders and AI, and goes through
 * KillEnemy, which changes its look, reports the kill and removes the body after a delay.
 */
#include "enemies/EnemyVehicleHealth.h"

#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyContext.h"
#include "enemies/GroundEnemyAI.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/kit/MeshExploder.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"

namespace rb {

namespace {
constexpr float kBlastLifetime = 1.5f;
constexpr float kBodyLingers = 2.5f;
constexpr float kBlastVolume = 0.7f;
}  // namespace

void EnemyVehicleHealth::Awake() {
  // Traffic gets no audio source here, since its wreck path plays no sound.
  if (!gameObject().CompareTag(enemy::kVehicleTag)) audioSource = GetComponent<AudioSource>();
}

void EnemyVehicleHealth::OnEnable() { EnabledComponents<EnemyVehicleHealth>::Add(*this); }
void EnemyVehicleHealth::OnDisable() { EnabledComponents<EnemyVehicleHealth>::Remove(*this); }

void EnemyVehicleHealth::Start() {
  if (!HealthSlider) return;
  // The range is set before the value, because the bar can show only what fits its range.
  HealthSlider->maxValue = EnemyHealth;
  HealthSlider->SetValue(EnemyHealth);
}

void EnemyVehicleHealth::ReduceEnemyHealth(float damage) {
  if (Dead) return;
  // No clamping: negative damage heals without limit; the bar shows what fits its range.
  EnemyHealth -= damage;
  if (HealthSlider) HealthSlider->SetValue(EnemyHealth);
  // Exactly zero is death: with 100 health, two hits of 50 kill, while 50 and 49 leave 1.
  if (EnemyHealth > 0.0f) return;

  if (gameObject().CompareTag(enemy::kVehicleTag)) {
    WreckTrafficVehicle();
    return;
  }

  if (BlastObject) {
    // A gun post blasts at its own position even when BlastLocation is set; others do so only
    // without one.
    const Transform& at = TowerGun || !BlastLocation ? transform() : BlastLocation->transform();
    Destroy(Instantiate(*BlastObject, at.position(), at.rotation()), kBlastLifetime);
  }
  if (HealthCanvas) HealthCanvas->SetActive(false);
  // The body stays for a while after death, so this flag turns away later hits that would
  // otherwise repeat the blast.
  Dead = true;
  if (TriggerCollider) TriggerCollider->SetEnabled(false);
  if (BodyCollider) BodyCollider->SetEnabled(false);
  // The AI is switched off with the colliders, or the dying body would go on chasing and firing
  // until it is removed.
  if (RobotEnemy) {
    if (auto* ai = GetComponent<GroundEnemyAI>()) ai->SetEnabled(false);
  } else if (auto* ai = GetComponent<EnemyCarAI>()) {
    ai->SetEnabled(false);
  }
  if (!once) {
    PlayExplosionSound();
    KillEnemy();
    once = true;
  }
}

// A traffic vehicle: stop its driver, hide it, put the wreck in its place. No
// explosion, no sound, no kill.
void EnemyVehicleHealth::WreckTrafficVehicle() {
  // The driver and the visible mesh are looked up on the root, the box and obstacle on this
  // object, which may be a child. Only this object is destroyed at the end, so the root's parts
  // have to be switched off by hand.
  GameObject& root = transform().root().gameObject();
  if (auto* driver = root.GetComponent<TrafficVehicleDriver>()) driver->SetEnabled(false);
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* obstacle = GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(false);
  if (auto* renderer = root.GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  if (DestroyedCar) Instantiate(*DestroyedCar, root.transform().position(), root.transform().rotation());
  Destroy(gameObject());
}

void EnemyVehicleHealth::ShowAimingReticle() { SetReticle(true); }
void EnemyVehicleHealth::HideAimingReticle() { SetReticle(false); }

void EnemyVehicleHealth::SetReticle(bool shown) {
  // The reticle is the canvas's second child, so index 1 is valid only with at least two children.
  if (HealthCanvas && HealthCanvas->transform().childCount() > 1)
    HealthCanvas->transform().GetChild(1)->gameObject().SetActive(shown);
}

// Like every effect, only while sound effects are switched on: a player who
// turned them off hears no explosions either.
void EnemyVehicleHealth::PlayExplosionSound() {
  if (!audioSource || !SoundEffectsOn()) return;
  audioSource->volume = kBlastVolume;
  audioSource->pitch = Random::Range(LowPitch, HighPitch);
  audioSource->PlayOneShot(BlastSound);
}

void EnemyVehicleHealth::KillEnemy() {
  // Robots have a skinned mesh and the other vehicles a plain one, so the burnt material goes to a
  // different renderer.
  if (RobotEnemy) {
    if (EnemyBodyMeshSkin) EnemyBodyMeshSkin->SetMaterial(DestroyedMaterial);
  } else if (EnemyBodyMesh) {
    EnemyBodyMesh->SetMaterial(DestroyedMaterial);
  }
  if (DestructionObject) MeshExploder::Explode(*DestructionObject);
  if (RobotEnemy && DestructionObjectB) DestructionObjectB->SetActive(false);
  if (!onceDead) {
    if (GameManager* gm = enemy::Manager()) {
      // Level progression counts the kill on the active level before refreshing the text; free
      // mode keeps its own count.
      if (enemy::ProgressionMode()) {
        if (gm->ActiveLevel) gm->ActiveLevel->UpdateKillCount();
        gm->UpdateEnemyCountText();
      } else {
        gm->UpdateFreeModeKillCount();
      }
    }
    onceDead = true;
  }
  // The body outlasts the 1.5 second blast by one second, so the destroyed look remains visible
  // after the effect ends.
  Destroy(gameObject(), kBodyLingers);
}

}  // namespace rb
