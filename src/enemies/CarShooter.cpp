#include "enemies/CarShooter.h"

#include "enemies/EnemyContext.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void CarShooter::Awake() { AudioPlayer = GetComponent<AudioSource>(); }

void CarShooter::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  WheelsRolling = false;
  target = enemy::ActivePlayer();
  if (Gun && target) {
    const Vec3 aim = target->transform().position();
    Transform& gun = Gun->transform();
    gun.LookAt(Vec3(aim.x, gun.position().y, aim.z));
  }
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
