#include "enemies/CarShooter.h"

#include "enemies/EnemyContext.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void CarShooter::Awake() { AudioPlayer = GetComponent<AudioSource>(); }

void CarShooter::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  WheelsRolling = false;
  target = enemy::ActivePlayer();
  // The gun bears on the middle of the vehicle's body, so its shots meet a
  // low truck as they meet the taller bus (held level at its own height they
  // flew over the truck's roof).
  if (Gun && target) Gun->transform().LookAt(BodyCentre(*target));
  InRange = true;
  // Counted only while in range, and not reset on leaving: a later visit may fire sooner.
  TimePassedSinceLastBullet += Time::deltaTime();
  if (TimePassedSinceLastBullet >= RateOfFire) {
    Fire();
    TimePassedSinceLastBullet = 0.0f;
  }
}

void CarShooter::OnTriggerExit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  WheelsRolling = true;
  InRange = false;
}

void CarShooter::Fire() {
  if (!FireRate) return;
  FireRate = false;
  if (!InRange) return;
  Invoke(&CarShooter::FireAgain, AttackSpeed);
  for (const Ref<GameObject>& muzzle : {SpawnPointA, SpawnPointB}) {
    if (!muzzle || !Bullet) continue;
    const Transform& at = muzzle->transform();
    GameObject& bullet = enemy::SpawnShot(*Bullet, at.position(), at.rotation());
    if (auto* body = bullet.GetComponent<Rigidbody>()) body->SetVelocity(at.forward() * BulletSpeed);
  }
  PlayFireSound();
}

void CarShooter::FireAgain() { FireRate = true; }

void CarShooter::PlayFireSound() {
  if (!SoundEffectsOn() || !AudioPlayer) return;
  AudioPlayer->volume = kFireVolume;
  AudioPlayer->PlayOneShot(FireSound);
}

}  // namespace rb
