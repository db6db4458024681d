#include "scenes/GamePlayScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "missions/CamEffectDriver.h"
#include "missions/DropOffPassengers.h"
#include "missions/DropOffPlane.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/OutOfPlay.h"
#include "missions/PauseOnCancel.h"
#include "missions/PickUpItem.h"
#include "missions/PickUpPassengers.h"
#include "missions/PrefKeys.h"
#include "missions/TransformationPrompt.h"
#include "missions/UserMessages.h"
#include "missions/VehiclesSwitcher.h"
#include "missions/WaterCollider.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualJoystick.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/GamePlayScreens.h"
#include "scenes/PrefabParts.h"
#include "scenes/SceneNames.h"
#include "scenes/ScreenBuilder.h"

// The real enemy templates, once the enemies' prefabs are part of the build;
// until then waves and free mode spawn the placeholder enemy.
#if ROTORBUS_HAVE_ENEMY_PREFABS
#include "platform/kit/TrafficVehicleDriver.h"
#include "scenes/EnemyPrefabs.h"
#endif
// The transforming bus with its weapons and controls, once it is part of the
// build; until then the stand-in bus below.
#if ROTORBUS_HAVE_BUS_PREFAB
#include "scenes/BusPrefab.h"
#endif
#if ROTORBUS_HAVE_PHYSICS
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#endif
#if ROTORBUS_HAVE_NAVIGATION
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavMeshSource.h"
#endif
#if ROTORBUS_HAVE_WHEELED_VEHICLE
#include "platform/kit/WheelCollider.h"
#include "platform/kit/WheeledVehicleController.h"
#endif
#if ROTORBUS_HAVE_TAP_TARGETING
#include "weapons/EnemyTapDetection.h"
#endif
#if ROTORBUS_HAVE_SOUNDBANK
#include "platform/audio/SoundBank.h"
#endif

