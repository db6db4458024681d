/*
 * Builds game objects in code: coloured shapes, wheels, sounds, cameras, effects, shots and touch
 * buttons. Objects are mostly placed through Child and given their look through Shape, which takes
 * its material from Paint, while the mesh functions go through Cached. Those two caches and the
 * static effect prefabs are the shared state: they fill on first use, last for the whole run and
 * have no lock, so building must stay on one thread at a time. Larger builders stack smaller ones,
 * as ChaseCamera does with VehicleCamera and the effect prefabs do with Burst. References and
 * pointers handed back belong to the scene or to a static, so callers must not delete them.
 */
#include "scenes/prefabs/PrefabParts.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "cameras/CamEffectDriver.h"
#include "cameras/CameraEffectComponent.h"
#include "cameras/FollowCamera.h"
#include "menus/EngineSoundGate.h"
#include "missions/SoundSettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheelCollider.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualButton.h"
#include "scenes/Layers.h"
#include "sounds/GameSounds.h"
#include "vehicles/DamageSmoke.h"
#include "vehicles/ShadowBlob.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"

namespace rb::prefab_parts {

namespace {

// The chase cameras stand 18 to 22 units off their vehicle: within this the
// vehicle's own sounds are heard in full, from its side of the screen.
constexpr float kVehicleSoundNear = EngineSound{}.near;
// Both distances come from the defaults of EngineSound, so changing those defaults moves guns and
// engines together. The near value of 25 leaves 3 units to spare over the farthest chase camera,
// at 22.
constexpr float kVehicleSoundFar = EngineSound{}.far;
// Guns firing faster than this (seconds between shots) are rapid.
constexpr float kRapidFire = 0.1f;

// The kind is the first part of the key because the numbers alone can coincide: a Box and a Wedge
// of size (1, 1, 1) differ in nothing else.
enum class Kind { Box, Cylinder, Cone, Sphere, Capsule, Wedge, BeveledBox };
using MeshKey = std::tuple<Kind, float, float, float, int, int>;

// Kept for the whole run: prefabs are instantiated again and again, and the
// GPU cache keys on the mesh, so a shared mesh is uploaded once.
MeshPtr Cached(const MeshKey& key, const std::function<MeshPtr()>& make) {
  // Entries are never removed, so a mesh lives on after its last user is gone. Floats compare
  // exactly: radii of 0.3 and 0.3001 give two meshes, and with them two batches.
  static std::map<MeshKey, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The maker runs only on a miss, so a repeated request costs one map lookup and no geometry.
  return cache.emplace(key, make()).first->second;
}

}  // namespace

namespace mesh {

// Slots a shape has no parameter for are filled with zero. A new parameter of any shape has to
// enter its key too, or the first mesh made would answer for every value of it.
MeshPtr Box(Vec3 size) {
  return Cached({Kind::Box, size.x, size.y, size.z, 0, 0}, [size] { return meshes::Box(size); });
}
MeshPtr Cylinder(float radius, float height, int segments) {
  return Cached({Kind::Cylinder, radius, height, 0.0f, segments, 0},
                [=] { return meshes::Cylinder(radius, height, segments); });
}
MeshPtr Cone(float radius, float height, int segments) {
  return Cached({Kind::Cone, radius, height, 0.0f, segments, 0},
                [=] { return meshes::Cone(radius, height, segments); });
}
MeshPtr Sphere(float radius, int segments, int rings) {
  // Segments and rings are part of the key, so a coarse and a fine sphere of one radius stay
  // separate meshes.
  return Cached({Kind::Sphere, radius, 0.0f, 0.0f, segments, rings},
                [=] { return meshes::Sphere(radius, segments, rings); });
}
MeshPtr Capsule(float radius, float height, int segments, int capRings) {
  return Cached({Kind::Capsule, radius, height, 0.0f, segments, capRings},
                [=] { return meshes::Capsule(radius, height, segments, capRings); });
}
MeshPtr Wedge(Vec3 size) {
  return Cached({Kind::Wedge, size.x, size.y, size.z, 0, 0}, [size] { return meshes::Wedge(size); });
}
// The cast cuts off the fraction, so bevels of 0.00512 and 0.00518 both become 51 and share
// whichever mesh was made first, while 0.05 becomes 500.
MeshPtr BeveledBox(Vec3 size, float bevel) {
  // The bevel rides in the key's integer slot, in tenths of a millimetre.
  return Cached({Kind::BeveledBox, size.x, size.y, size.z, static_cast<int>(bevel * 10000.0f), 0},
                [size, bevel] { return meshes::BeveledBox(size, bevel); });
}

}  // namespace mesh

// Finds the material by its four colour and three glow values, matched exactly. The pointer
// returned is the cached one itself, so changing it repaints every part that wears the same look
// and everything built with it later.
MaterialPtr Paint(const Vec4& color, const Vec3& glow) {
  static std::map<std::array<float, 7>, MaterialPtr> cache;
  const std::array<float, 7> key{color.x, color.y, color.z, color.a, glow.x, glow.y, glow.z};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MaterialPtr material = MakeMaterial(color);
  material->emissive = glow;
  return cache.emplace(key, std::move(material)).first->second;
}

// Position and angles are local, so they follow the parent wherever it goes. Angles are in
// degrees.
GameObject& Child(Scene& scene, const std::string& name, Transform* parent, const Vec3& at, const Vec3& euler) {
  GameObject& go = scene.CreateObject(name, parent);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalEulerAngles(euler);
  return go;
}

GameObject& Child(GameObject& parent, const std::string& name, const Vec3& at, const Vec3& euler) {
  return Child(parent.scene(), name, &parent.transform(), at, euler);
}

MeshRenderer& Shape(GameObject& go, MeshPtr mesh, const Vec4& color, const Vec3& glow) {
  return go.AddComponent<MeshRenderer>(std::move(mesh), Paint(color, glow));
}

GameObject& Part(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, const Vec4& color,
                 const Vec3& at, const Vec3& euler, const Vec3& glow) {
  GameObject& go = Child(scene, name, parent, at, euler);
  Shape(go, std::move(mesh), color, glow);
  return go;
}

void Dress(Scene& scene, Transform* body, std::initializer_list<Trim> trims, bool castShadows) {
  for (const Trim& t : trims) {
    GameObject& go = Child(scene, t.name, body, t.at);
    // A bevel of zero falls back to the plain box, which shares its cache entry with every other
    // box of that size, including those made outside Dress.
    MeshPtr shape = t.bevel > 0.0f ? mesh::BeveledBox(t.size, t.bevel) : mesh::Box(t.size);
    // The shadow flag sits on the renderer and not on the shared paint, so two parts of one colour
    // can differ in it.
    Shape(go, std::move(shape), t.color, t.glow).castShadows = castShadows;
  }
}

// Makes two groups under the root, one for the tyre models and one for the suspension, and fills
// both in a single loop so that each collider is paired with its own tyre. The set returned points
// at the two groups, not at single wheels.
WheelSet DrivenWheels(Scene& scene, GameObject& root, const std::string& modelsName, const Axles& axles,
                      const std::function<void(GameObject& tyre)>& dressTyre) {
  GameObject& models = Child(scene, modelsName, &root.transform());
  GameObject& colliders = Child(scene, "WheelColliders", &root.transform());
  // The order carries meaning: the first two are the front pair and even places are on the left.
  // Reordering the names without changing the tests below would put wheels at the wrong corners.
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const float side = (i % 2 == 0) ? -axles.halfTrack : axles.halfTrack;
    // With a halfTrack of 0.8 and a halfBase of 1.3, index 2 (WheelRL) lands at x -0.8 and z -1.3,
    // and index 1 (WheelFR) at x 0.8 and z 1.3.
    const Vec3 top(side, axles.wheelTop, front ? axles.halfBase : -axles.halfBase);
    // Adding 5 skips the letters of "Wheel", so "WheelFL" yields "TyreFL"; names of another prefix
    // would need another offset. The model hangs a full suspension length below the ray's start,
    // and the roll of 90 degrees lays its upright axis along X.
    GameObject& tyre = Child(scene, std::string("Tyre") + (names[i] + 5), &models.transform(),
                             top - Vec3(0.0f, axles.suspension, 0.0f), Vec3(0.0f, 0.0f, 90.0f));
    // The tyre is already named and posed when the callback gets it. An empty function throws
    // here, with the groups already in the scene.
    dressTyre(tyre);
    GameObject& wheel = Child(scene, names[i], &colliders.transform(), top);
    wheel.SetTag("Player");
    auto& collider = wheel.AddComponent<WheelCollider>();
    collider.radius = axles.radius;
    collider.suspensionDistance = axles.suspension;
    collider.steer = front;
    collider.motor = true;
    // This link is what ties the wheel to its model, since the two sit in separate groups and
    // neither is the other's child.
    collider.wheelModel = tyre;
  }
  return {&models, &colliders};
}

