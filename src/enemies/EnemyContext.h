#pragma once
// What every enemy asks of the mission: which mode runs, which object is the
// player, and whether a contact is with the player. (Whether sound effects
// are on: missions/SoundSettings.h.)

#include <string_view>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Collider;
class GameObject;
class GameManager;

namespace enemy {

inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kEnemyTag = "Enemy";
inline constexpr std::string_view kVehicleTag = "Vehicle";

// "SelectedMode" is 1: level progression; any other value is free mode.
bool ProgressionMode();
// The game manager of the running mission (null outside a mission).
GameManager* Manager();
// The game manager's activePlayer, or null.
GameObject* ActivePlayer();
// The tag of the collider's object, compared as an exact string.
bool HasTag(const Collider& other, std::string_view tag);

// Shots and hit effects: through the scene's object pool when the weapon
// system registered one (copies are parked and reused, so a fight does not
// build and free objects every shot), else built and destroyed.
struct ShotPool {
  GameObject& (*spawn)(const Prefab& prefab, const Vec3& position, const Quat& rotation) = nullptr;
  // Ends a copy after delay seconds (0: now): back to its pool, or destroyed.
  void (*release)(GameObject& copy, float delay) = nullptr;
};
void SetShotPool(ShotPool pool);
GameObject& SpawnShot(const Prefab& prefab, const Vec3& position, const Quat& rotation);
void ReleaseShot(GameObject& copy, float delay = 0.0f);

// Keeps an enemy's target on the player through a change of vehicles: it
// remembers the active player it saw last, and when the mission's active
// player changes it points the target at the new one. A target the scene set
// stays until such a change.
class PlayerFollower {
 public:
  // True when the target has just moved from one vehicle to another (the
  // enemy then forgets the old one: it was in its zone, it is not now).
  bool Follow(Ref<GameObject>& target);

 private:
  Ref<GameObject> seen_;
};

}  // namespace enemy
}  // namespace rb