namespace rb {

namespace {

constexpr float kRoadSpacing = 80.0f;  // roads run along every multiple of this
constexpr float kBlockSize = 48.0f;
constexpr float kStreetLevel = 0.0f;     // the height of the ground the city stands on
constexpr float kShoreClearance = 5.0f;  // how far the navigation mesh keeps from water
const Vec3 kPlazaCell(280.0f, 0.0f, 120.0f);  // a block of the east bank, between two bridges

void Place(GameObject& object, const Pose& pose) {
  object.transform().SetPositionAndRotation(pose.position, Euler(pose.rotation));
}

GameObject& Point(Scene& scene, const std::string& name, Transform* parent, const Pose& pose) {
  GameObject& go = scene.CreateObject(name, parent);
  Place(go, pose);
  return go;
}

void AddMesh(GameObject& object, MeshPtr mesh, Vec4 color) {
  object.AddComponent<MeshRenderer>(std::move(mesh), MakeMaterial(color));
}

// A trigger volume of the given box; without the physics layer the volume is
// only drawn (the mission still runs, nothing can touch it).
void AddTriggerVolume([[maybe_unused]] GameObject& object, [[maybe_unused]] const Vec3& size) {
#if ROTORBUS_HAVE_PHYSICS
  auto& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
#endif
}

void AddSolidBox([[maybe_unused]] GameObject& object, [[maybe_unused]] const Vec3& size,
                 [[maybe_unused]] const Vec3& center) {
#if ROTORBUS_HAVE_PHYSICS
  auto& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
#endif
}

// The city is drawn from a few shared meshes and paints, so the renderer
// draws every block of one shade, every tree and every kerb in one batch each.
// Boxes of any size come from the one unit box, stretched by a child "Shape"
// object; colliders and nav mesh sources stay on the unscaled parent.
MeshRenderer& CityBox(GameObject& parent, const Vec3& size, const Vec4& color, const Vec3& glow = Vec3(0.0f)) {
  GameObject& shape = prefab_parts::Child(parent, "Shape");
  shape.transform().SetLocalScale(size);
  return prefab_parts::Shape(shape, prefab_parts::mesh::Box(Vec3(1.0f)), color, glow);
}

bool Overlaps(const Box& box, const Vec3& center, float halfExtent) {
  Vec3 half = box.size * 0.5f;
  return std::abs(center.x - box.position.x) < half.x + halfExtent &&
         std::abs(center.z - box.position.z) < half.z + halfExtent;
}

void AddObstacle([[maybe_unused]] GameObject& object, [[maybe_unused]] const Vec3& size,
                 [[maybe_unused]] const Vec3& center) {
  AddSolidBox(object, size, center);
#if ROTORBUS_HAVE_NAVIGATION
  auto& obstacle = object.AddComponent<NavMeshSource>();
  obstacle.shape = NavMeshSource::Shape::Box;
  obstacle.center = center;
  obstacle.size = size;
  obstacle.walkable = false;
#endif
}

// A block of flats of one of five heights. The block nearest the centre of
// the map is the town hall, tall and with a red beacon, to steer by.
void BuildBlock(Scene& scene, Transform& city, const Vec3& c, int ix, int iz, int index) {
  bool townHall = std::abs(c.x - 40.0f) < 1.0f && std::abs(c.z - 40.0f) < 1.0f;
  float height = townHall ? 90.0f : 12.0f + static_cast<float>((ix * 7 + iz * 13) % 5) * 8.0f;
  GameObject& block = scene.CreateObject(townHall ? "TownHall" : "Block" + std::to_string(index), &city);
  Vec3 size(kBlockSize, height, kBlockSize);
  float shade = 0.55f + 0.08f * static_cast<float>((ix + iz) % 4);
  Vec4 color = townHall ? Vec4(0.78f, 0.72f, 0.6f, 1.0f) : Vec4(shade, shade * 0.95f, shade * 0.9f, 1.0f);
  CityBox(block, size, color);
  block.transform().SetPosition(c + Vec3(0.0f, height * 0.5f, 0.0f));
  AddObstacle(block, size, Vec3(0.0f));
  if (townHall) {
    GameObject& beacon = scene.CreateObject("Beacon", &block.transform());
    beacon.transform().SetLocalPosition(Vec3(0.0f, height * 0.5f + 3.0f, 0.0f));
    prefab_parts::Shape(beacon, prefab_parts::mesh::Sphere(2.5f, 12, 8), Vec4(1.0f, 0.2f, 0.15f, 1.0f),
                        Vec3(0.9f, 0.15f, 0.1f));
  }
}

// A park: lawn and a few trees, open to drive across between the trunks.
void BuildPark(Scene& scene, Transform& city, const Vec3& c, int index) {
  GameObject& park = scene.CreateObject("Park" + std::to_string(index), &city);
  park.transform().SetPosition(c + Vec3(0.0f, 0.04f, 0.0f));
  CityBox(park, Vec3(kBlockSize, 0.08f, kBlockSize), Vec4(0.30f, 0.55f, 0.25f, 1.0f)).castShadows = false;
  const Vec3 trees[] = {{-15, 0, -14}, {12, 0, -16}, {-4, 0, 2}, {16, 0, 10}, {-14, 0, 15}, {5, 0, 17}};
  MeshPtr trunkMesh = prefab_parts::mesh::Cylinder(0.35f, 3.0f, 8);
  MeshPtr crownMesh = prefab_parts::mesh::Cone(2.4f, 5.0f, 10);
  for (size_t i = 0; i < std::size(trees); ++i) {
    GameObject& tree = scene.CreateObject("Tree" + std::to_string(i), &park.transform());
    tree.transform().SetLocalPosition(trees[i]);
    GameObject& trunk = scene.CreateObject("Trunk", &tree.transform());
    trunk.transform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
    prefab_parts::Shape(trunk, trunkMesh, Vec4(0.40f, 0.27f, 0.15f, 1.0f));
    GameObject& crown = scene.CreateObject("Crown", &tree.transform());
    crown.transform().SetLocalPosition(Vec3(0.0f, 5.0f, 0.0f));
    prefab_parts::Shape(crown, crownMesh, Vec4(0.18f, 0.45f, 0.2f, 1.0f));
    AddObstacle(tree, Vec3(0.8f, 3.0f, 0.8f), Vec3(0.0f, 1.5f, 0.0f));
  }
}

// A stretch of one ground axis.
struct Span {
  float lo = 0.0f, hi = 0.0f;
};

// The parts of `whole` that none of `cuts` covers, in order.
std::vector<Span> Uncovered(Span whole, std::vector<Span> cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
  std::vector<Span> out;
  float at = whole.lo;
  for (const Span& c : cuts) {
    if (c.hi <= at || c.lo >= whole.hi) continue;
    if (c.lo > at) out.push_back({at, c.lo});
    at = std::max(at, c.hi);
  }
  if (at < whole.hi) out.push_back({at, whole.hi});
  return out;
}

// Axis 0 is x, axis 2 is z.
Span Extent(const Box& box, int axis) {
  return {box.position[axis] - box.size[axis] * 0.5f, box.position[axis] + box.size[axis] * 0.5f};
}

bool FootprintsOverlap(const Box& a, const Box& b) {
  for (int axis : {0, 2}) {
    Span sa = Extent(a, axis), sb = Extent(b, axis);
    if (sa.hi <= sb.lo || sb.hi <= sa.lo) return false;
  }
  return true;
}

// The water the city is built with: every water box less the bridges across
// it. A bridge cuts its water along the water's longer side (a river's flow),
// so a river with three bridges becomes four pieces with dry road between.
std::vector<Box> WaterPieces(const WorldDefinition& world) {
  std::vector<Box> pieces;
  for (const Box& w : world.water) {
    int flow = w.size.x >= w.size.z ? 0 : 2;
    std::vector<Span> cuts;
    for (const Box& b : world.bridges)
      if (FootprintsOverlap(w, b)) cuts.push_back(Extent(b, flow));
    for (const Span& s : Uncovered(Extent(w, flow), cuts)) {
      Box piece = w;
      piece.position[flow] = (s.lo + s.hi) * 0.5f;
      piece.size[flow] = s.hi - s.lo;
      pieces.push_back(piece);
    }
  }
  return pieces;
}

// One side of a ground rectangle: the line `axis` = at, running along the
// other ground axis over `along`, with `outward` pointing away from the box.
struct Side {
  int axis;
  float at;
  float outward;
  Span along;
};

std::array<Side, 4> SidesOf(const Box& box) {
  Span x = Extent(box, 0), z = Extent(box, 2);
  return {Side{0, x.lo, -1.0f, z}, Side{0, x.hi, 1.0f, z}, Side{2, z.lo, -1.0f, x}, Side{2, z.hi, 1.0f, x}};
}

// The stretches of `side` that no other box in `others` (water or bridge)
// sits against: a river's bank stops at its bridges and at the lake it
// runs into.
std::vector<Span> OpenStretches(const Side& side, const Box& self, const std::vector<const Box*>& others) {
  constexpr float kTouch = 0.5f;
  int alongAxis = side.axis == 0 ? 2 : 0;
  std::vector<Span> cuts;
  for (const Box* other : others) {
    if (other == &self) continue;
    Span across = Extent(*other, side.axis);
    if (side.at < across.lo - kTouch || side.at > across.hi + kTouch) continue;
    cuts.push_back(Extent(*other, alongAxis));
  }
  return Uncovered(side.along, cuts);
}

// A box lying along one side: `length` along it, `depth` away from it,
// centred `offset` outside the line.
void PlaceAlongSide(GameObject& object, const Side& side, Span stretch, float offset, float y) {
  float mid = (stretch.lo + stretch.hi) * 0.5f;
  float across = side.at + side.outward * offset;
  Vec3 at = side.axis == 0 ? Vec3(across, y, mid) : Vec3(mid, y, across);
  object.transform().SetPosition(at);
}

Vec3 SizeAlongSide(const Side& side, float length, float depth, float height) {
  return side.axis == 0 ? Vec3(depth, height, length) : Vec3(length, height, depth);
}

// A bridge: a deck a little above the water and a railing along both long
// sides, solid for the bus and an obstacle for the enemies' navigation.
void BuildBridge(Scene& scene, Transform& city, const Box& b, int index) {
  GameObject& bridge = scene.CreateObject("Bridge" + std::to_string(index), &city);
  bridge.transform().SetPosition(Vec3(b.position.x, 0.0f, b.position.z));
  GameObject& deck = prefab_parts::Child(bridge, "Deck");
  deck.transform().SetLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
  CityBox(deck, Vec3(b.size.x, 0.14f, b.size.z), Vec4(0.27f, 0.28f, 0.30f, 1.0f)).castShadows = false;
  bool alongX = b.size.x >= b.size.z;
  float length = alongX ? b.size.x : b.size.z;
  float halfWidth = (alongX ? b.size.z : b.size.x) * 0.5f;
  const Vec3 railSize = alongX ? Vec3(length, 1.1f, 0.5f) : Vec3(0.5f, 1.1f, length);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& rail = prefab_parts::Child(bridge, side < 0 ? "RailingL" : "RailingR");
    Vec3 at = alongX ? Vec3(0.0f, 0.55f, side * (halfWidth - 0.25f)) : Vec3(side * (halfWidth - 0.25f), 0.55f, 0.0f);
    rail.transform().SetLocalPosition(at);
    CityBox(rail, railSize, Vec4(0.80f, 0.80f, 0.76f, 1.0f));
    AddObstacle(rail, railSize, Vec3(0.0f));
  }
}

// Water: the lake and the river, each piece a flat sheet just above the road
// with a trigger volume that catches whatever drives in, kept off the
// enemies' navigation mesh. Stone banks edge every shore; where a road runs
// into the water a red and white barrier closes it.
void BuildWater(Scene& scene, Transform& city, const WorldDefinition& world) {
  std::vector<Box> pieces = WaterPieces(world);
  std::vector<const Box*> edges;
  for (const Box& p : pieces) edges.push_back(&p);
  for (const Box& b : world.bridges) edges.push_back(&b);

  const Vec3 area = world.playArea.size;
  const float roadWidth = kRoadSpacing - kBlockSize;
  auto roadsCrossing = [&](const Side& side, Span stretch) {
    // Roads run along every multiple of the spacing from the map's edge.
    std::vector<Span> out;
    int alongAxis = side.axis == 0 ? 2 : 0;
    float origin = world.playArea.position[alongAxis] - area[alongAxis] * 0.5f;
    int roads = static_cast<int>(area[alongAxis] / kRoadSpacing);
    for (int i = 0; i <= roads; ++i) {
      float centre = origin + static_cast<float>(i) * kRoadSpacing;
      Span road{std::max(stretch.lo, centre - roadWidth * 0.5f), std::min(stretch.hi, centre + roadWidth * 0.5f)};
      if (road.hi - road.lo > 1.0f) out.push_back(road);
    }
    return out;
  };

  int bank = 0, barrier = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Box& w = pieces[i];
    GameObject& water = scene.CreateObject("Water" + std::to_string(i), &city);
    water.transform().SetPosition(w.position);
    GameObject& surface = scene.CreateObject("Surface", &water.transform());
    surface.transform().SetPosition(Vec3(w.position.x, 0.06f, w.position.z));
    CityBox(surface, Vec3(w.size.x, 0.1f, w.size.z), Vec4(0.12f, 0.38f, 0.72f, 1.0f), Vec3(0.02f, 0.06f, 0.12f))
        .castShadows = false;
    AddTriggerVolume(water, w.size);
    water.AddComponent<WaterCollider>();
#if ROTORBUS_HAVE_NAVIGATION
    // The enemies keep a little back from the shore, and so do the paths the
    // autopilot plans over the same mesh.
    auto& keepOff = water.AddComponent<NavMeshSource>();
    keepOff.shape = NavMeshSource::Shape::Box;
    keepOff.size = w.size + Vec3(kShoreClearance * 2.0f, 0.0f, kShoreClearance * 2.0f);
    keepOff.walkable = false;
#endif
    for (const Side& side : SidesOf(w)) {
      for (Span stretch : OpenStretches(side, w, edges)) {
        GameObject& stone = scene.CreateObject("Bank" + std::to_string(bank++), &city);
        PlaceAlongSide(stone, side, stretch, 0.4f, 0.1f);
        CityBox(stone, SizeAlongSide(side, stretch.hi - stretch.lo, 0.8f, 0.2f), Vec4(0.66f, 0.63f, 0.56f, 1.0f))
            .castShadows = false;
        for (Span road : roadsCrossing(side, stretch)) {
          GameObject& stop = scene.CreateObject("Barrier" + std::to_string(barrier++), &city);
          PlaceAlongSide(stop, side, road, 1.2f, 0.5f);
          Vec3 size = SizeAlongSide(side, road.hi - road.lo, 0.6f, 1.0f);
          CityBox(stop, size, Vec4(0.85f, 0.15f, 0.12f, 1.0f));
          GameObject& cap = prefab_parts::Child(stop, "Cap");
          cap.transform().SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
          CityBox(cap, SizeAlongSide(side, road.hi - road.lo, 0.62f, 0.2f), Vec4(0.95f, 0.95f, 0.92f, 1.0f));
          AddObstacle(stop, size, Vec3(0.0f));
        }
      }
    }
  }
  for (size_t i = 0; i < world.bridges.size(); ++i) BuildBridge(scene, city, world.bridges[i], static_cast<int>(i));
}

