/*
 * Builds an airfield from flat boxes and simple solids under one root placed at the district's
 * centre on the ground. The strip, apron, buildings and helicopter are laid out in that root's
 * frame, while the parked freighter is placed in world coordinates and attached afterwards. The
 * runway's length follows the district's size, but the apron, hangars and tower stand at fixed
 * offsets from the centre. RunwayOf works out the strip's ends in world coordinates from the same
 * margin and offset, without needing the scene to be built.
 */
#include "scenes/city/AirfieldDistrict.h"

#include <string>

#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/CargoPlanePrefab.h"
#include "scenes/prefabs/PrefabParts.h"
#include "vehicles/BackRotatorRotate.h"
#include "vehicles/BladeRotator.h"
#include "vehicles/MainRotatorRotate.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr Vec4 kGrass{0.36f, 0.47f, 0.28f, 1.0f};
constexpr Vec4 kAsphalt{0.2f, 0.2f, 0.22f, 1.0f};
constexpr Vec4 kTaxiway{0.3f, 0.3f, 0.31f, 1.0f};
constexpr Vec4 kConcrete{0.47f, 0.47f, 0.45f, 1.0f};
constexpr Vec4 kPaint{0.92f, 0.92f, 0.88f, 1.0f};
constexpr Vec4 kYellowLine{0.95f, 0.78f, 0.15f, 1.0f};
constexpr Vec4 kHangarWall{0.55f, 0.52f, 0.46f, 1.0f};
constexpr Vec4 kHangarRoof{0.42f, 0.2f, 0.15f, 1.0f};
constexpr Vec4 kTowerWall{0.78f, 0.76f, 0.7f, 1.0f};

// Layout, in the district's frame (x east of its centre, z north of it).
constexpr float kApronWest = 40.0f, kApronEast = 110.0f;
constexpr float kApronSouth = -80.0f, kApronNorth = 80.0f;
// The taxiway and the access road both run along z = 0, so they meet the apron halfway up its
// sides.
constexpr float kTaxiwayWidth = 16.0f;
constexpr float kAccessWidth = 20.0f;

// A flat painted surface just above the ground (drawn over the grass; the
// ground itself carries the wheels).
void Surface(Scene& scene, Transform* parent, const std::string& name, Vec3 centre, Vec2 size, const Vec4& color,
             float height) {
  // Only x and z of the centre count; the height argument sets y. Overlapping surfaces need
  // different heights, or their coplanar faces would flicker: grass is at 0.01, paving at 0.03,
  // paint and the helipad at 0.04, the helipad's mark at 0.05.
  GameObject& go = Part(scene, name, parent, mesh::Box(Vec3(size.x, 0.02f, size.y)), color,
                        Vec3(centre.x, height, centre.z));
  go.GetComponent<MeshRenderer>()->castShadows = false;
}

// A solid building standing on the ground, kept off the navigation mesh.
GameObject& Building(Scene& scene, Transform* parent, const std::string& name, Vec3 at, Vec3 size, const Vec4& color) {
  // The given point is the middle of the base, so the box is lifted by half its height. The
  // returned object's origin is therefore the box's middle, and children are offset from there,
  // not from the ground.
  GameObject& go = Part(scene, name, parent, mesh::Box(size), color, at + Vec3(0.0f, size.y * 0.5f, 0.0f));
  SolidBox(go, size);
  KeepOffNavMesh(go, size);
  return go;
}