namespace {

// A looping effect that waits to be played.
struct EmitterLook {
  // The looks below are filled by position, so a field added or moved here shifts the values of
  // both of them.
  float rate, life, speed, startSize, endSize;
  Vec4 startColor, endColor;
  float cone;
  Vec3 gravity;
  bool emissive;
  int most;
};

ParticleSystem& Emitter(Scene& scene, GameObject& root, const char* name, const Vec3& at, const EmitterLook& look,
                        float size) {
  // A pitch of -90 turns the emitter's +Z to the sky.
  GameObject& go = Child(scene, name, &root.transform(), at, Vec3(-90.0f, 0.0f, 0.0f));
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.emissionRate = look.rate;
  ps.startLifetime = look.life;
  ps.startSpeed = look.speed;
  // Only the particle sizes scale. At size 2 the smoke grows from 1.8 to 6.8 instead of 0.9 to
  // 3.4, while its speed, lifetime and rate stay the same.
  ps.startSize = look.startSize * size;
  ps.endSize = look.endSize * size;
  ps.startColor = look.startColor;
  ps.endColor = look.endColor;
  ps.coneAngle = look.cone;
  ps.gravity = look.gravity;
  ps.emissive = look.emissive;
  // The cap should stay above rate times lifetime, or emission would be choked: smoke keeps about
  // 16 x 2.2 = 35 particles alive under its cap of 80, fire about 36 x 0.45 = 16 under 60.
  ps.maxParticles = look.most;
  return ps;
}

}  // namespace