// A paved plaza of jump ramps between the roads, taken at speed from the
// streets on either side. Each ramp is a solid wedge (its slope and back
// wall are what the bus touches) kept off the enemies' navigation mesh.
void BuildPlaza(Scene& scene, Transform& city, const Vec3& c) {
  GameObject& plaza = scene.CreateObject("RampPlaza", &city);
  plaza.transform().SetPosition(c + Vec3(0.0f, 0.03f, 0.0f));
  CityBox(plaza, Vec3(kBlockSize, 0.06f, kBlockSize), Vec4(0.46f, 0.45f, 0.43f, 1.0f)).castShadows = false;
  const Vec3 rampSize(6.0f, 2.2f, 10.0f);
  const MeshPtr wedge = prefab_parts::mesh::Wedge(rampSize);
  // Three climbing north on the south side, two climbing south on the north.
  struct Placing {
    Vec3 at;
    float yaw;
  };
  const Placing ramps[] = {{{-15, 0, -14}, 180}, {{0, 0, -14}, 180}, {{15, 0, -14}, 180},
                           {{-8, 0, 14}, 0},     {{8, 0, 14}, 0}};
  for (size_t i = 0; i < std::size(ramps); ++i) {
    GameObject& ramp = scene.CreateObject("Ramp" + std::to_string(i), &plaza.transform());
    ramp.transform().SetLocalPosition(ramps[i].at + Vec3(0.0f, rampSize.y * 0.5f, 0.0f));
    ramp.transform().SetLocalEulerAngles(Vec3(0.0f, ramps[i].yaw, 0.0f));
    prefab_parts::Shape(ramp, wedge, Vec4(0.86f, 0.55f, 0.12f, 1.0f));
#if ROTORBUS_HAVE_PHYSICS
    std::vector<Vec3> points;
    for (const Vertex& v : wedge->vertices) points.push_back(v.position);
    ramp.AddComponent<MeshCollider>().SetMesh(std::move(points), wedge->indices);
#endif
#if ROTORBUS_HAVE_NAVIGATION
    auto& keepOff = ramp.AddComponent<NavMeshSource>();
    keepOff.shape = NavMeshSource::Shape::Box;
    keepOff.size = rampSize;
    keepOff.walkable = false;
#endif
  }
}

