#include "weapons/ObjectPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void ObjectPool::Awake() {
  savedPosition = transform().position();
  savedRotation = transform().rotation();
  savedScale = transform().localScale();
  prefabScale_ = savedScale;
  rigidBody = GetComponent<Rigidbody>();
  lineRenderer = GetComponent<LineRenderer>();
  trailRenderers.clear();
  savedTrailTimes.clear();
  for (TrailRenderer* trail : gameObject().GetComponentsInChildren<TrailRenderer>(true)) {
    trailRenderers.emplace_back(trail);
    savedTrailTimes.push_back(trail->time);
  }
  particleSystems.clear();
  for (ParticleSystem* particles : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    particleSystems.emplace_back(particles);
}

void ObjectPool::OnEnable() {
  if (LifeTime > 0.0f) setDestrying(LifeTime);
}

void ObjectPool::OnSpawn(const Vec3& position, const Quat& rotation, const rb::Prefab& prefab, float lifeTime) {
  bool wasActive = gameObject().activeSelf();
  if (lifeTime != -1.0f) LifeTime = lifeTime;
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(true);
  Prefab = &prefab;
  transform().SetLocalScale(prefabScale_);
  transform().SetPositionAndRotation(position, rotation);
  savedPosition = position;
  savedRotation = rotation;
  savedScale = prefabScale_;
  StopBody();
  PinLine();
  for (const Ref<ParticleSystem>& particles : particleSystems)
    if (particles) particles->Play();
  for (size_t i = 0; i < trailRenderers.size(); ++i)
    if (trailRenderers[i]) trailRenderers[i]->time = savedTrailTimes[i];
  Active = true;
  gameObject().SetActive(true);
  // A fresh copy was already active when it was built, so its OnEnable ran
  // with the template's life: start the return with the life it has now.
  if (wasActive && LifeTime > 0.0f) setDestrying(LifeTime);
}

void ObjectPool::Destroying() {
  if (!Prefab) {
    // Made without a pool: nothing will ask for it again.
    if (!gameObject().destroyed()) Destroy(gameObject());
    return;
  }
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  transform().SetLocalScale(savedScale);
  transform().SetPositionAndRotation(savedPosition, savedRotation);
  StopBody();
  PinLine();
  for (const Ref<ParticleSystem>& particles : particleSystems)
    if (particles) particles->Stop();
  for (auto& trail : trailRenderers) {
    if (!trail) continue;
    trail->time = 0.0f;
    trail->Clear();
  }
  returnAt_ = -1.0;
  gameObject().SetActive(false);
  Active = false;
  if (ObjectPoolManager* pool = WeaponSystem::Pool.get()) pool->NoteIdle(*this);
}

void ObjectPool::setDestrying(float time) {
  returnAt_ = gameObject().activeInHierarchy() ? Time::timeAsDouble() + std::max(time, 0.0f) : -1.0;
}

// The timed return is a due time checked once a frame rather than a scheduled
// call: hundreds of copies come and go each second, and replacing or dropping
// a due time costs nothing.
void ObjectPool::Update() {
  if (returnAt_ >= 0.0 && Time::timeAsDouble() >= returnAt_) OnDestroyed();
}

void ObjectPool::StopBody() {
  if (!rigidBody) return;
  rigidBody->SetVelocity(Vec3(0.0f));
  rigidBody->SetAngularVelocity(Vec3(0.0f));
}

void ObjectPool::PinLine() {
  if (!lineRenderer || lineRenderer->positionCount() < 2) return;
  Vec3 at = transform().position();
  if (!lineRenderer->useWorldSpace) at = Vec3(0.0f);
  lineRenderer->SetPosition(0, at);
  lineRenderer->SetPosition(1, at);
}

}  // namespace rb