void DamageSmokeAndFire(Scene& scene, GameObject& root, const Vec3& at, float size) {
  // Smoke widens as it fades to zero alpha, and its gravity has a positive y, so it is drawn
  // upwards instead of falling.
  const EmitterLook smoke{16.0f,
                          2.2f,
                          1.6f,
                          0.9f,
                          3.4f,
                          Vec4(0.16f, 0.15f, 0.14f, 0.75f),
                          Vec4(0.35f, 0.34f, 0.33f, 0.0f),
                          18.0f,
                          Vec3(0.0f, 1.4f, 0.0f),
                          false,
                          80};
  // Fire does the reverse of smoke: it shrinks, lives about a fifth as long and glows, with no
  // gravity of its own.
  const EmitterLook fire{
      36.0f, 0.45f,      2.8f, 1.1f, 0.25f, Vec4(1.0f, 0.75f, 0.25f, 1.0f), Vec4(1.0f, 0.18f, 0.02f, 0.0f),
      22.0f, Vec3(0.0f), true, 60};
  auto& damage = root.AddComponent<DamageSmoke>();
  damage.Smoke = Emitter(scene, root, "DamageSmokeEmitter", at, smoke, size);
  damage.Fire = Emitter(scene, root, "DamageFireEmitter", at, fire, size);
}

namespace {

// White, its alpha full over a rounded square in the middle and falling to
// nothing at the rim: a blob that covers a box-shaped vehicle's corners and
// shows a soft edge round it. Made once, shared by every blob.
TexturePtr BlobTexture() {
  static const TexturePtr texture = [] {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>(kSize, kSize, "ShadowBlob");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Samples the middle of each pixel and maps it to -1..1, so the picture is symmetric:
        // column 0 gives about -0.984 and column 63 about 0.984.
        Vec2 p((x + 0.5f) / kSize * 2.0f - 1.0f, (y + 0.5f) / kSize * 2.0f - 1.0f);
        // The fourth-power distance is what makes the square rounded. On an axis, (0.9, 0) gives
        // 0.9, still inside; towards a corner, (0.9, 0.9) gives about 1.07, already outside.
        float r = std::pow(std::pow(std::abs(p.x), 4.0f) + std::pow(std::abs(p.y), 4.0f), 0.25f);
        // Full up to a distance of 0.7 and zero from 1.0 outwards. The clamp is needed because the
        // middle would exceed 1 and the corners would go negative.
        float edge = Clamp01((1.0f - r) / 0.3f);
        // Smoothstep flattens both ends of the fade so no ring shows where it starts or stops: an
        // edge of 0.5 stays 0.5, while 0.33 drops to about 0.26.
        t->SetPixel(x, y, Vec4(1.0f, 1.0f, 1.0f, edge * edge * (3.0f - 2.0f * edge)));
      }
    return t;
  }();
  return texture;
}

}  // namespace