// Flat ground the size of the play area, city blocks and parks between the
// roads, water and its bridges.
void BuildCity(Scene& scene, const WorldDefinition& world) {
  GameObject& city = scene.CreateObject("City");
  GameObject& ground = scene.CreateObject("Ground", &city.transform());
  Vec3 area = world.playArea.size;
  ground.transform().SetPosition(Vec3(world.playArea.position.x, 0.0f, world.playArea.position.z));
  prefab_parts::Shape(ground, meshes::Plane(Vec2(area.x, area.z), 8), Vec4(0.33f, 0.35f, 0.37f, 1.0f));
  AddSolidBox(ground, Vec3(area.x, 2.0f, area.z), Vec3(0.0f, -1.0f, 0.0f));
#if ROTORBUS_HAVE_NAVIGATION
  auto& floor = ground.AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.size = Vec3(area.x, 0.0f, area.z);
#endif

  // Blocks sit between the roads; none stands in water, so the lakes stay open.
  int cellsX = static_cast<int>(area.x / kRoadSpacing);
  int cellsZ = static_cast<int>(area.z / kRoadSpacing);
  int index = 0;
  for (int ix = 0; ix < cellsX; ++ix) {
    for (int iz = 0; iz < cellsZ; ++iz) {
      Vec3 c(world.playArea.position.x - area.x * 0.5f + (static_cast<float>(ix) + 0.5f) * kRoadSpacing, 0.0f,
             world.playArea.position.z - area.z * 0.5f + (static_cast<float>(iz) + 0.5f) * kRoadSpacing);
      bool wet = false;
      for (const Box& w : world.water) wet = wet || Overlaps(w, c, kBlockSize * 0.5f);
      if (wet) continue;
      if (Distance(c, kPlazaCell) < 1.0f)
        BuildPlaza(scene, city.transform(), c);
      else if ((ix * 3 + iz * 5) % 7 == 0)
        BuildPark(scene, city.transform(), c, index++);
      else
        BuildBlock(scene, city.transform(), c, ix, iz, index++);
    }
  }

  BuildWater(scene, city.transform(), world);

  // Red and white kerbs along the edge of the map show where the play area ends.
  for (int side = 0; side < 4; ++side) {
    bool alongX = side < 2;
    float sign = (side % 2 == 0) ? -1.0f : 1.0f;
    Vec3 centre = world.playArea.position;
    centre.y = 0.15f;
    (alongX ? centre.z : centre.x) += sign * (alongX ? area.z : area.x) * 0.5f;
    GameObject& kerb = scene.CreateObject("Edge" + std::to_string(side), &city.transform());
    kerb.transform().SetPosition(centre);
    Vec3 size = alongX ? Vec3(area.x, 0.3f, 1.5f) : Vec3(1.5f, 0.3f, area.z);
    CityBox(kerb, size, Vec4(0.85f, 0.15f, 0.12f, 1.0f));
  }

  // The play area: leaving this volume ends the mission.
  GameObject& playArea = scene.CreateObject("PlayArea");
  playArea.transform().SetPosition(world.playArea.position);
  AddTriggerVolume(playArea, world.playArea.size);
  playArea.AddComponent<OutOfPlay>();

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
}

