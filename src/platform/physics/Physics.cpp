/*
 * Forwards the static calls to a PhysicsWorld and keeps the layer matrix itself. Queries and
 * gravity go to the active scene's world, while ignoring a collider pair goes to the scene of the
 * first collider. The matrix is shared by all scenes, and changing it notifies no world; it is
 * read back through LayersMeeting and GetIgnoreLayerCollision.
 */
#include "platform/physics/Physics.h"

#include <cassert>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace rb {

namespace {
// Row n: bit m set when layers n and m never meet.
uint32_t ignoredLayers[32] = {};

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

PhysicsWorld& ActiveWorld() {
  Scene* scene = Engine::Current().activeScene();
  assert(scene && "physics queries need an active scene");
  return scene->System<PhysicsWorld>();
}
}  // namespace

// Accepts an empty hit, unlike the two accessors below, which need a collider.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit) {
  return ActiveWorld().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  // The hit is filled in and thrown away; the caller learns just whether there was one.
  RaycastHit hit;
  return ActiveWorld().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::LinecastFixed(const Vec3& from, const Vec3& to, int layerMask, RaycastHit& hit) {
  return ActiveWorld().LinecastFixed(from, to, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask) {
  return ActiveWorld().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  return ActiveWorld().OverlapSphere(center, radius, layerMask);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  a.scene().System<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  // A scene without a physics world has no ignored pairs, so the answer is false.
  PhysicsWorld* w = a.scene().FindSystem<PhysicsWorld>();
  return w && w->IsIgnored(a, b);
}

Vec3 Physics::gravity() { return ActiveWorld().gravity(); }
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  // Both rows change together to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5
  // and row 5 gets bit 3. Equal layers set one bit, and a layer then no longer meets itself.
  uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    ignoredLayers[layerA] |= bitB;
    ignoredLayers[layerB] |= bitA;
  } else {
    ignoredLayers[layerA] &= ~bitB;
    ignoredLayers[layerB] &= ~bitA;
  }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // A layer outside 0 to 31 counts as not ignored, yet LayersMeeting returns an empty mask for it.
  return ValidLayer(layerA) && ValidLayer(layerB) && ((ignoredLayers[layerA] >> layerB) & 1u) != 0;
}

// An untouched row gives all 32 bits, the layer's own included.
uint32_t Physics::LayersMeeting(int layer) { return ValidLayer(layer) ? ~ignoredLayers[layer] : 0u; }

void Physics::SetGravity(const Vec3& g) { ActiveWorld().SetGravity(g); }

}  // namespace rb
