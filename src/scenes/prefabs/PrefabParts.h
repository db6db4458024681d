#pragma once
// Building blocks shared by the prefabs of the vehicles, the enemies and the
// airfield: child objects, flat-coloured parts, spark bursts and the round
// buttons of the on-screen controls.
//
// Meshes and materials made here are shared: every part of the same shape and
// size gets the same mesh, every part of the same colour and glow the same
// material. The renderer draws one batch per mesh and material, so a fleet of
// wheels, lamps or rivets of one look costs one draw call instead of one each.
// Code that must recolour a single object asks its renderer for material(),
// which hands out a private copy.

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/UiTypes.h"
#include "scenes/screens/ScreenBuilder.h"

namespace rb {

class AudioSource;

class Animator;
class BoxCollider;
class Button;
class Camera;
class CameraScreenEffect;
class Image;
class MeshRenderer;
class Object;
class FollowCamera;
class VirtualButton;

namespace prefab_parts {

// Shared meshes with the shapes and parameters of meshes::.
namespace mesh {
MeshPtr Box(Vec3 size);
MeshPtr Cylinder(float radius, float height, int segments);
MeshPtr Cone(float radius, float height, int segments);
MeshPtr Sphere(float radius, int segments, int rings);
MeshPtr Capsule(float radius, float height, int segments, int capRings);
MeshPtr Wedge(Vec3 size);
MeshPtr BeveledBox(Vec3 size, float bevel);
}  // namespace mesh

// The shared material of one flat colour with an optional glow.
MaterialPtr Paint(const Vec4& color, const Vec3& glow = Vec3(0.0f));

// A child object placed in its parent's frame.
GameObject& Child(Scene& scene, const std::string& name, Transform* parent, const Vec3& at = Vec3(0.0f),
                  const Vec3& euler = Vec3(0.0f));
GameObject& Child(GameObject& parent, const std::string& name, const Vec3& at = Vec3(0.0f),
                  const Vec3& euler = Vec3(0.0f));
// A renderer on `go` drawing `mesh` in the shared paint of `color` and `glow`.
MeshRenderer& Shape(GameObject& go, MeshPtr mesh, const Vec4& color, const Vec3& glow = Vec3(0.0f));
// A child with a mesh in one flat colour (and an optional glow).
GameObject& Part(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, const Vec4& color,
                 const Vec3& at, const Vec3& euler = Vec3(0.0f), const Vec3& glow = Vec3(0.0f));

// A solid box collider on `go`, centred at `center` in its frame.
BoxCollider& SolidBox(GameObject& go, const Vec3& size, const Vec3& center = Vec3(0.0f));
// A trigger box collider on `go` (checkpoints, water, zones).
BoxCollider& TriggerBox(GameObject& go, const Vec3& size, const Vec3& center = Vec3(0.0f));
// Keeps the box off the navigation mesh: a non-walkable source, baked in
// when the mesh is built.
void KeepOffNavMesh(GameObject& go, const Vec3& size, const Vec3& center = Vec3(0.0f));
// The navigation mesh the enemies drive and walk in every scene that has
// them: half-unit cells, fine enough for a kerb, kept a car's half width
// (1 unit) from walls.
NavMeshSettings EnemyNavMeshSettings();

// A box of trim on a body (a panel, a window, a lamp) and the boxes of a body.
struct Trim {
  const char* name;
  Vec3 at, size;
  Vec4 color;
  Vec3 glow{0.0f};
  float bevel = 0.0f;  // edges cut off this deep (0: a plain box)
};
void Dress(Scene& scene, Transform* body, std::initializer_list<Trim> trims, bool castShadows = true);
// The lamps every vehicle wears.
inline constexpr Vec4 kHeadlamp{1.0f, 1.0f, 0.9f, 1.0f};
inline constexpr Vec3 kHeadlampGlow{0.9f, 0.9f, 0.7f};
inline constexpr Vec4 kTaillamp{0.9f, 0.1f, 0.1f, 1.0f};
inline constexpr Vec3 kTaillampGlow{0.7f, 0.05f, 0.05f};

// Four driven wheels on a vehicle's root: suspension rays "WheelFL", "WheelFR",
// "WheelRL" and "WheelRR" under "WheelColliders", tagged "Player" (the front
// pair steers, all four drive), and the tyre models they roll under
// `modelsName`. `dressTyre` gives each model its look; the model stands at the
// wheel's rest, its axle along X.
struct Axles {
  float halfTrack, halfBase;  // x and z of the wheels
  float wheelTop;             // where the suspension ray starts
  float radius, suspension;
};
struct WheelSet {
  GameObject* models;
  GameObject* colliders;
};
WheelSet DrivenWheels(Scene& scene, GameObject& root, const std::string& modelsName, const Axles& axles,
                      const std::function<void(GameObject& tyre)>& dressTyre);

// "DamageSmoke" on `root`: smoke below half health and fire below a quarter,
// rising from `at` (in the root's frame, where the engine sits).
void DamageSmokeAndFire(Scene& scene, GameObject& root, const Vec3& at, float size = 1.0f);

// "ShadowBlob": the soft blob under a vehicle while the renderer casts no
// shadows, `size` across and along it on the ground (ShadowBlob.h); it lies
// on the city, never on a vehicle, an enemy or a shot.
GameObject& BlobShadow(Scene& scene, GameObject& vehicle, Vec2 size);

// Makes the source one of the player's vehicle's sounds: placed where it is
// and heard at full loudness out to the vehicle's chase camera.
void VehicleSound(AudioSource& source);
// The sound source a launcher on the mount fires its shots through: placed
// at the gun. A rapid gun's shots overlap many at a time, so each is quieter.
AudioSource& LauncherSound(GameObject& mount, float fireRate);
// An engine's loop and how it is heard: by default a player's vehicle's.
struct EngineSound {
  const char* clip = "EngineLoop";
  float volume = 0.25f;
  float pitch = 1.0f;
  float near = 25.0f;  // heard in full within this, from the chase camera
  float far = 400.0f;
};
// "EngineSound": the engine's loop, placed, on a child of `parent`, which
// gets the gate that silences it when sound effects are off.
GameObject& EngineHum(Scene& scene, Transform* parent, const EngineSound& sound = {});
// A source its component lets sound whatever the sound-effects switch says
// (the bus's flight and transformation sounds): muted when the scene is built
// with effects switched off.
void FollowEffectsSwitch(AudioSource& source);

// What a vehicle's camera is made of: the "MainCamera" itself, the screen
// effect the game manager plays at a mission's start and win (off until
// then, driven by its animator) and the shake of the weapon system's camera
// shaker, around the camera's seat on its parent.
struct VehicleCameraParts {
  Camera* camera = nullptr;
  CameraScreenEffect* effect = nullptr;
  Animator* effectAnimator = nullptr;
};
VehicleCameraParts VehicleCamera(GameObject& camera);

// A chase camera for `target`: a root rig named `name` + "Rig" at `at` that
// follows from `distance` behind and `height` above (and jumps there when it
// is switched on), carrying the vehicle camera `name` as its child.
struct ChaseCameraParts {
  FollowCamera* rig = nullptr;
  GameObject* camera = nullptr;
  VehicleCameraParts parts;
};
ChaseCameraParts ChaseCamera(Scene& scene, const std::string& name, GameObject& target, const Vec3& at, float distance,
                             float height);

// A one-off burst of sparks on a pooled effect object.
void Burst(GameObject& root, const Vec4& color, float size, int count, float speed, float life);
// A blast that pushes, shakes the camera and booms (the hurt is the carrier's).
const Prefab& BlastEffect();
// Where a round lands.
const Prefab& SparksEffect();
// A flash and a few sparks at a muzzle.
const Prefab& MuzzleFlashEffect();
// A glowing tracer round tagged `tag` with a short trail, living `life`
// seconds; it checks its path each step, so a fast round cannot skip a thin
// target, and its direct hit carries the damage and leaves sparks.
void Tracer(GameObject& root, const char* tag, float speed, int damage, float radius, int life, const Vec4& color);

// A rocket with a motor flame and a smoke trail, along +Z: its hull, an
// optional warhead, how it flies and what its direct hit does.
struct RocketSetup {
  const char* tag = "";
  float colliderRadius = 0.3f;
  float radius = 0.16f;  // of the hull and the warhead
  float hullLength = 1.1f;
  Vec4 hullColor{0.55f, 0.57f, 0.6f, 1.0f};
  float warheadLength = 0.0f;  // 0: a bare hull
  float warheadAt = 0.0f;
  Vec4 warheadColor{1.0f};
  float flameRadius = 0.14f;
  float flameLength = 0.5f;
  float flameAt = -0.8f;
  float trailTime = 0.6f;
  float trailWidth = 0.45f;
  Vec4 trailColor{0.8f, 0.8f, 0.8f, 0.6f};
  bool castShadows = true;
  float speed = 3000.0f;  // MoverMissile units: 0.02 x speed units per second
  float damping = 4.0f;
  float noise = 3.0f;
  bool seeker = true;
  float lockCone = 0.5f;  // cosine of the seeking cone
  int distanceLock = 150;
  int durationLock = 8;
  float lifeTime = 4.0f;
  int damage = 0;            // at the heart of the burst
  float blastRadius = 6.0f;  // enemies within it are hurt, less the farther
  const Prefab* blast = nullptr;
};
void Rocket(GameObject& root, const RocketSetup& r);

// A round button with a caption on a controls canvas. The on-screen controls
// are for fingers and the mouse: the keys and the pad reach them through
// their bindings, never by moving the menu focus onto them.
Image& RoundButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                   const screen::Place& place, const Color& color, float fontSize);
// The same with a push Button calling `call` while `owner` lives.
Button& TapButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                  const screen::Place& place, const Color& color, float fontSize, Object& owner,
                  std::function<void()> call);
// The same holding a named virtual button while pressed.
VirtualButton& HoldButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                          const std::string& buttonName, const screen::Place& place, const Color& color,
                          float fontSize);

// Square buttons of side `size`, captioned larger on the big ones.
Image& RoundButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                   Vec2 position, float size, const Color& color);
Button& TapButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                  Vec2 position, float size, const Color& color, Object& owner, std::function<void()> call);
GameObject& HoldButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                       const std::string& buttonName, Vec2 anchor, Vec2 position, float size, const Color& color);
// The virtual button `input` (a key or pad button through the bindings)
// presses this button as a tap would.
Button& PressedBy(Button& button, const std::string& input);

}  // namespace prefab_parts
}  // namespace rb