#if ROTORBUS_HAVE_ENEMY_PREFABS
// Distance on the ground from `p` to the outline of the square of half side
// `half` around `c`.
float DistanceToLoop(const Vec3& p, const Vec3& c, float half) {
  float dx = std::abs(p.x - c.x), dz = std::abs(p.z - c.z);
  if (dx <= half && dz <= half) return std::min(half - dx, half - dz);
  float ox = std::max(dx - half, 0.0f), oz = std::max(dz - half, 0.0f);
  return std::sqrt(ox * ox + oz * oz);
}

// A few traffic cars, each lapping one block of the inner city in the lane
// nearest the kerb. Loops keep well away from the places the bus may start
// from in this load (the level's start point in a career level, every
// free-mode start in free mode), from the water and from each other, so the
// bus never starts in a car's path and two cars never meet at a crossing.
void BuildTraffic(Scene& scene, const LevelFile& file) {
  const WorldDefinition& world = file.world;
  constexpr float kLane = kRoadSpacing * 0.5f - 6.0f;  // from the block's centre
  constexpr float kKeepClear = 30.0f;
  constexpr int kCars = 4;
  std::vector<Vec3> starts;
  int level = Prefs::GetInt(pref::kCurrentLevel);
  if (Prefs::GetInt(pref::kSelectedMode) == pref::kProgressionMode && level >= 1 &&
      level <= static_cast<int>(file.levels.size()))
    starts.push_back(file.levels[static_cast<size_t>(level - 1)].PlayerSpawnPoint.position);
  else
    for (const Pose& p : world.freeModeStartingPositions) starts.push_back(p.position);

  GameObject& traffic = scene.CreateObject("Traffic");
  Vec3 area = world.playArea.size;
  int cellsX = static_cast<int>(area.x / kRoadSpacing);
  int cellsZ = static_cast<int>(area.z / kRoadSpacing);
  std::vector<std::pair<int, int>> taken;
  for (int ix = 1; ix + 1 < cellsX && static_cast<int>(taken.size()) < kCars; ++ix) {
    for (int iz = 1; iz + 1 < cellsZ && static_cast<int>(taken.size()) < kCars; ++iz) {
      Vec3 c(world.playArea.position.x - area.x * 0.5f + (static_cast<float>(ix) + 0.5f) * kRoadSpacing, 0.0f,
             world.playArea.position.z - area.z * 0.5f + (static_cast<float>(iz) + 0.5f) * kRoadSpacing);
      bool clear = true;
      for (const Box& w : world.water) clear = clear && !Overlaps(w, c, kRoadSpacing * 0.5f + 8.0f);
      for (const Vec3& s : starts) clear = clear && DistanceToLoop(s, c, kLane) >= kKeepClear;
      for (auto [tx, tz] : taken) clear = clear && (std::abs(tx - ix) >= 2 || std::abs(tz - iz) >= 2);
      if (!clear) continue;
      taken.emplace_back(ix, iz);
      std::vector<Vec3> corners = {c + Vec3(-kLane, 0.0f, -kLane), c + Vec3(-kLane, 0.0f, kLane),
                                   c + Vec3(kLane, 0.0f, kLane), c + Vec3(kLane, 0.0f, -kLane)};
      GameObject& car = Instantiate(TrafficCarPrefab(), corners[0], LookRotation(Vec3(0.0f, 0.0f, 1.0f)),
                                    &traffic.transform());
      if (auto* driver = car.GetComponent<TrafficVehicleDriver>()) {
        driver->waypoints = {corners[1], corners[2], corners[3], corners[0]};
        driver->loop = true;
      }
    }
  }
}
#endif

