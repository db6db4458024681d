/*
 * Times, aims and fires a gun. Awake creates the muzzle as a child, so it turns with the tower;
 * OnTriggerStay fires and then aims, while Update counts the wait until FireReady is set again.
 */
#include "enemies/TowerGun.h"

#include "enemies/EnemyContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace rb {

void TowerGun::Awake() {
  PositionVector = Vec3(0.0009f, 0.03995f, 0.149f);
  if (!VirtualSpawnPoint) return;
  GameObject& muzzle = Instantiate(*VirtualSpawnPoint, transform().position(), transform().rotation());
  muzzle.transform().SetParent(&transform(), true);
  muzzle.transform().SetLocalPosition(PositionVector);
  VirtualSpawnPointContainer = muzzle;
}

void TowerGun::Update() {
  if (FireReady) return;
  // Time accumulates just while waiting, so each wait starts from zero at the shot.
  FireTime += Time::deltaTime();
  if (FireTime > RateOfFire) {
    FireReady = true;
    FireTime = 0.0f;
  }
}

void TowerGun::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  FireGun();
  const Vec3 seen = other.gameObject().transform().position();
  // Taking the tower's own height keeps the aim level, whatever the player's height.
  TargetPosition = Vec3(seen.x, transform().position().y, seen.z);
  transform().LookAt(TargetPosition);
}

void TowerGun::FireGun() {
  if (!FireReady) return;
  FireProjectile();
  // The wait starts even if FireProjectile had no prefab or muzzle and spawned nothing.
  FireReady = false;
}

void TowerGun::FireProjectile() {
  if (!Projectile || !VirtualSpawnPointContainer) return;
  const Transform& muzzle = VirtualSpawnPointContainer->transform();
  enemy::SpawnShot(*Projectile, muzzle.position(), muzzle.rotation());
}

}  // namespace rb
