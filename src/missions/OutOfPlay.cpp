#include "missions/OutOfPlay.h"

#include "missions/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rb {

namespace {

bool Overlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
  for (int i = 0; i < 3; ++i)
    if (aMax[i] < bMin[i] || bMax[i] < aMin[i]) return false;
  return true;
}

}  // namespace

void OutOfPlay::OnTriggerExit(Collider& other) {
  if (once || !other.CompareTag("Player")) return;
  Lose();
}

void OutOfPlay::Lose() {
  if (GameManager::instance) GameManager::instance->LoseMission("Out Of Play");
  once = true;
}

void OutOfPlay::FixedUpdate() {
  GameManager* gm = GameManager::instance;
  GameObject* player = gm ? gm->activePlayer.get() : nullptr;
  if (once || !player || !player->activeInHierarchy()) return;
  // Only a player who was inside can leave: one who starts outside and
  // drives in never loses by it.
  bool inside = PlayerInside(*player);
  if (wasInside_ && !inside) Lose();
  wasInside_ = inside;
}

// Whether any of the player's solid colliders in use still overlaps the area
// (a player with none in use, between two steps of a swap, counts as inside).
bool OutOfPlay::PlayerInside(GameObject& player) {
  const Collider* area = GetComponent<Collider>();
  if (!area || !area->isActiveAndEnabled()) return true;
  if (!collidersOf_.SameAs(&player)) {
    collidersOf_ = player;
    wasInside_ = false;
    colliders_.clear();
    for (Collider* c : player.GetComponentsInChildren<Collider>(true))
      if (!c->isTrigger()) colliders_.emplace_back(c);
  }
  Vec3 areaMin, areaMax;
  area->GetWorldBounds(areaMin, areaMax);
  bool anyInUse = false;
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || !c->registered() || !c->CompareTag("Player")) continue;
    anyInUse = true;
    Vec3 min, max;
    c->GetWorldBounds(min, max);
    if (Overlap(min, max, areaMin, areaMax)) return true;
  }
  return !anyInUse;
}

}  // namespace rb