// The player's bus: tagged "Player", inactive until the game manager places
// it, driven on four wheels from the "Vertical" and "Horizontal" axes; the
// main camera rides behind it.
[[maybe_unused]] GameObject& BuildBus(Scene& scene, GameManager& gm) {
  GameObject& bus = scene.CreateObject("BusPlayer");
  bus.SetTag("Player");
  bus.SetActive(false);
  GameObject& body = scene.CreateObject("Body", &bus.transform());
  body.SetTag("Player");
  body.transform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
  const Vec3 hullSize(2.6f, 2.6f, 9.0f);
  AddMesh(body, meshes::Box(hullSize), Vec4(0.98f, 0.78f, 0.12f, 1.0f));
  // Dressing: a band of windows all round, a roof stripe, lights and bumpers.
  struct Part {
    const char* name;
    Vec3 at, size;
    Vec4 color;
    Vec3 glow{0.0f};
  };
  const Vec4 glass(0.12f, 0.18f, 0.26f, 1.0f);
  for (const Part& p : {Part{"Windows", {0, 0.55f, 0.3f}, {2.66f, 0.8f, 7.6f}, glass},
                        Part{"Windscreen", {0, 0.45f, 4.2f}, {2.3f, 1.1f, 0.64f}, glass},
                        Part{"RearWindow", {0, 0.55f, -4.2f}, {2.2f, 0.8f, 0.64f}, glass},
                        Part{"RoofStripe", {0, 1.31f, 0}, {1.2f, 0.04f, 8.6f}, {0.9f, 0.2f, 0.1f, 1.0f}},
                        Part{"FrontBumper", {0, -1.15f, 4.55f}, {2.7f, 0.35f, 0.2f}, {0.2f, 0.2f, 0.22f, 1.0f}},
                        Part{"RearBumper", {0, -1.15f, -4.55f}, {2.7f, 0.35f, 0.2f}, {0.2f, 0.2f, 0.22f, 1.0f}},
                        Part{"HeadlightL", {-0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, {1, 1, 0.9f, 1}, {0.9f, 0.9f, 0.7f}},
                        Part{"HeadlightR", {0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, {1, 1, 0.9f, 1}, {0.9f, 0.9f, 0.7f}},
                        Part{"TaillightL", {-1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, {0.9f, 0.1f, 0.1f, 1}, {0.7f, 0.05f, 0.05f}},
                        Part{"TaillightR", {1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, {0.9f, 0.1f, 0.1f, 1}, {0.7f, 0.05f, 0.05f}}}) {
    GameObject& part = scene.CreateObject(p.name, &body.transform());
    part.transform().SetLocalPosition(p.at);
    auto material = MakeMaterial(p.color);
    material->emissive = p.glow;
    part.AddComponent<MeshRenderer>(meshes::Box(p.size), material).castShadows = false;
  }
#if ROTORBUS_HAVE_PHYSICS
  auto& rb = bus.AddComponent<Rigidbody>();
  rb.SetMass(2000.0f);
  rb.SetDrag(0.05f);
  rb.SetAngularDrag(2.0f);
  rb.SetCenterOfMass(Vec3(0.0f, 0.9f, 0.0f));
  body.AddComponent<BoxCollider>().SetSize(hullSize);
#endif
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    float side = (i % 2 == 0) ? -1.25f : 1.25f;
    GameObject& wheel = scene.CreateObject(front ? (side < 0 ? "WheelFL" : "WheelFR") : (side < 0 ? "WheelRL" : "WheelRR"),
                                           &bus.transform());
    wheel.SetTag("Player");
    wheel.transform().SetLocalPosition(Vec3(side, 1.0f, front ? 3.0f : -3.0f));
    GameObject& tyre = scene.CreateObject("Tyre", &wheel.transform());
    tyre.transform().SetLocalPosition(Vec3(0.0f, -0.35f, 0.0f));
    tyre.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    AddMesh(tyre, meshes::Cylinder(0.55f, 0.4f, 14), Vec4(0.1f, 0.1f, 0.1f, 1.0f));
#if ROTORBUS_HAVE_WHEELED_VEHICLE
    auto& collider = wheel.AddComponent<WheelCollider>();
    collider.radius = 0.55f;
    collider.suspensionDistance = 0.35f;
    collider.steer = front;
    collider.motor = true;
    collider.wheelModel = tyre;
#endif
  }
#if ROTORBUS_HAVE_WHEELED_VEHICLE
  bus.AddComponent<WheeledVehicleController>();
#endif
#if ROTORBUS_HAVE_TAP_TARGETING
  // Tapping an enemy on the screen shoots at it.
  bus.AddComponent<EnemyTapDetection>();
#endif

  GameObject& camera = scene.CreateObject("MainCamera", &bus.transform());
  camera.SetTag("MainCamera");
  camera.transform().SetLocalPosition(Vec3(0.0f, 7.0f, -16.0f));
  camera.transform().SetLocalEulerAngles(Vec3(14.0f, 0.0f, 0.0f));
  camera.AddComponent<Camera>();
  auto& effect = camera.AddComponent<CameraScreenEffect>();
  effect.color = Vec4(0.05f, 0.04f, 0.02f, 0.75f);
  effect.vignette = 0.6f;
  effect.SetEnabled(false);
  auto& animator = camera.AddComponent<Animator>();
  animator.controller = MakeCamEffectController();
  animator.SetEnabled(false);
  camera.AddComponent<CamEffectDriver>();
  gm.CamEffect = effect;
  gm.CamEffectAnimator = animator;

  // Touch driving: the stick writes the same "Horizontal"/"Vertical" axes the
  // keyboard and gamepad do. On a canvas of its own, under the mission screens.
  GameObject& controls = screen::CanvasRoot(scene, "BusControls", -1);
  GameObject& stick = screen::Group(scene, "DriveJoystick", &controls.transform(),
                                    {screen::kBottomLeft, {40, -40}, {220, 220}});
  stick.AddComponent<VirtualJoystick>().deadZone = 0.08f;

  // Picture in picture, shown while a missile-camera switch is active.
  GameObject& missileCam = scene.CreateObject("MissileCam", &bus.transform());
  missileCam.transform().SetLocalPosition(Vec3(0.0f, 3.0f, 6.0f));
  Camera& pip = missileCam.AddComponent<Camera>();
  pip.rect = ViewportRect{0.68f, 0.05f, 0.3f, 0.3f};
  pip.depth = 1.0f;
  missileCam.SetActive(false);
  gm.MissileCam = missileCam;
  return bus;
}

GameObject& CheckpointObject(Scene& scene, const StageDefinition& stage, Transform* parent) {
  GameObject& go = scene.CreateObject(stage.trigger, parent);
  go.transform().SetPosition(stage.volume.position);
  if (stage.trigger == "PickUpPassengers") go.AddComponent<PickUpPassengers>();
  else if (stage.trigger == "DropOffPassengers") go.AddComponent<DropOffPassengers>();
  else if (stage.trigger == "DropOffPlane") go.AddComponent<DropOffPlane>();
  else go.AddComponent<VehiclesSwitcher>();
  AddTriggerVolume(go, stage.volume.size);
  // A glowing marker the player drives into.
  auto& marker = go.AddComponent<MeshRenderer>(meshes::Cylinder(stage.volume.size.x * 0.5f, 0.3f, 24),
                                               MakeMaterial(Vec4(0.2f, 1.0f, 0.4f, 0.6f)));
  marker.castShadows = false;
  if (auto m = marker.sharedMaterial()) {
    m->transparent = true;
    m->emissive = Vec3(0.1f, 0.6f, 0.2f);
  }
  return go;
}

// A glowing crate floating above the road; it goes when the bus touches it.
void BuildPickup(Scene& scene, const PickupDefinition& def, Transform* stage) {
  GameObject& pickup = scene.CreateObject("PickUpItem", stage);
  pickup.transform().SetPosition(def.position);
  pickup.AddComponent<PickUpItem>().Type = def.type;
  AddTriggerVolume(pickup, Vec3(3.0f));
  auto material = MakeMaterial(Vec4(0.3f, 0.9f, 1.0f, 1.0f));
  material->emissive = Vec3(0.15f, 0.5f, 0.6f);
  pickup.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.2f)), material);
}