// Takes the same margin off both ends as RunwayOf does; change the two together, or the painted
// strip and the reported ends drift apart.
void Strip(Scene& scene, Transform* t, const Box& district) {
  const Vec3 c = district.position;
  const float length = district.size.z - 2.0f * kRunwayMargin;
  const float x = -kRunwayOffset;
  Surface(scene, t, "Runway", Vec3(x, 0, 0), Vec2(kRunwayWidth, length), kAsphalt, 0.03f);
  // Dashes 12 long every 24 leave equal gaps. The first is centred 40 from the south end and the
  // last more than 30 from the north end, which keeps them clear of the threshold stripes, 5 to 19
  // from each end.
  for (float z = -length * 0.5f + 40.0f; z < length * 0.5f - 30.0f; z += 24.0f)
    Surface(scene, t, "CentreLine", Vec3(x, 0, z), Vec2(0.8f, 12.0f), kPaint, 0.04f);
  // Eight stripes 3.5 apart run from -12.25 to 12.25, so they sit evenly about the centre line.
  for (float end : {-1.0f, 1.0f})
    for (int i = 0; i < 8; ++i)
      Surface(scene, t, "Threshold", Vec3(x - 12.25f + 3.5f * static_cast<float>(i), 0, end * (length * 0.5f - 12.0f)),
              Vec2(1.6f, 14.0f), kPaint, 0.04f);
  for (float side : {-1.0f, 1.0f})
    for (float z = -length * 0.5f; z <= length * 0.5f; z += 35.0f)
      Part(scene, "EdgeLight", t, mesh::Sphere(0.3f, 6, 4), Vec4(1.0f, 0.85f, 0.4f, 1.0f),
           Vec3(x + side * (kRunwayWidth * 0.5f + 1.0f), 0.3f, z), Vec3(0.0f), Vec3(0.9f, 0.7f, 0.3f));
  // The windsock beside the north end, clear of the strip.
  GameObject& pole = Part(scene, "WindsockPole", t, mesh::Cylinder(0.15f, 8.0f, 6), Vec4(0.8f, 0.8f, 0.8f, 1.0f),
                          Vec3(x - kRunwayWidth * 0.5f - 10.0f, 4.0f, length * 0.5f - 40.0f));
  // Offset from the pole's origin at height 4, which puts the sock 7.5 above the ground.
  Part(scene, "Windsock", &pole.transform(), mesh::Cone(0.7f, 3.0f, 10), Vec4(1.0f, 0.45f, 0.1f, 1.0f),
       Vec3(1.5f, 3.5f, 0.0f), Vec3(0.0f, 0.0f, 90.0f));
  (void)c;
}

// The apron, the taxiway from the strip and the road out to the city.
void Apron(Scene& scene, Transform* t, const Box& district) {
  Vec3 mid((kApronWest + kApronEast) * 0.5f, 0, (kApronSouth + kApronNorth) * 0.5f);
  Surface(scene, t, "Apron", mid, Vec2(kApronEast - kApronWest, kApronNorth - kApronSouth), kConcrete, 0.03f);
  // Runs from the runway's east edge to the apron's west edge, so it follows a change to either.
  float taxiFrom = -kRunwayOffset + kRunwayWidth * 0.5f, taxiTo = kApronWest;
  Surface(scene, t, "Taxiway", Vec3((taxiFrom + taxiTo) * 0.5f, 0, 0), Vec2(taxiTo - taxiFrom, kTaxiwayWidth), kTaxiway,
          0.03f);
  Surface(scene, t, "TaxiwayLine", Vec3((taxiFrom + taxiTo) * 0.5f, 0, 0), Vec2(taxiTo - taxiFrom, 0.5f), kYellowLine,
          0.04f);
  // Fills the gap from the apron to the district's east border, so the district must be more than
  // 220 wide for the road to have a positive length.
  float east = district.size.x * 0.5f;
  Surface(scene, t, "AccessRoad", Vec3((kApronEast + east) * 0.5f, 0, 0), Vec2(east - kApronEast, kAccessWidth),
          kAsphalt, 0.03f);
}

