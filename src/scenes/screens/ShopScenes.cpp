/*
 * Builds the two shop screens, suits and buses, as small 3D showrooms with the shop's interface on
 * top. Both builders take the same path: create the screen component, set up the room and a
 * turntable, put the previews on the table, describe the goods in a ShopLayout and pass it all to
 * BuildShopUi at the end. Previews and layout items are filled in the same order, so one index
 * stands for the same article in both. The suit screen has one animated hero whose material
 * changes, while the bus screen builds a separate model for each variant.
 */
#include "scenes/screens/ShopScenes.h"

#include <array>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/Spin.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/ShopUi.h"
#include "shop/GunSelection.h"
#include "shop/MaterialFollower.h"
#include "shop/ShopCatalogue.h"
#include "shop/SuitSelection.h"

namespace rb {

namespace {

// ---- 3D helpers -----------------------------------------------------------

// Showroom parts of one colour share a material, as the prefabs' parts do.
using prefab_parts::Child;
using prefab_parts::Paint;

// Makes a child object with a renderer for one mesh and one material. The renderer comes back by
// reference, so a caller can switch off its shadow or reach its object to add more components.
template <class R = MeshRenderer>
R& Solid(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
         const Vec3& at = Vec3(0.0f), const Vec3& euler = Vec3(0.0f)) {
  GameObject& go = Child(scene, name, parent, at, euler);
  return go.AddComponent<R>(std::move(mesh), std::move(material));
}

// The showroom both screens stand in: a dark floor, a back wall with light
// strips, a camera and a key light. The 3D view is the screen's backdrop.
void Showroom(Scene& scene, const Vec3& cameraAt, const Vec3& cameraEuler, float fieldOfView) {
  GameObject& camera = Child(scene, "ShowroomCamera", nullptr, cameraAt, cameraEuler);
  camera.SetTag("MainCamera");
  Camera& cam = camera.AddComponent<Camera>();
  cam.fieldOfView = fieldOfView;
  cam.backgroundColor = {0.04f, 0.07f, 0.14f, 1.0f};

  GameObject& sun = Child(scene, "KeyLight", nullptr, Vec3(0.0f, 10.0f, 0.0f), Vec3(48.0f, 35.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.intensity = 1.15f;
  light.shadowStrength = 0.5f;

  // The floor, wall, light strips and turntable do not cast shadows; the parts of the bus and the
  // hero leave that flag alone.
  Solid(scene, "Floor", nullptr, meshes::Plane(Vec2(80.0f), 1), Paint({0.10f, 0.13f, 0.20f, 1.0f})).castShadows = false;
  // The wall is an empty group on the floor line. Its panel is 30 high and centred at 15, so it
  // stands on the floor, and the strips are placed relative to the group as well.
  GameObject& wall = Child(scene, "BackWall", nullptr, Vec3(0.0f, 0.0f, 22.0f));
  Solid(scene, "Panel", &wall.transform(), meshes::Box({80.0f, 30.0f, 1.0f}), Paint({0.07f, 0.10f, 0.18f, 1.0f}),
        Vec3(0.0f, 15.0f, 0.0f))
      .castShadows = false;
  for (int i = 0; i < 3; ++i) {
    // The strips hang at 3, 7.5 and 12, and their glow fades upwards at 100, 75 and 50 percent. At
    // z -0.6 and 0.2 thick they rest against the panel's front face at -0.5.
    float y = 3.0f + i * 4.5f;
    Solid(scene, "LightStrip" + std::to_string(i), &wall.transform(), meshes::Box({60.0f, 0.25f, 0.2f}),
          Paint({0.2f, 0.6f, 0.9f, 1.0f}, Vec3(0.15f, 0.55f, 0.85f) * (1.0f - i * 0.25f)), Vec3(0.0f, y, -0.6f))
        .castShadows = false;
  }
}

// A turntable disc with a glowing rim; returns the spinning top.
GameObject& Turntable(Scene& scene, const std::string& name, float radius, float degreesPerSecond) {
  // The base and its rim stand still and the top alone turns. Whatever should turn with the table
  // has to be a child of the returned top.
  GameObject& base = Child(scene, name, nullptr);
  Solid(scene, "Rim", &base.transform(), meshes::Cylinder(radius + 0.25f, 0.2f, 48),
        Paint({0.3f, 0.8f, 1.0f, 1.0f}, Vec3(0.2f, 0.6f, 0.9f)), Vec3(0.0f, 0.1f, 0.0f))
      .castShadows = false;
  GameObject& top = Child(scene, "Top", &base.transform());
  // A speed of zero is valid and gives a still stand, which is how the suit screen uses it.
  top.AddComponent<Spin>().steps = Vec3(0.0f, degreesPerSecond, 0.0f);
  // The disc is 0.36 high and centred at 0.18, so its surface is at 0.36, the value kDiscTop
  // repeats. The spokes are 0.02 thick at 0.37 and so lie right on that surface; four bars across
  // the centre in steps of 45 degrees look like eight spokes.
  Solid(scene, "Disc", &top.transform(), meshes::Cylinder(radius, 0.36f, 48), Paint({0.20f, 0.24f, 0.32f, 1.0f}),
        Vec3(0.0f, 0.18f, 0.0f))
      .castShadows = false;
  // Spokes, so the turn shows even on a plain disc.
  for (int i = 0; i < 4; ++i)
    Solid(scene, "Spoke" + std::to_string(i), &top.transform(), meshes::Box({radius * 1.9f, 0.02f, 0.12f}),
          Paint({0.35f, 0.42f, 0.55f, 1.0f}), Vec3(0.0f, 0.37f, 0.0f), Vec3(0.0f, i * 45.0f, 0.0f))
        .castShadows = false;
  return top;
}

// ---- The bus previews -------------------------------------------------------

constexpr Vec3 kHull{2.6f, 2.6f, 9.0f};
// Has to match the surface of the disc that Turntable builds. If one changes without the other,
// the buses float above the disc or sink into it.
constexpr float kDiscTop = 0.36f;
constexpr float kBodyHeight = 2.0f;  // body centre above the road, as in missions

// One box of a roof kit. Positions count from the centre of the bus body, so the roof is at 1.3,
// half the hull's height of 2.6, and the front end at z 4.5. Rows without a glow entry keep it at
// zero.
struct Extra {
  const char* name;
  Vec3 at, size;
  Vec4 color;
  Vec3 glow{0.0f};
};

// The roof kit that sets each variant apart beyond its colours.
std::vector<Extra> ExtrasOf(int variant) {
  const Vec4 steel{0.55f, 0.57f, 0.6f, 1.0f}, dark{0.12f, 0.12f, 0.14f, 1.0f};
  // Variants 2 to 9 have a kit. Variant 1 and numbers outside the range reach the default and get
  // an empty list, which leaves the bus plain.
  switch (variant) {
    case 2:
      return {{"LightBar", {0, 1.45f, 2.6f}, {1.8f, 0.25f, 0.4f}, {1, 0.15f, 0.1f, 1}, {0.9f, 0.1f, 0.05f}},
              {"Ladder", {0, 1.42f, -0.8f}, {0.9f, 0.12f, 5.6f}, steel}};
    case 3:
      // Two lamps 0.9 wide, centred at -0.5 and 0.5, leave a gap of 0.1 between red and blue.
      return {{"LightBarRed", {-0.5f, 1.45f, 2.6f}, {0.9f, 0.25f, 0.4f}, {1, 0.1f, 0.1f, 1}, {0.9f, 0.05f, 0.05f}},
              {"LightBarBlue", {0.5f, 1.45f, 2.6f}, {0.9f, 0.25f, 0.4f}, {0.1f, 0.3f, 1, 1}, {0.05f, 0.2f, 0.9f}}};
    case 4:
      // The rack's upper side is at 1.54 and the tyre's lower side at 1.55, so the tyre appears to
      // lie on the rack. Move them together.
      return {{"RoofRack", {0, 1.45f, -0.5f}, {2.2f, 0.18f, 5.0f}, dark},
              {"SpareTyre", {0, 1.75f, -1.5f}, {1.0f, 0.4f, 1.0f}, {0.1f, 0.1f, 0.1f, 1}},
              {"BullBar", {0, -0.8f, 4.7f}, {2.8f, 0.7f, 0.15f}, steel}};
    case 5: return {{"RoofBox", {0, 1.6f, -0.5f}, {1.6f, 0.5f, 4.0f}, {0.92f, 0.96f, 1, 1}}};
    case 6:
      // The posts reach from 1.25, just inside the roof, up to 1.65, which is the underside of the
      // spoiler. A change of the spoiler's height needs new posts too.
      return {{"Spoiler", {0, 1.7f, -4.2f}, {2.6f, 0.1f, 0.8f}, dark},
              {"SpoilerPostL", {-0.9f, 1.45f, -4.2f}, {0.12f, 0.4f, 0.3f}, dark},
              {"SpoilerPostR", {0.9f, 1.45f, -4.2f}, {0.12f, 0.4f, 0.3f}, dark}};
    case 7:
      return {{"RoofRack", {0, 1.45f, 0.0f}, {2.2f, 0.18f, 6.0f}, {0.42f, 0.24f, 0.12f, 1}},
              {"Jerrycans", {0, 1.75f, -2.0f}, {1.6f, 0.45f, 0.6f}, {0.3f, 0.4f, 0.2f, 1}},
              {"SandLamps", {0, 1.55f, 3.6f}, {1.8f, 0.2f, 0.2f}, {1, 1, 0.8f, 1}, {0.9f, 0.9f, 0.6f}}};
    case 8:
      return {{"Crest", {0, 1.5f, 0.0f}, {0.6f, 0.3f, 2.0f}, {1, 0.8f, 0.25f, 1}, {0.3f, 0.22f, 0.02f}},
              {"RoofRailL", {-1.1f, 1.42f, 0}, {0.1f, 0.12f, 7.0f}, {1, 0.8f, 0.25f, 1}},
              {"RoofRailR", {1.1f, 1.42f, 0}, {0.1f, 0.12f, 7.0f}, {1, 0.8f, 0.25f, 1}}};
    case 9:
      return {{"Spoiler", {0, 1.65f, -4.2f}, {2.6f, 0.1f, 0.7f}, dark},
              {"Horns", {0, 1.45f, 3.5f}, {1.4f, 0.2f, 0.3f}, {1, 0.85f, 0.3f, 1}, {0.3f, 0.2f, 0.0f}}};
    default: return {};
  }
}

// Builds one complete bus on the turntable: painted body, fittings, the variant's roof kit, guns
// and wheels. Everything hangs from the body, whose centre is kBodyHeight above the disc, so all
// the positions below are relative to that centre.
GameObject& BusPreview(Scene& scene, Transform& turntable, int variant) {
  GameObject& bus = Child(scene, "Bus" + std::to_string(variant), &turntable, Vec3(0.0f, kDiscTop, 0.0f));
  std::vector<MaterialPtr> paints = shop::BusVariantMaterials(variant);
  // The second paint of the variant doubles as the trim for stripes and wheel hubs. The list must
  // therefore hold at least two materials.
  MaterialPtr trim = paints[1];
  GameObject& body = Child(scene, "Body", &bus.transform(), Vec3(0.0f, kBodyHeight, 0.0f));
  auto& bodyRenderer = body.AddComponent<MeshRenderer>();
  bodyRenderer.mesh = shop::BusBodyMesh(kHull);
  bodyRenderer.SetMaterials(paints);

  const Vec4 glass{0.12f, 0.18f, 0.26f, 1.0f}, dark{0.2f, 0.2f, 0.22f, 1.0f};
  // Holds a finished material and not a colour, so that the stripes can use the variant's own trim
  // next to the painted parts.
  struct Piece {
    const char* name;
    Vec3 at, size;
    MaterialPtr material;
  };
  // Sizes are chosen to stand slightly proud of the hull, because faces in the same plane would
  // flicker. The windows are 2.66 wide on a hull of 2.6, which is 0.03 on either side, and the
  // windscreen ends at z 4.52, just ahead of the front at 4.5.
  const Piece pieces[] = {
      {"Windows", {0, 0.55f, 0.3f}, {2.66f, 0.8f, 7.6f}, Paint(glass)},
      {"Windscreen", {0, 0.45f, 4.2f}, {2.3f, 1.1f, 0.64f}, Paint(glass)},
      {"RearWindow", {0, 0.55f, -4.2f}, {2.2f, 0.8f, 0.64f}, Paint(glass)},
      {"RoofStripe", {0, 1.31f, 0}, {1.2f, 0.04f, 8.6f}, trim},
      {"SideStripeL", {-1.33f, -0.35f, 0}, {0.04f, 0.18f, 8.8f}, trim},
      {"SideStripeR", {1.33f, -0.35f, 0}, {0.04f, 0.18f, 8.8f}, trim},
      {"Door", {1.34f, -0.2f, 3.1f}, {0.05f, 1.9f, 1.0f}, Paint(glass)},
      {"FrontBumper", {0, -1.15f, 4.55f}, {2.7f, 0.35f, 0.2f}, Paint(dark)},
      {"RearBumper", {0, -1.15f, -4.55f}, {2.7f, 0.35f, 0.2f}, Paint(dark)},
      {"DestinationSign", {0, 1.05f, 4.52f}, {1.6f, 0.3f, 0.06f}, Paint({0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.5f, 0.05f})},
      {"HeadlightL", {-0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, Paint({1, 1, 0.9f, 1}, {0.9f, 0.9f, 0.7f})},
      {"HeadlightR", {0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, Paint({1, 1, 0.9f, 1}, {0.9f, 0.9f, 0.7f})},
      {"TaillightL", {-1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, Paint({0.9f, 0.1f, 0.1f, 1}, {0.7f, 0.05f, 0.05f})},
      {"TaillightR", {1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, Paint({0.9f, 0.1f, 0.1f, 1}, {0.7f, 0.05f, 0.05f})},
  };
  for (const Piece& piece : pieces)
    Solid(scene, piece.name, &body.transform(), meshes::Box(piece.size), piece.material, piece.at);
  // The kit uses the same body coordinates as the pieces above, so it needs no offset of its own.
  for (const Extra& e : ExtrasOf(variant))
    Solid(scene, e.name, &body.transform(), meshes::Box(e.size), Paint(e.color, e.glow), e.at);

  // The side machine guns the bus carries into every mission.
  for (float side : {-1.0f, 1.0f}) {
    // Negative x is the left side. The mount is 0.35 wide and centred 1.5 out, so it starts at
    // 1.325, just clear of the hull's side at 1.3.
    GameObject& gun = Child(scene, side < 0 ? "LeftMachineGun" : "RightMachineGun", &body.transform(),
                            Vec3(side * 1.5f, 0.2f, 2.0f));
    Solid(scene, "Mount", &gun.transform(), meshes::Box({0.35f, 0.4f, 0.7f}), Paint(dark));
    // The cylinder's axis is upright, and the quarter turn about x lays it along the bus. It
    // reaches from z 0.2 to 1.6, so its rear end is hidden inside the mount, which ends at 0.35.
    Solid(scene, "Barrel", &gun.transform(), meshes::Cylinder(0.08f, 1.4f, 8), Paint({0.55f, 0.57f, 0.6f, 1}),
          Vec3(0.0f, 0.05f, 0.9f), Vec3(90.0f, 0.0f, 0.0f));
  }

  // Wheels, standing on the disc.
  const float hubY = 0.55f - kBodyHeight;
  // The hub height is 0.55 - 2.0 = -1.45 from the body's centre, or 0.55 above the disc. That
  // equals the wheel's radius, so the tyres touch the surface.
  for (float x : {-1.25f, 1.25f})
    for (float z : {-3.0f, 3.0f}) {
      // The turn about z lays the cylinder's axis across the bus, like an axle. The hub is a child
      // and turns with it; at 0.44 against 0.4 it shows 0.02 beyond the tyre on both sides.
      GameObject& wheel = Child(scene, "Wheel", &body.transform(), Vec3(x, hubY, z), Vec3(0.0f, 0.0f, 90.0f));
      wheel.AddComponent<MeshRenderer>(meshes::Cylinder(0.55f, 0.4f, 16), Paint({0.1f, 0.1f, 0.1f, 1}));
      Solid(scene, "Hub", &wheel.transform(), meshes::Cylinder(0.25f, 0.44f, 8), trim);
    }
  // All variants stand on the same spot, so just the first is active at the start; the others
  // would overlap it.
  bus.SetActive(variant == 1);
  return bus;
}

// ---- The hero -----------------------------------------------------------------

// Joints the preview moves, as paths from the rig, and the axes each turns on.
struct Channel {
  // A path names objects below the rig, separated by slashes, and an empty one means the rig
  // itself. The axis is 0 for x, 1 for y and 2 for z.
  const char* path;
  AnimatedProperty property;
  int axis;
};
// Move walks this table and not the tracks it is given, so a track whose path, property and axis
// are not listed here is dropped without a word. A new moving joint needs a row here, and its path
// must match the names BuildHero gives.
const Channel kChannels[] = {
    {"", AnimatedProperty::LocalPosition, 1},
    {"", AnimatedProperty::LocalEulerAngles, 1},
    {"Body", AnimatedProperty::LocalEulerAngles, 0},
    {"Body", AnimatedProperty::LocalEulerAngles, 2},
    {"Body/Head", AnimatedProperty::LocalEulerAngles, 0},
    {"Body/Head", AnimatedProperty::LocalEulerAngles, 1},
    {"Body/ArmL", AnimatedProperty::LocalEulerAngles, 0},
    {"Body/ArmL", AnimatedProperty::LocalEulerAngles, 2},
    {"Body/ArmR", AnimatedProperty::LocalEulerAngles, 0},
    {"Body/ArmR", AnimatedProperty::LocalEulerAngles, 2},
    {"LegL", AnimatedProperty::LocalEulerAngles, 0},
    {"LegR", AnimatedProperty::LocalEulerAngles, 0},
};

// The keys of one channel, as pairs of time in seconds and value. Values are degrees for rotations
// and scene units for positions.
struct Track {
  const char* path;
  AnimatedProperty property;
  int axis;
  std::vector<Keyframe> keys;
};

// A clip that drives every channel: the tracks given, the rest held at rest,
// so one move never leaves a limb where the last one put it.
AnimationClipPtr Move(const std::string& name, float length, WrapMode wrap, const std::vector<Track>& tracks) {
  auto clip = std::make_shared<AnimationClip>(name, length, wrap);
  for (const Channel& c : kChannels) {
    // Paths are compared as text. There is no early exit, so if two tracks name the same channel
    // the later one wins.
    const Track* found = nullptr;
    for (const Track& t : tracks)
      if (std::string_view(t.path) == c.path && t.property == c.property && t.axis == c.axis) found = &t;
    // Channels without a track are held at zero. This works because the animated joints are built
    // with no rotation and the rig with no height of its own.
    clip->SetCurve(
        c.path, c.property, c.axis,
        found ? AnimationCurve(found->keys, AnimationCurve::Interpolation::Smooth) : AnimationCurve::Constant(0.0f));
  }
  return clip;
}

constexpr auto kPos = AnimatedProperty::LocalPosition;
constexpr auto kRot = AnimatedProperty::LocalEulerAngles;

// The six preview moves; their trigger names are the moves' names.
const char* const kMoves[] = {"Wave", "Jump", "Flex", "Salute", "Spin", "Dance"};

// Builds the state machine of the preview: a looping idle, six moves that play once, and the
// transitions between them. The moves start and end on the pose idle starts from in the channels
// they share with it, which keeps the blends small.
AnimatorControllerPtr HeroController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "HeroPreview";
  // First and last keys are equal in all the tracks, so the loop closes without a jump.
  c->AddState("Idle", Move("Idle", 3.0f, WrapMode::Loop,
                           {{"Body", kRot, 0, {{0, 0}, {1.5f, 3}, {3, 0}}},
                            {"Body/ArmL", kRot, 2, {{0, -6}, {1.5f, -9}, {3, -6}}},
                            {"Body/ArmR", kRot, 2, {{0, 6}, {1.5f, 9}, {3, 6}}},
                            {"Body/Head", kRot, 1, {{0, 0}, {0.8f, 8}, {2.2f, -8}, {3, 0}}}}));
  // The right arm rises sideways from 6 to 150 degrees, swings between 125 and 160, and returns to
  // 6, its angle at the start of idle.
  c->AddState("Wave", Move("Wave", 2.2f, WrapMode::Once,
                           {{"Body/ArmR",
                             kRot,
                             2,
                             {{0, 6}, {0.35f, 150}, {0.7f, 125}, {1.0f, 160}, {1.3f, 125}, {1.6f, 155}, {2.2f, 6}}},
                            {"Body/Head", kRot, 1, {{0, 0}, {0.4f, 12}, {1.8f, 12}, {2.2f, 0}}},
                            {"Body", kRot, 2, {{0, 0}, {0.4f, -4}, {1.8f, -4}, {2.2f, 0}}}}));
  // The rig dips by 0.12 to gather speed, peaks at 0.6 after 0.6 seconds, lands at 0.95 and gives
  // way by 0.08 before it settles. Legs and arms have keys at the same times, so retiming the hop
  // means moving theirs as well.
  c->AddState("Jump",
              Move("Jump", 1.4f, WrapMode::Once,
                   {{"", kPos, 1, {{0, 0}, {0.25f, -0.12f}, {0.6f, 0.6f}, {0.95f, 0}, {1.1f, -0.08f}, {1.4f, 0}}},
                    {"LegL", kRot, 0, {{0, 0}, {0.25f, -25}, {0.6f, -40}, {0.95f, 0}, {1.4f, 0}}},
                    {"LegR", kRot, 0, {{0, 0}, {0.25f, -25}, {0.6f, -40}, {0.95f, 0}, {1.4f, 0}}},
                    {"Body/ArmL", kRot, 2, {{0, -6}, {0.25f, -20}, {0.6f, -165}, {0.95f, -30}, {1.4f, -6}}},
                    {"Body/ArmR", kRot, 2, {{0, 6}, {0.25f, 20}, {0.6f, 165}, {0.95f, 30}, {1.4f, 6}}}}));
  // The arms have two tracks each, which do not clash because the axes differ: z lifts them
  // sideways and x pumps them twice.
  c->AddState("Flex",
              Move("Flex", 2.2f, WrapMode::Once,
                   {{"Body/ArmL", kRot, 2, {{0, -6}, {0.4f, -95}, {1.8f, -95}, {2.2f, -6}}},
                    {"Body/ArmR", kRot, 2, {{0, 6}, {0.4f, 95}, {1.8f, 95}, {2.2f, 6}}},
                    {"Body/ArmL", kRot, 0, {{0, 0}, {0.4f, -20}, {1.0f, -35}, {1.4f, -20}, {1.8f, -35}, {2.2f, 0}}},
                    {"Body/ArmR", kRot, 0, {{0, 0}, {0.4f, -20}, {1.0f, -35}, {1.4f, -20}, {1.8f, -35}, {2.2f, 0}}},
                    {"Body", kRot, 0, {{0, 0}, {0.4f, -6}, {1.8f, -6}, {2.2f, 0}}}}));
  // The salute combines two turns of the right arm, 135 degrees about z and -50 about x, held
  // together from 0.35 to 1.6 seconds.
  c->AddState("Salute", Move("Salute", 2.0f, WrapMode::Once,
                             {{"Body/ArmR", kRot, 2, {{0, 6}, {0.35f, 135}, {1.6f, 135}, {2.0f, 6}}},
                              {"Body/ArmR", kRot, 0, {{0, 0}, {0.35f, -50}, {1.6f, -50}, {2.0f, 0}}},
                              {"Body", kRot, 0, {{0, 0}, {0.35f, -4}, {1.6f, -4}, {2.0f, 0}}},
                              {"Body/Head", kRot, 0, {{0, 0}, {0.35f, -6}, {1.6f, -6}, {2.0f, 0}}}}));
  // One full turn takes 1.3 seconds and is then held. Since 360 degrees faces the same way as 0,
  // the hero ends up facing forward again.
  c->AddState("Spin", Move("Spin", 1.6f, WrapMode::Once,
                           {{"", kRot, 1, {{0, 0}, {1.3f, 360}, {1.6f, 360}}},
                            {"", kPos, 1, {{0, 0}, {0.65f, 0.25f}, {1.3f, 0}, {1.6f, 0}}},
                            {"Body/ArmL", kRot, 2, {{0, -6}, {0.3f, -80}, {1.2f, -80}, {1.6f, -6}}},
                            {"Body/ArmR", kRot, 2, {{0, 6}, {0.3f, 80}, {1.2f, 80}, {1.6f, 6}}}}));
  // Four hops of 0.12, one every 0.6 seconds, while the body sways and arms and legs alternate
  // sides in the same rhythm.
  c->AddState("Dance", Move("Dance", 2.4f, WrapMode::Once,
                            {{"",
                              kPos,
                              1,
                              {{0, 0},
                               {0.3f, 0.12f},
                               {0.6f, 0},
                               {0.9f, 0.12f},
                               {1.2f, 0},
                               {1.5f, 0.12f},
                               {1.8f, 0},
                               {2.1f, 0.12f},
                               {2.4f, 0}}},
                             {"Body", kRot, 2, {{0, 0}, {0.6f, 10}, {1.2f, -10}, {1.8f, 10}, {2.4f, 0}}},
                             {"Body/ArmL", kRot, 0, {{0, 0}, {0.6f, -70}, {1.2f, 20}, {1.8f, -70}, {2.4f, 0}}},
                             {"Body/ArmR", kRot, 0, {{0, 0}, {0.6f, 20}, {1.2f, -70}, {1.8f, 20}, {2.4f, 0}}},
                             {"LegL", kRot, 0, {{0, 0}, {0.6f, -20}, {1.2f, 0}, {1.8f, -20}, {2.4f, 0}}},
                             {"LegR", kRot, 0, {{0, 0}, {0.6f, 0}, {1.2f, -20}, {1.8f, 0}, {2.4f, 0}}}}));
  // The entries of kMoves serve as trigger, state and transition names at once, so they have to
  // match the states added above letter for letter.
  for (const char* move : kMoves) {
    c->AddParameter(move, AnimatorParameterType::Trigger);
    AnimatorTransition& in = c->AddTransition("", move, {{AnimatorCondition::Mode::If, move}});
    in.duration = 0.2f;
    AnimatorTransition& out = c->AddTransition(move, "Idle");
    // The way back has no condition: the move plays to its end, exit time 1.0 being the full clip,
    // and then blends into idle over a quarter of a second.
    out.hasExitTime = true;
    out.exitTime = 1.0f;
    out.duration = 0.25f;
  }
  c->defaultState = "Idle";
  return c;
}

// The hero: a rig holding the animator, the suited body (the renderer the
// suit screen dresses) with head and arms, and the legs. Faces the camera
// (-Z). Sleeves and legs follow the body's suit.
SkinnedMeshRenderer& BuildHero(Scene& scene, Transform& stand, MaterialPtr firstSuit) {
  // The height and the half turn towards the camera belong to this outer object. The clips write
  // the rig's own height and yaw, so the same values on the rig would be overwritten.
  GameObject& hero = Child(scene, "Hero", &stand, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.0f, 180.0f, 0.0f));
  GameObject& rig = Child(scene, "Rig", &hero.transform());
  rig.AddComponent<Animator>().controller = HeroController();

  const MaterialPtr skin = Paint({0.86f, 0.66f, 0.52f, 1.0f});
  const MaterialPtr boots = Paint({0.12f, 0.11f, 0.12f, 1.0f});
  const MaterialPtr visor = Paint({0.1f, 0.2f, 0.3f, 1.0f}, Vec3(0.1f, 0.35f, 0.5f));
  const MaterialPtr gold = Paint({1.0f, 0.8f, 0.3f, 1.0f}, Vec3(0.2f, 0.15f, 0.02f));

  // The body pivots at the hips.
  GameObject& body = Child(scene, "Body", &rig.transform(), Vec3(0.0f, 0.95f, 0.0f));
  auto at = [](Vec3 v) { return glm::translate(Mat4(1.0f), v); };
  // The torso is merged into one mesh with one renderer, so a single change of material dresses
  // all of it.
  MeshPtr torso = meshes::Merge({{meshes::Box({0.74f, 0.72f, 0.42f}), at({0, 0.48f, 0}), Vec4(1.0f), 0},
                                 {meshes::Box({0.62f, 0.26f, 0.38f}), at({0, 0.02f, 0}), Vec4(1.0f), 0},
                                 {meshes::Box({0.52f, 0.12f, 0.34f}), at({0, 0.88f, 0}), Vec4(1.0f), 0},
                                 {meshes::Sphere(0.2f, 10, 6), at({-0.38f, 0.78f, 0}), Vec4(1.0f), 0},
                                 {meshes::Sphere(0.2f, 10, 6), at({0.38f, 0.78f, 0}), Vec4(1.0f), 0}});
  // The material is moved into the renderer here, so the parts below must read it back from the
  // suit and not from the parameter.
  auto& suit = body.AddComponent<SkinnedMeshRenderer>(torso, std::move(firstSuit));
  Solid(scene, "Belt", &body.transform(), meshes::Box({0.66f, 0.1f, 0.42f}), boots, Vec3(0.0f, 0.14f, 0.0f));
  Solid(scene, "Buckle", &body.transform(), meshes::Box({0.14f, 0.1f, 0.05f}), gold, Vec3(0.0f, 0.14f, 0.22f));
  Solid(scene, "Badge", &body.transform(), meshes::Box({0.14f, 0.14f, 0.04f}), gold, Vec3(-0.18f, 0.66f, 0.22f));

  // The head and arms are children of the body and lean with it. Their names are part of the
  // animation paths, such as "Body/Head".
  GameObject& head = Child(scene, "Head", &body.transform(), Vec3(0.0f, 0.96f, 0.0f));
  Solid(scene, "Neck", &head.transform(), meshes::Cylinder(0.09f, 0.14f, 8), skin, Vec3(0.0f, 0.02f, 0.0f));
  Solid(scene, "Face", &head.transform(), meshes::Sphere(0.21f, 14, 10), skin, Vec3(0.0f, 0.26f, 0.0f));
  // Starts with the suit's current material, and the follower added below takes the suit's
  // renderer as its source. Sleeves and trousers are set up the same way; gloves, boots and skin
  // have no follower and keep their colours.
  auto& helmet = Solid(scene, "Helmet", &head.transform(), meshes::Sphere(0.235f, 14, 10), suit.sharedMaterial(),
                       Vec3(0.0f, 0.32f, -0.03f));
  helmet.gameObject().transform().SetLocalScale(Vec3(1.0f, 0.85f, 1.05f));
  helmet.gameObject().AddComponent<MaterialFollower>().Source = Ref<MeshRenderer>(suit);
  Solid(scene, "Visor", &head.transform(), meshes::Box({0.34f, 0.1f, 0.06f}), visor, Vec3(0.0f, 0.3f, 0.2f));

  for (float side : {-1.0f, 1.0f}) {
    // The arm's origin is the shoulder and the sleeve hangs 0.3 below it, so a rotation swings the
    // whole arm from the shoulder and not about its middle.
    GameObject& arm = Child(scene, side < 0 ? "ArmL" : "ArmR", &body.transform(), Vec3(side * 0.5f, 0.78f, 0.0f));
    auto& sleeve = Solid(scene, "Sleeve", &arm.transform(), meshes::Capsule(0.11f, 0.66f, 10, 3), suit.sharedMaterial(),
                         Vec3(0.0f, -0.3f, 0.0f));
    sleeve.gameObject().AddComponent<MaterialFollower>().Source = Ref<MeshRenderer>(suit);
    Solid(scene, "Glove", &arm.transform(), meshes::Sphere(0.1f, 10, 6), boots, Vec3(0.0f, -0.68f, 0.0f));

    // Legs hang from the rig and not from the body: a lean of the body leaves them standing, while
    // a hop or spin of the rig carries them along.
    GameObject& leg = Child(scene, side < 0 ? "LegL" : "LegR", &rig.transform(), Vec3(side * 0.17f, 0.92f, 0.0f));
    auto& trouser = Solid(scene, "Trouser", &leg.transform(), meshes::Capsule(0.14f, 0.84f, 10, 3),
                          suit.sharedMaterial(), Vec3(0.0f, -0.38f, 0.0f));
    trouser.gameObject().AddComponent<MaterialFollower>().Source = Ref<MeshRenderer>(suit);
    Solid(scene, "Boot", &leg.transform(), meshes::Box({0.22f, 0.18f, 0.36f}), boots, Vec3(0.0f, -0.84f, 0.05f));
  }
  return suit;
}

}  // namespace

void BuildSuitSelection(Scene& scene) {
  SuitSelection& screen = scene.CreateObject("SuitSelection").AddComponent<SuitSelection>();

  // Far and low enough that the hero and the glowing pedestal fit between the
  // title bar and the suit's name, which stays on the dark floor.
  Showroom(scene, Vec3(0.0f, 1.6f, -10.2f), Vec3(5.0f, 0.0f, 0.0f), 42.0f);
  GameObject& stand = Turntable(scene, "Pedestal", 1.3f, 0.0f);
  // Suits are numbered from 1 but stored from 0, so suit 1 is element 0. The list must be filled
  // before the hero is built, as the hero starts out in that first element.
  for (int i = 1; i <= shop::kSuits; ++i) screen.SuitMaterials.push_back(shop::SuitMaterial(i));
  screen.Renderer = Ref<SkinnedMeshRenderer>(BuildHero(scene, stand.transform(), screen.SuitMaterials[0]));
  // Copies the move names in the order of kMoves. They are the triggers the hero's controller
  // listens to, so the screen and the animator share one list.
  screen.AnimatorCalls.assign(std::begin(kMoves), std::end(kMoves));

  ShopLayout layout{"SUIT LOCKER", "SUIT", "NEXT  >", {}, false, {-330.0f, -150.0f}};
  // One line per suit, in catalogue order. With fewer texts than suits the remaining entries would
  // be null, so a new suit needs its text here too.
  const char* details[shop::kSuits] = {"everyday overalls",     "heat-proof and bright", "sand camouflage",
                                       "insulated flight suit", "glows after dark",      "for the best of the best"};
  for (int i = 1; i <= shop::kSuits; ++i)
    layout.items.push_back({shop::SuitInfo(i).name, details[i - 1], shop::SuitInfo(i).price});
  // Comes last because it takes the finished item list and a screen whose materials, hero and
  // moves are already in place.
  BuildShopUi(scene, screen, layout, screen.SuitNames);
}

void BuildGunSelection(Scene& scene) {
  // The guns of this screen are the bus variants: the objects put in its Guns list are the bus
  // models built below.
  GunSelection& screen = scene.CreateObject("GunSelection").AddComponent<GunSelection>();

  Showroom(scene, Vec3(0.0f, 6.0f, -17.0f), Vec3(14.0f, 0.0f, 0.0f), 44.0f);
  // At 24 degrees per second a full turn takes 15 seconds.
  GameObject& top = Turntable(scene, "Turntable", 6.4f, 24.0f);
  // Starts the table at an angle, so the first view shows the bus's side as well as one of its
  // ends.
  top.transform().SetLocalEulerAngles(Vec3(0.0f, 35.0f, 0.0f));
  ShopLayout layout{"BUS GARAGE", "BUS", "PLAY  >", {}, true, {0.0f, -150.0f}};
  // The texts follow the variant numbers and describe the kits in ExtrasOf, so a change to a kit
  // may need a change here.
  const char* details[shop::kBusVariants] = {
      "the one that started it all", "ladder and beacon",     "twin beacons",
      "roof rack and bull bar",      "roof box for the cold", "matte black, glowing trim",
      "desert lamps and cans",       "gold rails and crest",  "solid gold paint"};
  for (int i = 1; i <= shop::kBusVariants; ++i) {
    // The model and its item are added in the same pass, which keeps their indices equal: variant
    // 3 is element 2 in both lists.
    screen.Guns.push_back(Ref<GameObject>(BusPreview(scene, top.transform(), i)));
    layout.items.push_back({shop::BusVariantInfo(i).name, details[i - 1], shop::BusVariantInfo(i).price});
  }
  BuildShopUi(scene, screen, layout, screen.GunNames);
}

}  // namespace rb