GameObject& BlobShadow(Scene& scene, GameObject& vehicle, Vec2 size) {
  GameObject& go = Child(scene, "ShadowBlob", &vehicle.transform());
  // Its own material: each blob fades with its own vehicle's height.
  MaterialPtr material = MakeMaterial(Vec4(0.0f, 0.0f, 0.0f, 1.0f), "ShadowBlob");
  // The texture gives only the alpha shape. The black comes from the material, and the texture can
  // be shared because nothing here changes it per vehicle.
  material->texture = BlobTexture();
  material->transparent = true;
  // A unit square serves every blob, since the vehicle's size goes to the component below and not
  // into the mesh.
  static const MeshPtr square = meshes::Plane(Vec2(1.0f));
  auto& renderer = go.AddComponent<MeshRenderer>(square, material);
  renderer.castShadows = false;
  renderer.SetEnabled(false);  // until the blob has found the ground
  auto& blob = go.AddComponent<ShadowBlob>();
  blob.Size = size;
  blob.GroundLayers = layers::kWorldSurfaces;
  return go;
}

// Sets only where and how far the source is heard. Clip, volume, pitch and looping stay with the
// caller.
void VehicleSound(AudioSource& source) {
  source.spatialBlend = 1.0f;
  source.minDistance = kVehicleSoundNear;
  source.maxDistance = kVehicleSoundFar;
}

AudioSource& LauncherSound(GameObject& mount, float fireRate) {
  auto& source = mount.AddComponent<AudioSource>();
  source.playOnAwake = false;
  // The test is strict: 0.05 seconds between shots plays at 0.4, while exactly 0.1 still counts as
  // slow and plays at 0.8.
  source.volume = fireRate < kRapidFire ? 0.4f : 0.8f;
  VehicleSound(source);
  return source;
}

GameObject& EngineHum(Scene& scene, Transform* parent, const EngineSound& sound) {
  GameObject& engine = Child(scene, "EngineSound", parent);
  auto& hum = engine.AddComponent<AudioSource>();
  hum.clip = sounds::Get(sound.clip);
  hum.loop = true;
  hum.volume = sound.volume;
  hum.pitch = sound.pitch;
  hum.spatialBlend = 1.0f;
  hum.minDistance = sound.near;
  hum.maxDistance = sound.far;
  // The parent must not be null here, although Child takes a pointer: the gate lives on the
  // parent's own object.
  GameObject& holder = parent->gameObject();
  auto* gate = holder.GetComponent<EngineSoundGate>();
  // An existing gate is reused. It holds a single index, so a second hum on the same parent makes
  // it point at the newer one.
  if (!gate) gate = &holder.AddComponent<EngineSoundGate>();
  // The child is recorded by its place among its siblings at this moment. Inserting, removing or
  // reordering children ahead of it afterwards would make the number mean another child.
  gate->EngineChild = engine.transform().GetSiblingIndex();
  return engine;
}

void FollowEffectsSwitch(AudioSource& source) { source.mute = !SoundEffectsOn(); }

