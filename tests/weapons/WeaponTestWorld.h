#pragma once
// A tiny live scene for the weapon tests: the real engine with real Bullet,
// the weapon system's services (pool, finder, camera shaker) unless a test
// asks for none, and builders for the objects the tests shoot at.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EnemyTarget.h"
#include "weapons/DamageReceiver.h"

namespace rb::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Every time a copy of a logged template is activated (built or reused), where
// it stood and which object it was.
struct SpawnRecord {
  float time = 0.0f;
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Ref<GameObject> object;
};
using SpawnLog = std::vector<SpawnRecord>;

// Adds a component to the copy that appends to log whenever it is activated.
void LogSpawns(GameObject& root, SpawnLog& log);

// Collects "ApplyDamage" and "OnDead" messages.
class MessageLog : public Component, public DamageReceiver, public DeathReceiver {
 public:
  std::vector<DamagePack> damage;
  int deaths = 0;
  void ApplyDamage(const DamagePack& pack) override { damage.push_back(pack); }
  void OnDead() override { ++deaths; }
};

struct WorldOptions {
  bool pool = true;
  bool finder = true;
  bool shaker = true;
};

class WeaponWorld {
 public:
  explicit WeaponWorld(const std::function<void(Scene&)>& build, WorldOptions options = {});
  ~WeaponWorld();

  Scene& scene() const { return *scene_; }
  void Frames(int n);
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Frames until done() holds or seconds pass; true when it held.
  bool FramesUntil(const std::function<bool()>& done, float seconds);

  Engine engine;

 private:
  Scene* scene_ = nullptr;
};

GameObject& Object(Scene& s, const std::string& name, const Vec3& position, Transform* parent = nullptr);
// A static box, tagged.
GameObject& Wall(Scene& s, const std::string& name, const Vec3& position, const Vec3& size,
                 const std::string& tag = "Untagged");
// Enemy health on the object, with a health canvas whose child 1 is the
// aiming reticle (hidden at start).

// A solid projectile: body without gravity, small sphere, MoverBullet, Damage
// and a pool record.
struct BulletRecipe {
  float speed = 80.0f;
  int lifetime = 5;
  int directDamage = 25;
  bool explosive = false;
  float radius = 0.25f;
  std::string tag = "Bullet";
  const Prefab* effect = nullptr;
  std::function<void(GameObject&)> more;
};
void BuildBullet(GameObject& root, const BulletRecipe& recipe);

}  // namespace rb::test
