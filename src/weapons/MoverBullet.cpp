/*
 * Moves a straight shot and times its end. Awake records the starting Speed, Start and each later
 * OnEnable arm the end of life, and FixedUpdate flies the shot at the current Speed.
 */
#include "weapons/MoverBullet.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/ObjectPool.h"

namespace rb {

void MoverBullet::Awake() {
  baseSpeed = Speed;
  objectPool = GetComponent<ObjectPool>();
  rigidBody = GetComponent<Rigidbody>();
}

void MoverBullet::Start() {
  started_ = true;
  EndAfterLife();
}

void MoverBullet::OnEnable() {
  if (!started_) return;  // the first life is timed from Start
  // A reused copy comes back with the speed its last flight reached, so it is reset here.
  Speed = baseSpeed;
  EndAfterLife();
}

void MoverBullet::EndAfterLife() {
  if (objectPool)
    objectPool->setDestrying(static_cast<float>(Lifetime));
  else
    Destroy(gameObject(), static_cast<float>(Lifetime));
}

void MoverBullet::FixedUpdate() {
  if (objectPool && !objectPool->Active && objectPool->Prefab) return;
  float dt = Time::deltaTime();
  if (Rigidbody* body = rigidBody.get()) {
    if (!RigidbodyProjectile) {
      body->SetVelocity(transform().forward() * Speed);
    } else {
      Vec3 v = body->velocity();
      if (LengthSquared(v) > kEpsilon) transform().SetRotation(LookRotation(v));
    }
  } else {
    // A bullet without a body flies on its transform.
    transform().SetPosition(transform().position() + transform().forward() * Speed * dt);
  }
  // Speed is tested before the step is added, so it can end slightly above SpeedMax: 79.99 with
  // SpeedMult 1 and a 0.02 s step becomes 80.01.
  if (Speed < SpeedMax) Speed += SpeedMult * dt;
}

}  // namespace rb