// Adds the whole camera set to an object the caller has already made and placed. The pointers
// returned refer to components on that object and are good only as long as it lives.
VehicleCameraParts VehicleCamera(GameObject& camera) {
  VehicleCameraParts parts;
  camera.SetTag("MainCamera");
  parts.camera = &camera.AddComponent<Camera>();
  camera.AddComponent<AudioListener>();  // the player hears from the view they see
  auto& effect = camera.AddComponent<CameraScreenEffect>();
  effect.color = Vec4(0.05f, 0.04f, 0.02f, 0.75f);
  effect.vignette = 0.6f;
  // Effect and animator are both switched off, so whoever starts the effect has to enable both
  // through the returned parts.
  effect.SetEnabled(false);
  parts.effect = &effect;
  auto& animator = camera.AddComponent<Animator>();
  animator.controller = MakeCamEffectController();
  animator.SetEnabled(false);
  parts.effectAnimator = &animator;
  camera.AddComponent<CamEffectDriver>();
  camera.AddComponent<CameraEffectComponent>();
  return parts;
}

ChaseCameraParts ChaseCamera(Scene& scene, const std::string& name, GameObject& target, const Vec3& at, float distance,
                             float height) {
  ChaseCameraParts out;
  // The rig is a root object and not a child of the target, so the target's rolls and turns do not
  // carry it along directly; FollowCamera alone does the following.
  GameObject& rig = scene.CreateObject(name + "Rig");
  rig.transform().SetPosition(at);
  auto& chase = rig.AddComponent<FollowCamera>();
  chase.target = target;
  chase.distance = distance;
  chase.height = height;
  out.rig = &chase;
  // Following moves the rig while shaking moves the camera around its seat on it. On one object
  // the two would overwrite each other's position.
  GameObject& camera = scene.CreateObject(name, &rig.transform());
  out.parts = VehicleCamera(camera);
  out.camera = &camera;
  return out;
}

