/*
 * Supplies the parts that enemy builders hang on a root object, and stores the templates built
 * from them. A builder makes the health bar, attack zone and hull first, because CarHealth takes
 * them as arguments and wires them into one EnemyVehicleHealth. Templates pass through two
 * function-local stores: CachedPrefab looks a key up in its map and on a miss runs its callback,
 * which can call Keep to add the prefab to a deque. The deque owns the prefabs and the map holds
 * bare pointers, so a template must stay in place once it is handed out.
 */
#include "scenes/prefabs/EnemyPrefabParts.h"

#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "enemies/AimAtActivePlayer.h"
#include "enemies/EnemyContext.h"
#include "enemies/EnemyVehicleHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/LookAt.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/PrefabParts.h"

#include "sounds/GameSounds.h"

namespace rb {

namespace enemy_parts {

MeshPtr Cylinder(float radius, float height, int segments) {
  return prefab_parts::mesh::Cylinder(radius, height, segments);
}
MeshPtr Cone(float radius, float height) { return prefab_parts::mesh::Cone(radius, height, 10); }
MeshPtr Sphere(float radius) { return prefab_parts::mesh::Sphere(radius, 10, 6); }

// std::to_string writes six decimals, so ("orb", 10, 10, 10) gives
// "orb10.000000,10.000000,10.000000". Values that differ by less than that precision can share a
// key.
std::string Key(const char* kind, Vec3 v) {
  return std::string(kind) + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

MaterialPtr Paint(Vec4 color) { return prefab_parts::Paint(color); }
MaterialPtr Glow(Vec4 color) { return prefab_parts::Paint(color, Vec3(color) * 0.8f); }

// One function-local material serves all callers, so changing it at run time would alter every
// object already wearing it.
MaterialPtr Burnt() {
  static MaterialPtr burnt = MakeMaterial(Vec4(0.09f, 0.08f, 0.08f, 1.0f), "Destroyed");
  return burnt;
}

AudioClipPtr Sound(const char* name) { return sounds::Get(name); }

AudioSource& Speaker(GameObject& go) {
  auto& source = go.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1.0f;
  source.minDistance = 8.0f;
  source.maxDistance = 250.0f;
  return source;
}

void EnemyEngine(GameObject& shattered, float pitch, const char* clip) {
  prefab_parts::EngineSound sound;
  sound.clip = clip;
  sound.volume = 0.3f;
  sound.pitch = pitch;
  sound.near = 8.0f;
  sound.far = 250.0f;
  prefab_parts::EngineHum(shattered.scene(), &shattered.transform(), sound);
}

// Canvas units are hundredths of a world unit: the default width of 2.4 becomes 240 units, and 240
// * 0.01 is 2.4 again, while the 30-unit height comes to 0.3. The slider must be created before
// the reticle to keep the child order given in the header.
HealthBar MakeHealthBar(GameObject& root, float height, float width) {
  GameObject& canvasObject = Child(root, "HealthCanvas", Vec3(0.0f, height, 0.0f));
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.renderMode = CanvasMode::WorldSpace;
  canvas.faceCamera = true;
  canvas.worldUnitsPerUnit = 0.01f;
  auto& rect = canvasObject.AddComponent<RectTransform>();
  rect.sizeDelta = Vec2(width * 100.0f, 30.0f);

  GameObject& barObject = Child(canvasObject, "HealthSlider");
  barObject.AddComponent<RectTransform>().Stretch();
  auto& slider = barObject.AddComponent<Slider>();
  slider.interactable = false;
  slider.raycastTarget = false;
  slider.fillColor = Color(0.9f, 0.16f, 0.12f, 1.0f);
  slider.cornerRadius = 6.0f;

  // A 120 by 120 square with a corner radius of 60 draws as a disc. It starts inactive, so
  // something has to switch it on.
  GameObject& reticle = Child(canvasObject, "AimingReticle");
  reticle.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(0.0f, 90.0f), Vec2(120.0f, 120.0f));
  auto& ring = reticle.AddComponent<Image>();
  ring.color = Color(1.0f, 0.85f, 0.1f, 0.8f);
  ring.cornerRadius = 60.0f;
  ring.raycastTarget = false;
  reticle.SetActive(false);
  return {&canvasObject, &slider};
}

BoxCollider& Zone(GameObject& go, Vec3 size, Vec3 center) {
  layers::ApplyLayerMatrix();
  // The layer belongs to the whole object, so a hull added to the same root, as the drone does, is
  // on the enemy layer too.
  go.SetLayer(layers::kEnemy);
  return prefab_parts::TriggerBox(go, size, center);
}

Rigidbody& KinematicBody(GameObject& go, float mass) {
  auto& body = go.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(true);  // gravity stays on for when physics takes it over
  return body;
}

NavMeshAgent& Agent(GameObject& go, float speed, float acceleration, float radius, float height, float baseOffset,
                    float stopping) {
  auto& agent = go.AddComponent<NavMeshAgent>();
  agent.speed = speed;
  agent.acceleration = acceleration;
  agent.angularSpeed = 240.0f;
  agent.radius = radius;
  agent.height = height;
  agent.baseOffset = baseOffset;
  agent.stoppingDistance = stopping;
  return agent;
}

// The bar's two pointers are dereferenced unchecked and must be set. A null zone is allowed and
// leaves TriggerCollider as it was.
EnemyVehicleHealth& CarHealth(GameObject& root, float health, const HealthBar& bar, GameObject& blastAt,
                              GameObject& shatter, MeshRenderer& body, BoxCollider* zone, BoxCollider& hull) {
  auto& h = root.AddComponent<EnemyVehicleHealth>();
  h.EnemyHealth = health;
  h.HealthCanvas = *bar.canvas;
  h.HealthSlider = *bar.slider;
  h.BlastObject = &BlastPrefab();
  h.BlastLocation = blastAt;
  h.DestructionObject = shatter;
  h.DestroyedMaterial = Burnt();
  // A skinned body goes in its own field, so exactly one of the two mesh fields is filled here.
  if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(&body))
    h.EnemyBodyMeshSkin = *skin;
  else
    h.EnemyBodyMesh = body;
  if (zone) h.TriggerCollider = *zone;
  h.BodyCollider = hull;
  h.BlastSound = Sound("Explosion");
  return h;
}

void AimDown(GameObject& launchPoint) {
  launchPoint.AddComponent<LookAt>();
  launchPoint.AddComponent<AimAtActivePlayer>();
}

// Phase is counted in whole turns, so 0.25 starts at the crest. With length 1, amplitude 10 and no
// phase or offset, key 2 is 10 at 0.25 s and key 6 is -10 at 0.75 s. Keys 0 and 8 are a full turn
// apart and so have the same value up to rounding, which lets a loop join up.
AnimationCurve Wave(float length, float amplitude, float phase, float offset) {
  std::vector<Keyframe> keys;
  for (int i = 0; i <= 8; ++i) {
    float t = length * static_cast<float>(i) / 8.0f;
    keys.push_back({t, offset + amplitude * std::sin((static_cast<float>(i) / 8.0f + phase) * 2.0f * kPi)});
  }
  return AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Smooth);
}

AnimationClipPtr Clip(std::shared_ptr<AnimationClip> clip) { return clip; }

const Prefab& Keep(std::string name, std::function<void(GameObject&)> build) {
  // A deque does not move its elements on push_back, so references returned earlier stay valid; a
  // vector would break them when it grew. Names are not checked for duplicates, which is left to
  // CachedPrefab.
  static std::deque<Prefab> kept;
  kept.push_back(Prefab{std::move(name), std::move(build)});
  return kept.back();
}

// On a hit the callback is not run, so the key must contain whatever changes the result. The
// returned prefab must outlive the cache, since just its address is stored.
const Prefab& CachedPrefab(const std::string& key, const std::function<const Prefab&()>& make) {
  static std::map<std::string, const Prefab*> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  const Prefab& made = make();
  cache[key] = &made;
  return made;
}

}  // namespace enemy_parts
}  // namespace rb