void BuildPrompt(Scene& scene, Transform* stage) {
  GameObject& prompt = screen::CanvasRoot(scene, "TransformationPrompt");
  prompt.transform().SetParent(stage, false);
  Image& card = screen::Panel(scene, "Card", &prompt.transform(), {screen::kTop, {0, 140}, {620, 84}});
  screen::Label(scene, "PromptText", &card.transform(), "Transform the bus and take to the air!",
                {screen::kCenter, {0, 0}, {600, 80}}, 30.0f);
  prompt.AddComponent<TransformationPrompt>();
}

void BuildLevel(Scene& scene, const LevelDefinition& def, Transform* levels) {
  GameObject& level = scene.CreateObject("Level" + std::to_string(def.number), levels);
  level.SetActive(false);
  auto& stats = level.AddComponent<LevelStats>();
  stats.TimeToComplete = def.TimeToComplete;
  stats.PlayerHealth = def.PlayerHealth;
  stats.RewardCash = def.RewardCash;
  stats.TotalEnemies = def.TotalEnemies;
  stats.LevelStartingText = def.LevelStartingText;
  stats.AccomplishmentKey = def.AccomplishmentKey;
  stats.NumberOfCheckpoints = def.NumberOfCheckpoints;
  stats.NumberOfEnemies = def.NumberOfEnemies();
  stats.PlayerSpawnPoint = Point(scene, "PlayerSpawnPoint", &level.transform(), def.PlayerSpawnPoint);
  for (size_t s = 0; s < def.stages.size(); ++s) {
    const StageDefinition& stageDef = def.stages[s];
    GameObject& stage = scene.CreateObject("Stage" + std::to_string(s), &level.transform());
    stage.SetActive(false);
    stats.Checkpoints.push_back(stage);
    if (!stageDef.startMessage.empty() || !stageDef.endMessage.empty()) {
      auto& messages = stage.AddComponent<UserMessages>();
      messages.EnableMessageService = !stageDef.startMessage.empty();
      messages.EnableMessage = stageDef.startMessage;
      messages.DisableMessageService = !stageDef.endMessage.empty();
      messages.DisableMessage = stageDef.endMessage;
    }
    if (stageDef.kind == StageKind::Wave) {
      for (const EnemySpawn& e : stageDef.enemies) {
        [[maybe_unused]] GameObject& enemy =
            Instantiate(EnemyTemplate(e.kind), e.pose.position, Euler(e.pose.rotation), &stage.transform());
#if ROTORBUS_HAVE_NAVIGATION
        // An enemy placed up in the air (a drone, a flying car set high) keeps
        // its height while it chases: its agent walks the street below, and
        // without the offset it would stand too far above the street to join
        // the navigation mesh and would hang where it was placed.
        if (auto* agent = enemy.GetComponent<NavMeshAgent>(); agent && e.pose.position.y > kStreetLevel + 1.0f)
          agent->baseOffset += e.pose.position.y - kStreetLevel;
#endif
      }
    } else {
      CheckpointObject(scene, stageDef, &stage.transform());
    }
    if (stageDef.transformationPrompt) BuildPrompt(scene, &stage.transform());
    for (const PickupDefinition& p : stageDef.pickups) BuildPickup(scene, p, &stage.transform());
  }
}

AudioClipPtr ClickClip() {
#if ROTORBUS_HAVE_SOUNDBANK
  if (AudioClipPtr clip = SoundBank::Get("Click")) return clip;
#endif
  // A short decaying tick, until the shared sound bank provides the click.
  std::vector<float> samples(1200);
  for (size_t i = 0; i < samples.size(); ++i) {
    float t = static_cast<float>(i) / 44100.0f;
    samples[i] = 0.6f * std::sin(2.0f * 3.14159265f * 1800.0f * t) * std::exp(-t * 160.0f);
  }
  return std::make_shared<AudioClip>("Click", std::move(samples), 44100);
}