BoxCollider& SolidBox(GameObject& go, const Vec3& size, const Vec3& center) {
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

BoxCollider& TriggerBox(GameObject& go, const Vec3& size, const Vec3& center) {
  BoxCollider& box = SolidBox(go, size, center);
  box.SetIsTrigger(true);
  return box;
}

// Adds only a navigation source and no collider, so something that must also stop bodies needs a
// SolidBox as well.
void KeepOffNavMesh(GameObject& go, const Vec3& size, const Vec3& center) {
  auto& source = go.AddComponent<NavMeshSource>();
  source.shape = NavMeshSource::Shape::Box;
  source.center = center;
  source.size = size;
  source.walkable = false;
}

NavMeshSettings EnemyNavMeshSettings() {
  NavMeshSettings nav;
  nav.cellSize = 0.5f;
  nav.cellHeight = 0.25f;
  // At half-unit cells this radius is two cells wide, so changing the cell size also changes how
  // finely the margin is measured.
  nav.agentRadius = 1.0f;
  return nav;
}

// Fires all its particles at once: looping is off and the rate is zero, so the burst count is the
// only source. The system lasts exactly as long as one particle lives.
void Burst(GameObject& root, const Vec4& color, float size, int count, float speed, float life) {
  auto& sparks = root.AddComponent<ParticleSystem>();
  sparks.looping = false;
  sparks.emissionRate = 0.0f;
  sparks.burstCount = count;
  sparks.startLifetime = life;
  sparks.startSpeed = speed;
  sparks.startSize = size;
  sparks.endSize = size * 0.2f;
  sparks.startColor = color;
  // Green is halved and blue cut to 30 percent while red stays, so sparks cool towards red as they
  // vanish: (1, 0.55, 0.15) ends at (1, 0.275, 0.045) with zero alpha.
  sparks.endColor = Vec4(color.x, color.y * 0.5f, color.z * 0.3f, 0.0f);
  sparks.coneAngle = 70.0f;
  sparks.duration = life;
  // The pool component comes with the burst, so effect prefabs built on it must not add another.
  root.AddComponent<ObjectPool>();
}

// The prefab is a function static, so its address holds for the whole run and can be kept as a
// plain pointer, as RocketSetup's blast and Tracer's hit effect do.
const Prefab& BlastEffect() {
  static const Prefab prefab{"VehicleBlast", [](GameObject& root) {
                               auto& blast = root.AddComponent<Explosion>();
                               blast.Force = 3000;
                               blast.Radius = 8;
                               blast.Sounds = {sounds::Get("Explosion")};
                               blast.ShakeForce = Vec3(0.0f, 2.5f, 0.0f);
                               // Burst goes on the same root as the Explosion, so sparks, push and
                               // sound share one pooled object.
                               Burst(root, Vec4(1.0f, 0.55f, 0.15f, 1.0f), 2.0f, 36, 9.0f, 0.9f);
                             }};
  return prefab;
}

const Prefab& SparksEffect() {
  static const Prefab prefab{
      "VehicleSparks", [](GameObject& root) { Burst(root, Vec4(1.0f, 0.9f, 0.5f, 1.0f), 0.18f, 10, 7.0f, 0.3f); }};
  return prefab;
}

const Prefab& MuzzleFlashEffect() {
  static const Prefab prefab{
      "VehicleMuzzleFlash", [](GameObject& root) {
        // The shadow is switched off on the renderer because a ball of light should not darken the
        // ground. Few segments are enough for something this small.
        Shape(root, mesh::Sphere(0.22f, 6, 4), Vec4(1.0f, 0.85f, 0.4f, 1.0f), Vec3(1.0f, 0.75f, 0.3f)).castShadows =
            false;
        Burst(root, Vec4(1.0f, 0.8f, 0.3f, 1.0f), 0.25f, 6, 6.0f, 0.08f);
      }};
  return prefab;
}

// Sets up a round on an empty root: body and collider first, then look and trail, then mover,
// damage and pool. Radius drives the visible size as well as the collider, so a larger hit shape
// also gives a fatter streak.
void Tracer(GameObject& root, const char* tag, float speed, int damage, float radius, int life, const Vec4& color) {
  root.SetTag(tag);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(0.1f);
  root.AddComponent<SphereCollider>().SetRadius(radius);
  // The streak is longest along Z, the way the round flies: a radius of 0.1 gives a box of 0.08 x
  // 0.08 x 0.6. The glow is the round's own colour with the alpha dropped.
  Shape(root, mesh::Box(Vec3(radius * 0.8f, radius * 0.8f, radius * 6.0f)), color, Vec3(color)).castShadows = false;
  auto& trail = root.AddComponent<TrailRenderer>();
  trail.time = 0.08f;
  trail.startWidth = radius * 0.9f;
  trail.startColor = color;
  auto& mover = root.AddComponent<MoverBullet>();
  // Both fields take the same value, leaving no range between speed and its maximum.
  mover.Speed = mover.SpeedMax = speed;
  mover.Lifetime = life;
  auto& hit = root.AddComponent<Damage>();
  hit.DamageMultiplier = damage;
  hit.RayChecker = true;
  // Stores an address, which is sound only because SparksEffect returns a static.
  hit.Effect = &SparksEffect();
  root.AddComponent<ObjectPool>();
}

void Rocket(GameObject& root, const RocketSetup& r) {
  root.SetTag(r.tag);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(1.0f);
  root.AddComponent<SphereCollider>().SetRadius(r.colliderRadius);
  Scene& scene = root.scene();
  Transform* t = &root.transform();
  // Every piece lies on the centre line and differs only in its z, pitch and look. Captures are by
  // reference, so the helper must not outlive this call.
  auto piece = [&](const char* name, MeshPtr shape, const Vec4& color, float z, float pitch, const Vec3& glow) {
    GameObject& go = Child(scene, name, t, Vec3(0.0f, 0.0f, z), Vec3(pitch, 0.0f, 0.0f));
    Shape(go, std::move(shape), color, glow).castShadows = r.castShadows;
  };
  // Cylinders and cones are made upright along Y; a pitch of 90 lays them along Z, the direction
  // of flight.
  piece("Hull", mesh::Cylinder(r.radius, r.hullLength, 8), r.hullColor, 0.0f, 90.0f, Vec3(0.0f));
  if (r.warheadLength > 0.0f)
    piece("Warhead", mesh::Cone(r.radius, r.warheadLength, 8), r.warheadColor, r.warheadAt, 90.0f, Vec3(0.0f));
  // The opposite pitch to the warhead's points the flame's tip backwards.
  piece("Flame", mesh::Cone(r.flameRadius, r.flameLength, 8), Vec4(1.0f, 0.6f, 0.2f, 1.0f), r.flameAt, -90.0f,
        Vec3(1.0f, 0.5f, 0.1f));
  auto& trail = root.AddComponent<TrailRenderer>();
  trail.time = r.trailTime;
  trail.startWidth = r.trailWidth;
  trail.startColor = r.trailColor;
  auto& mover = root.AddComponent<MoverMissile>();
  mover.Speed = mover.SpeedMax = r.speed;
  mover.Damping = r.damping;
  mover.Noise = Vec3(r.noise);
  mover.Seeker = r.seeker;
  // As a cosine, a smaller value means a wider cone: 0.5 reaches 60 degrees off the nose, while
  // 0.87 reaches only about 30.
  mover.TargetLockDirection = r.lockCone;
  mover.DistanceLock = r.distanceLock;
  mover.DurationLock = r.durationLock;
  mover.LifeTime = r.lifeTime;
  auto& hit = root.AddComponent<Damage>();
  // The setup's default is 0, so a rocket that is meant to hurt must have its damage set by the
  // caller.
  hit.DamageMultiplier = r.damage;
  hit.Explosive = true;
  hit.DamageRadius = r.blastRadius;
  hit.ExplosionRadius = 0.0f;  // the blast effect does the pushing
  // Only the pointer is kept, so the prefab must outlive every rocket built with it.
  hit.Effect = r.blast;
  root.AddComponent<ObjectPool>();
}

Image& RoundButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                   const screen::Place& place, const Color& color, float fontSize) {
  Image& face = screen::Panel(scene, name, parent, place, color);
  // Half the width as corner radius makes a circle only when the place is square: a side of 120
  // gets a radius of 60.
  face.cornerRadius = place.size.x * 0.5f;
  Text& label = screen::Label(scene, "Caption", &face.transform(), caption, {screen::kCenter, {0, 0}, place.size},
                              fontSize, screen::kTextLight);
  // The caption covers the whole face, so it must let touches through to the face, where the
  // button component sits.
  label.raycastTarget = false;
  return face;
}