// A helicopter on its pad at the apron's south-east corner, idling: the
// main rotor turns about its mast, the tail rotor about its hub.
void Helicopter(Scene& scene, Transform* t) {
  // The 16-unit pad covers x 89 to 105 and z -68 to -52, wholly inside the apron.
  const Vec3 pad(97.0f, 0.0f, -60.0f);
  Surface(scene, t, "Helipad", pad, Vec2(16.0f, 16.0f), Vec4(0.36f, 0.38f, 0.4f, 1.0f), 0.04f);
  Surface(scene, t, "HelipadMark", pad, Vec2(1.2f, 7.0f), kPaint, 0.05f);
  GameObject& heli = Child(scene, "Helicopter", t, pad, Vec3(0.0f, -60.0f, 0.0f));
  const Vec4 paint(0.9f, 0.35f, 0.12f, 1.0f), dark(0.2f, 0.2f, 0.22f, 1.0f);
  Part(scene, "Cabin", &heli.transform(), mesh::Capsule(1.3f, 5.0f, 12, 3), paint, Vec3(0.0f, 1.9f, 0.0f),
       Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "Canopy", &heli.transform(), mesh::Sphere(1.1f, 10, 6), Vec4(0.15f, 0.25f, 0.35f, 1.0f),
       Vec3(0.0f, 2.2f, 1.5f));
  Part(scene, "Boom", &heli.transform(), mesh::Box(Vec3(0.4f, 0.5f, 5.5f)), paint, Vec3(0.0f, 2.3f, -4.8f));
  Part(scene, "Fin", &heli.transform(), mesh::Box(Vec3(0.15f, 1.4f, 0.9f)), paint, Vec3(0.0f, 2.9f, -7.4f));
  for (float x : {-1.1f, 1.1f})
    Part(scene, "Skid", &heli.transform(), mesh::Box(Vec3(0.15f, 0.15f, 4.2f)), dark, Vec3(x, 0.1f, 0.0f));
  // An empty pivot carries the mast and both blades, so one rotating component turns them
  // together.
  GameObject& mainRotor = Child(scene, "MainRotor", &heli.transform(), Vec3(0.0f, 3.4f, 0.0f));
  Part(scene, "Mast", &mainRotor.transform(), mesh::Cylinder(0.15f, 0.5f, 6), dark, Vec3(0.0f));
  Part(scene, "BladeA", &mainRotor.transform(), mesh::Box(Vec3(10.0f, 0.06f, 0.35f)), dark, Vec3(0.0f, 0.25f, 0.0f));
  Part(scene, "BladeB", &mainRotor.transform(), mesh::Box(Vec3(0.35f, 0.06f, 10.0f)), dark, Vec3(0.0f, 0.25f, 0.0f));
  mainRotor.AddComponent<MainRotatorRotate>();
  GameObject& tailRotor = Child(scene, "TailRotor", &heli.transform(), Vec3(0.3f, 2.9f, -7.4f));
  Part(scene, "Blade", &tailRotor.transform(), mesh::Box(Vec3(0.05f, 1.6f, 0.2f)), dark, Vec3(0.0f));
  tailRotor.AddComponent<BackRotatorRotate>();
  // The collider and the navigation cut share one box, z -7.5 to 3.5 and up to 3.1 high. The main
  // blades, at 3.65, turn above it.
  SolidBox(heli, Vec3(2.8f, 3.0f, 11.0f), Vec3(0.0f, 1.6f, -2.0f));
  KeepOffNavMesh(heli, Vec3(2.8f, 3.0f, 11.0f), Vec3(0.0f, 1.6f, -2.0f));
}