std::vector<Ref<GameObject>> Points(Scene& scene, const std::string& name, const std::vector<Pose>& poses) {
  GameObject& parent = scene.CreateObject(name);
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < poses.size(); ++i)
    out.emplace_back(Point(scene, name + std::to_string(i), &parent.transform(), poses[i]));
  return out;
}

}  // namespace

std::string MissionStartProblem(const LevelFile& file, int selectedMode, int currentLevel) {
  if (selectedMode != pref::kProgressionMode) return {};
  int count = static_cast<int>(file.levels.size());
  if (currentLevel >= 1 && currentLevel <= count) return {};
  return file.path + ": level " + std::to_string(currentLevel) + ": not defined (the file defines levels 1 to " +
         std::to_string(count) + ")";
}

void BuildGamePlayFrom(Scene& scene, const LevelFile& file) {
#if ROTORBUS_HAVE_ENEMY_PREFABS
  RegisterEnemyTemplates();
#endif
  std::string problem =
      MissionStartProblem(file, Prefs::GetInt(pref::kSelectedMode), Prefs::GetInt(pref::kCurrentLevel));
  if (!problem.empty()) {
    BuildMissionError(scene, problem);
    return;
  }

  // The game manager first: it is torn down first, so the triggers and
  // messages that report their deactivation find no mission to change.
  GameObject& managerObject = scene.CreateObject("GameManager");
  managerObject.SetActive(false);
  GameManager& gm = managerObject.AddComponent<GameManager>();
  managerObject.AddComponent<PauseOnCancel>();
  auto& sfx = scene.CreateObject("SFXPlayer", &managerObject.transform()).AddComponent<AudioSource>();
  sfx.playOnAwake = false;
  gm.SFXPlayer = sfx;
  gm.ClickSound = ClickClip();

  BuildCity(scene, file.world);
#if ROTORBUS_HAVE_BUS_PREFAB
  BuildWeaponServices(scene);
  gm.BusPlayer = BuildBusPrefab(scene, gm);
#else
  gm.BusPlayer = BuildBus(scene, gm);
#endif

  GameObject& levels = scene.CreateObject("Levels");
  gm.Levels = levels;
  gm.LastLevel = std::min(pref::kLastLevel, static_cast<int>(file.levels.size()));
  for (const LevelDefinition& def : file.levels) BuildLevel(scene, def, &levels.transform());

  GameObject& patrol = scene.CreateObject("spawnPoints");
  for (size_t i = 0; i < file.world.patrolPoints.size(); ++i)
    Point(scene, "Waypoint" + std::to_string(i), &patrol.transform(), file.world.patrolPoints[i]);
  gm.spawnPoints = patrol;
  gm.FreeModeStartingPositions = Points(scene, "FreeModeStartingPositions", file.world.freeModeStartingPositions);
  gm.FreeModeEnemyLocations = Points(scene, "FreeModeEnemyLocations", file.world.freeModeEnemyLocations);
  gm.Enemies = FreeModeEnemyTemplates();
#if ROTORBUS_HAVE_ENEMY_PREFABS
  BuildTraffic(scene, file);
  // Free mode draws from the enemy variants (every kind in a few strengths)
  // when there are enough of them for its 14 draws.
  if (std::vector<const Prefab*> variants = FreeModeEnemyVariants(); variants.size() >= gm.Enemies.size())
    gm.Enemies = std::move(variants);
#endif

  BuildMissionScreens(scene, gm);

#if ROTORBUS_HAVE_NAVIGATION
  // The enemies' ground, kept for the process, so a restart does not build it
  // again. It is built on the main thread, in one step of the load: a load
  // that waits for a worker thread finishes after as many frames as the
  // machine's speed allows, and a scripted or replayed headless run (fixed
  // frame time) would then see the mission start at a different frame.
  NavMeshSettings nav;
  nav.cellSize = 0.5f;
  nav.cellHeight = 0.25f;
  nav.agentRadius = 1.0f;
  Navigation::AddBuildSteps(scene, nav);
  for (LoadStep& step : scene.loadSteps()) step.onWorker = false;
#endif

  managerObject.SetActive(true);
}

void BuildMissionError(Scene& scene, const std::string& message) {
  std::fprintf(stderr, "rotorbus: the mission cannot start: %s\n", message.c_str());
  using namespace screen;
  GameObject& canvas = CanvasRoot(scene, "Canvas");
  Image& backdrop = FullScreenPanel(scene, "MissionError", &canvas.transform(), Color(0.06f, 0.07f, 0.1f, 1.0f));
  Label(scene, "Title", &backdrop.transform(), "This mission cannot start", {kCenter, {0, -140}, {1000, 60}}, 44.0f,
        Color(1.0f, 0.82f, 0.25f, 1.0f));
  Text& reason = Label(scene, "MissionErrorText", &backdrop.transform(), message, {kCenter, {0, -20}, {1100, 160}},
                       26.0f);
  reason.wrap = true;
  GameObject& owner = backdrop.gameObject();
  MakeButton(scene, "BackToMenu", &backdrop.transform(), "Menu", {kCenter, {0, 150}, {240, 80}}, owner,
             [] { Engine::Current().scenes().LoadSceneAsync(scene_names::kMainMenu); });
}

void BuildGamePlay(Scene& scene) {
  std::string error;
  std::optional<LevelFile> file = LoadLevelFile(DefaultLevelFilePath(), error);
  if (!file) {
    BuildMissionError(scene, error);
    return;
  }
  BuildGamePlayFrom(scene, *file);
}

}  // namespace rb
