/*
 * Builds and steps the small scene that the weapon tests run in. The WeaponWorld constructor loads
 * a scene holding the chosen services and then hands it to the test's build function, which fills
 * it through Object and Wall. Time moves only when the test asks, in fixed steps of kFrame, so
 * results do not depend on the machine's speed.
 */
#include "WeaponTestWorld.h"

#include "platform/core/Time.h"
#include "weapons/CameraShaker.h"
#include "weapons/Damage.h"
#include "weapons/MoverBullet.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystemManager.h"

namespace rb::test {

namespace {
// OnEnable runs on activation, so a pooled copy is logged again when reused. It uses log
// unchecked: the pointer must be set before the object is activated, and the log must outlive it.
class SpawnTracer : public Component {
 public:
  SpawnLog* log = nullptr;
  void OnEnable() override {
    log->push_back({Time::time(), transform().position(), transform().rotation(), Ref<GameObject>(gameObject())});
  }
};
}  // namespace

void LogSpawns(GameObject& root, SpawnLog& log) { root.AddComponent<SpawnTracer>().log = &log; }

WeaponWorld::WeaponWorld(const std::function<void(Scene&)>& build, WorldOptions options) {
  scene_ = &engine.scenes().LoadImmediately("WeaponTest", [&](Scene& s) {
    GameObject& services = s.CreateObject("WeaponSystem");
    if (options.pool) services.AddComponent<ObjectPoolManager>();
    if (options.finder) services.AddComponent<TargetFinder>();
    if (options.shaker) services.AddComponent<CameraShaker>();
    services.AddComponent<WeaponSystemManager>();
    // Runs last, so the services are already in the scene when the test adds its objects.
    build(s);
  });
}

WeaponWorld::~WeaponWorld() = default;

void WeaponWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kFrame);
}

bool WeaponWorld::FramesUntil(const std::function<bool()>& done, float seconds) {
  // Rounds to the nearest frame; plain truncation could turn 29.999 into 29 and lose one.
  int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine.Frame(kFrame);
  }
  // Looks once more after the last frame, and gives zero seconds one check.
  return done();
}

GameObject& Object(Scene& s, const std::string& name, const Vec3& position, Transform* parent) {
  GameObject& go = s.CreateObject(name, parent);
  go.transform().SetPosition(position);
  return go;
}

GameObject& Wall(Scene& s, const std::string& name, const Vec3& position, const Vec3& size, const std::string& tag) {
  GameObject& go = Object(s, name, position);
  go.SetTag(tag);
  go.AddComponent<BoxCollider>().SetSize(size);
  return go;
}

void BuildBullet(GameObject& root, const BulletRecipe& recipe) {
  root.SetTag(recipe.tag);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(0.1f);
  root.AddComponent<SphereCollider>().SetRadius(recipe.radius);
  auto& mover = root.AddComponent<MoverBullet>();
  mover.Speed = mover.SpeedMax = recipe.speed;
  mover.Lifetime = recipe.lifetime;
  auto& damage = root.AddComponent<Damage>();
  damage.DamageMultiplier = recipe.directDamage;
  damage.Explosive = recipe.explosive;
  damage.Effect = recipe.effect;
  root.AddComponent<ObjectPool>();
  // Comes last so a test can override what was set above; calling an empty std::function would
  // throw.
  if (recipe.more) recipe.more(root);
}

}  // namespace rb::test