void Buildings(Scene& scene, Transform* t) {
  // Hangars north of the apron, doors to the apron.
  for (int i = 0; i < 3; ++i) {
    // Centres fall at x 62, 92 and 122; at 24 wide, the hangars stand 6 apart.
    float x = 50.0f + 30.0f * static_cast<float>(i);
    GameObject& h = Building(scene, t, "Hangar" + std::to_string(i), Vec3(x + 12.0f, 0, 118.0f),
                             Vec3(24.0f, 12.0f, 28.0f), kHangarWall);
    // Half the wall height is 6, so a roof 1 thick centred at 6.5 rests on the walls and overhangs
    // them by half a unit.
    Part(scene, "Roof", &h.transform(), mesh::Box(Vec3(25.0f, 1.0f, 29.0f)), kHangarRoof, Vec3(0.0f, 6.5f, 0.0f));
    // The door's foot is at -1.5 - 4.5 = -6, ground level, and its outer face stands 0.15 proud of
    // the wall to stay visible.
    Part(scene, "Door", &h.transform(), mesh::Box(Vec3(20.0f, 9.0f, 0.2f)), Vec4(0.3f, 0.32f, 0.35f, 1.0f),
         Vec3(0.0f, -1.5f, -14.05f));
  }
  // The tower south of the apron, its cab glazed, the radar on its roof
  // sweeping round.
  GameObject& tower = Building(scene, t, "Tower", Vec3(95.0f, 0, -110.0f), Vec3(6.0f, 24.0f, 6.0f), kTowerWall);
  // The shaft's top is 12 above its origin, so the cab fills 12 to 16, or 24 to 28 above the
  // ground.
  Part(scene, "Cab", &tower.transform(), mesh::Box(Vec3(9.0f, 4.0f, 9.0f)), Vec4(0.15f, 0.25f, 0.35f, 1.0f),
       Vec3(0.0f, 14.0f, 0.0f), Vec3(0.0f), Vec3(0.05f, 0.1f, 0.15f));
  GameObject& radar = Child(scene, "Radar", &tower.transform(), Vec3(0.0f, 17.2f, 0.0f));
  Part(scene, "Mast", &radar.transform(), mesh::Cylinder(0.15f, 1.2f, 6), kTowerWall, Vec3(0.0f, 0.6f, 0.0f));
  Part(scene, "Dish", &radar.transform(), mesh::Box(Vec3(4.0f, 0.8f, 0.2f)), Vec4(0.85f, 0.85f, 0.85f, 1.0f),
       Vec3(0.0f, 1.3f, 0.3f), Vec3(-15.0f, 0.0f, 0.0f));
  auto& sweep = radar.AddComponent<BladeRotator>();
  sweep.Speed = 9.0f;
  sweep.Step = 10.0f;  // 90 degrees a second
  for (int i = 0; i < 3; ++i)
    Building(scene, t, "FuelTank" + std::to_string(i), Vec3(60.0f + 13.0f * static_cast<float>(i), 0, -140.0f),
             Vec3(9.0f, 7.0f, 9.0f), Vec4(0.85f, 0.85f, 0.8f, 1.0f));
}

}  // namespace

// The south end comes first, then the north, both at height 0 whatever the district's own y. A
// district 600 long centred at z = 1000 gives 700 plus the margin and 1300 minus it.
Runway RunwayOf(const Box& district) {
  const Vec3 c = district.position;
  float half = district.size.z * 0.5f - kRunwayMargin;
  return {Vec3(c.x - kRunwayOffset, 0.0f, c.z - half), Vec3(c.x - kRunwayOffset, 0.0f, c.z + half)};
}

// Returns the freighter, not the airfield's root.
GameObject& BuildAirfieldDistrict(Scene& scene, Transform& parent, const Box& district) {
  GameObject& root = scene.CreateObject("Airfield", &parent);
  root.transform().SetPosition(Vec3(district.position.x, 0.0f, district.position.z));
  Transform* t = &root.transform();
  Surface(scene, t, "Grass", Vec3(0.0f), Vec2(district.size.x, district.size.z), kGrass, 0.01f);
  Strip(scene, t, district);
  Apron(scene, t, district);
  Buildings(scene, t);
  Helicopter(scene, t);
  // The freighter parked on the apron, going through its landing and take-off
  // poses; vehicles and enemies go round it.
  Vec3 parked = district.position + Vec3(80.0f, 0.0f, 45.0f);
  GameObject& cargo = BuildCargoPlanePrefab(scene, Vec3(parked.x, 0.0f, parked.z), -90.0f, true);
  // The plane's position already includes the district's, so attaching it must keep its world
  // pose; read as local, the district's offset would count twice.
  cargo.transform().SetParent(t, true);
  GameObject& footprint = Child(cargo, "NavMeshCut");
  // The box follows the plane's quarter turn, so its 44 side lies along the district's z: it
  // blocks about x 63 to 97 and z 23 to 67, leaving apron free on every side.
  KeepOffNavMesh(footprint, Vec3(44.0f, 12.0f, 34.0f), Vec3(0.0f, 6.0f, 0.0f));
  return cargo;
}

}  // namespace rb