Button& TapButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                  const screen::Place& place, const Color& color, float fontSize, Object& owner,
                  std::function<void()> call) {
  Image& face = RoundButton(scene, name, parent, caption, place, color, fontSize);
  auto& button = face.gameObject().AddComponent<Button>();
  button.navigable = false;
  // The listener is tied to the owner as well as to the button, so the callback may use the
  // owner's members without checking that it still exists.
  button.onClick.AddListener(owner, std::move(call));
  return button;
}

VirtualButton& HoldButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                          const std::string& buttonName, const screen::Place& place, const Color& color,
                          float fontSize) {
  Image& face = RoundButton(scene, name, parent, caption, place, color, fontSize);
  auto& button = face.gameObject().AddComponent<VirtualButton>();
  button.navigable = false;
  // This is the name under which game code reads the press; the caption is only what the player
  // sees, and the two may differ.
  button.buttonName = buttonName;
  return button;
}

namespace {
screen::Place Square(Vec2 anchor, Vec2 position, float size) { return {anchor, position, {size, size}}; }
// The limit itself counts as small: a side of 120 gets size 18, and anything larger gets 24.
float CaptionSize(float size) { return size > 120.0f ? 24.0f : 18.0f; }
}  // namespace

// The overloads from here on only turn anchor, position and side into a square place and pick the
// caption size, then forward to the ones above, so changes to the look or behaviour belong there.
Image& RoundButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                   Vec2 position, float size, const Color& color) {
  return RoundButton(scene, name, parent, caption, Square(anchor, position, size), color, CaptionSize(size));
}

Button& TapButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                  Vec2 position, float size, const Color& color, Object& owner, std::function<void()> call) {
  return TapButton(scene, name, parent, caption, Square(anchor, position, size), color, CaptionSize(size), owner,
                   std::move(call));
}

// Unlike the longer form, this one returns the button's object, so a caller needing the
// VirtualButton has to fetch it from there.
GameObject& HoldButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                       const std::string& buttonName, Vec2 anchor, Vec2 position, float size, const Color& color) {
  return HoldButton(scene, name, parent, caption, buttonName, Square(anchor, position, size), color, CaptionSize(size))
      .gameObject();
}

// Returns the button it was given, so the call can wrap TapButton directly. Each call adds one
// more shortcut component.
Button& PressedBy(Button& button, const std::string& input) {
  button.gameObject().AddComponent<ButtonShortcut>().buttonName = input;
  return button;
}

}  // namespace rb::prefab_parts
