#include "scenes/city/City.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "missions/OutOfPlay.h"
#include "missions/WaterCollider.h"
#include "platform/core/Engine.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Layers.h"
#include "scenes/city/AirfieldDistrict.h"
#include "scenes/city/CityDistricts.h"
#include "scenes/city/CityLooks.h"
#include "scenes/city/CityParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/PrefabParts.h"

namespace rb {

namespace {

constexpr float kShoreClearance = 5.0f;       // how far the navigation mesh keeps from water
const Vec3 kPlazaCell(280.0f, 0.0f, 120.0f);  // a block of the east bank, between two bridges

// A city block of one of five heights: one to four buildings filling its
// square, each of a style and colour of its own, all of the block's height,
// so what hides an enemy, and what a flight over the city must clear, stay
// the block's. The block nearest the centre of the map is the town hall,
// tall, of stone and with a red beacon, to steer by.
void BuildBlock(Scene& scene, Transform& city, const Vec3& c, int ix, int iz, int index) {
  using city_looks::FacadeStyle;
  const uint32_t seed = static_cast<uint32_t>(ix * 73 + iz * 151 + 7);
  bool townHall = std::abs(c.x - 40.0f) < 1.0f && std::abs(c.z - 40.0f) < 1.0f;
  float height = townHall ? 90.0f : 12.0f + static_cast<float>((ix * 7 + iz * 13) % 5) * 8.0f;
  GameObject& block = scene.CreateObject(townHall ? "TownHall" : "Block" + std::to_string(index), &city);
  block.transform().SetPosition(c);
  if (townHall) {
    city_looks::Building(block.transform(), "Hall", Vec3(0.0f), Vec3(kBlockSize, height, kBlockSize),
                         FacadeStyle::Stone, 0, seed);
    GameObject& beacon = scene.CreateObject("Beacon", &block.transform());
    beacon.transform().SetLocalPosition(Vec3(0.0f, height + 3.0f, 0.0f));
    prefab_parts::Shape(beacon, prefab_parts::mesh::Sphere(2.5f, 12, 8), Vec4(1.0f, 0.2f, 0.15f, 1.0f),
                        Vec3(0.9f, 0.15f, 0.1f));
    return;
  }
  // How the square is shared: whole, halved either way, or in quarters.
  const float half = kBlockSize * 0.5f, quarter = kBlockSize * 0.25f;
  struct Plot {
    Vec3 at;
    Vec2 size;
  };
  std::vector<Plot> plots;
  switch ((ix * 5 + iz * 3) % 4) {
    case 0: plots = {{Vec3(0.0f), Vec2(kBlockSize)}}; break;
    case 1:
      plots = {{Vec3(-quarter, 0, 0), Vec2(half, kBlockSize)}, {Vec3(quarter, 0, 0), Vec2(half, kBlockSize)}};
      break;
    case 2:
      plots = {{Vec3(0, 0, -quarter), Vec2(kBlockSize, half)}, {Vec3(0, 0, quarter), Vec2(kBlockSize, half)}};
      break;
    default:
      for (float x : {-quarter, quarter})
        for (float z : {-quarter, quarter}) plots.push_back({Vec3(x, 0.0f, z), Vec2(half)});
  }
  for (size_t i = 0; i < plots.size(); ++i) {
    uint32_t s = seed * 31u + static_cast<uint32_t>(i);
    // Towers are mostly offices; lower blocks brick, stone or render.
    FacadeStyle style = height >= 28.0f && (s % 3 != 0) ? FacadeStyle::Office : static_cast<FacadeStyle>((s >> 5) % 3);
    Vec3 size(plots[i].size.x, height, plots[i].size.y);
    city_looks::Building(block.transform(), "Building" + std::to_string(i), plots[i].at, size, style,
                         static_cast<int>((s >> 9) % city_looks::kFacadeTints), s);
  }
}

// A park: lawn and trees of a few kinds, open to drive across between the trunks.
void BuildPark(Scene& scene, Transform& city, const Vec3& c, int index) {
  GameObject& park = scene.CreateObject("Park" + std::to_string(index), &city);
  park.transform().SetPosition(c + Vec3(0.0f, 0.04f, 0.0f));
  CityBox(park, Vec3(kBlockSize, 0.08f, kBlockSize), city_looks::LawnMaterial(Vec2(6.0f))).castShadows = false;
  const Vec3 trees[] = {{-15, 0, -14}, {12, 0, -16}, {-4, 0, 2}, {16, 0, 10}, {-14, 0, 15}, {5, 0, 17}};
  for (size_t i = 0; i < std::size(trees); ++i)
    city_looks::Tree(park.transform(), trees[i], static_cast<uint32_t>(index * 16) + static_cast<uint32_t>(i));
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

// Whether two boxes overlap seen from above.
bool FootprintsOverlap(const Box& a, const Box& b) {
  for (int axis : {0, 2}) {
    Span sa = Extent(a, axis), sb = Extent(b, axis);
    if (sa.hi <= sb.lo || sb.hi <= sa.lo) return false;
  }
  return true;
}

// The square of half side `half` round a city cell's centre, seen from above.
Box Square(const Vec3& center, float half) { return {center, Vec3(half * 2.0f, 1.0f, half * 2.0f)}; }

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
  // The road's double centre line carries on over the deck.
  for (float line : {-0.11f, 0.11f}) {
    Vec3 at = alongX ? Vec3(0.0f, 0.18f, line) : Vec3(line, 0.18f, 0.0f);
    DrawnBox(bridge.transform(), "CentreLine", at, alongX ? Vec3(length, 0.02f, 0.12f) : Vec3(0.12f, 0.02f, length),
             Vec4(0.92f, 0.75f, 0.2f, 1.0f));
  }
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
    CityBox(surface, Vec3(w.size.x, 0.1f, w.size.z), city_looks::WaterMaterial()).castShadows = false;
    prefab_parts::TriggerBox(water, w.size);
    layers::PutOnLayer(water, layers::kMissionZone, false);
    water.AddComponent<WaterCollider>();
    // The enemies keep a little back from the shore, and so do the paths the
    // autopilot plans over the same mesh.
    prefab_parts::KeepOffNavMesh(water, w.size + Vec3(kShoreClearance * 2.0f, 0.0f, kShoreClearance * 2.0f));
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
  CityBox(plaza, Vec3(kBlockSize, 0.06f, kBlockSize), city_looks::PavingMaterial(Vec2(kBlockSize / 8.0f))).castShadows =
      false;
  const Vec3 rampSize(6.0f, 2.2f, 10.0f);
  const MeshPtr wedge = prefab_parts::mesh::Wedge(rampSize);
  // Three climbing north on the south side, two climbing south on the north.
  struct Placing {
    Vec3 at;
    float yaw;
  };
  const Placing ramps[] = {
      {{-15, 0, -14}, 180}, {{0, 0, -14}, 180}, {{15, 0, -14}, 180}, {{-8, 0, 14}, 0}, {{8, 0, 14}, 0}};
  for (size_t i = 0; i < std::size(ramps); ++i) {
    GameObject& ramp = scene.CreateObject("Ramp" + std::to_string(i), &plaza.transform());
    ramp.transform().SetLocalPosition(ramps[i].at + Vec3(0.0f, rampSize.y * 0.5f, 0.0f));
    ramp.transform().SetLocalEulerAngles(Vec3(0.0f, ramps[i].yaw, 0.0f));
    prefab_parts::Shape(ramp, wedge, Vec4(0.86f, 0.55f, 0.12f, 1.0f));
    std::vector<Vec3> points;
    for (const Vertex& v : wedge->vertices) points.push_back(v.position);
    ramp.AddComponent<MeshCollider>().SetMesh(std::move(points), wedge->indices);
    prefab_parts::KeepOffNavMesh(ramp, rampSize);
  }
}

// Whether a city cell (the block square round `c`), or a footprint, lies on the airfield.
bool OnAirfield(const WorldDefinition& world, const Box& footprint) {
  return world.airfield && FootprintsOverlap(*world.airfield, footprint);
}
bool OnAirfield(const WorldDefinition& world, const Vec3& c) { return OnAirfield(world, Square(c, kBlockSize * 0.5f)); }

// Distance on the ground from `p` to the outline of the square of half side
// `half` around `c`.
float DistanceToLoop(const Vec3& p, const Vec3& c, float half) {
  float dx = std::abs(p.x - c.x), dz = std::abs(p.z - c.z);
  if (dx <= half && dz <= half) return std::min(half - dx, half - dz);
  float ox = std::max(dx - half, 0.0f), oz = std::max(dz - half, 0.0f);
  return std::sqrt(ox * ox + oz * oz);
}

}  // namespace

// A bridge cuts its water along the water's longer side (a river's flow), so
// a river with three bridges becomes four pieces with dry road between.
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

// Flat ground the size of the play area, city blocks and parks between the
// roads, water and its bridges.
void BuildCity(Scene& scene, const WorldDefinition& world) {
  GameObject& city = scene.CreateObject("City");
  GameObject& ground = scene.CreateObject("Ground", &city.transform());
  Vec3 area = world.playArea.size;
  ground.transform().SetPosition(Vec3(world.playArea.position.x, kStreetLevel, world.playArea.position.z));
  // The streets are painted on the ground: the texture once per square of
  // the grid, its edges on the roads' centre lines.
  ground.AddComponent<MeshRenderer>(
      meshes::Plane(Vec2(area.x, area.z), 8),
      city_looks::StreetMaterial(Vec2(area.x, area.z) / kRoadSpacing, kRoadSpacing, kBlockSize));
  prefab_parts::SolidBox(ground, Vec3(area.x, 2.0f, area.z), Vec3(0.0f, -1.0f, 0.0f));
  auto& floor = ground.AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.size = Vec3(area.x, 0.0f, area.z);

  // Blocks sit between the roads; none stands in water, so the lake and the
  // river stay open.
  int cellsX = static_cast<int>(area.x / kRoadSpacing);
  int cellsZ = static_cast<int>(area.z / kRoadSpacing);
  int index = 0;
  for (int ix = 0; ix < cellsX; ++ix) {
    for (int iz = 0; iz < cellsZ; ++iz) {
      Vec3 c(world.playArea.position.x - area.x * 0.5f + (static_cast<float>(ix) + 0.5f) * kRoadSpacing, 0.0f,
             world.playArea.position.z - area.z * 0.5f + (static_cast<float>(iz) + 0.5f) * kRoadSpacing);
      bool wet = false;
      for (const Box& w : world.water) wet = wet || FootprintsOverlap(w, Square(c, kBlockSize * 0.5f));
      if (wet || OnAirfield(world, c)) continue;
      if (BuildDistrict(scene, city.transform(), c)) continue;
      if (Distance(c, kPlazaCell) < 1.0f)
        BuildPlaza(scene, city.transform(), c);
      else if ((ix * 3 + iz * 5) % 7 == 0)
        BuildPark(scene, city.transform(), c, index++);
      else
        BuildBlock(scene, city.transform(), c, ix, iz, index++);
    }
  }

  BuildWater(scene, city.transform(), world);
  if (world.airfield) BuildAirfieldDistrict(scene, city.transform(), *world.airfield);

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
  prefab_parts::TriggerBox(playArea, world.playArea.size);
  layers::PutOnLayer(playArea, layers::kMissionZone, false);
  playArea.AddComponent<OutOfPlay>();

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
}

// A few traffic cars, each lapping one block of the inner city in the lane
// nearest the kerb. Loops keep well away from the start points, from the
// water and from each other, so the bus never starts in a car's path and two
// cars never meet at a crossing.
void BuildTraffic(Scene& scene, const WorldDefinition& world, const std::vector<Vec3>& starts) {
  constexpr float kLane = kRoadSpacing * 0.5f - 6.0f;  // from the block's centre
  constexpr float kKeepClear = 30.0f;
  constexpr int kCars = 4;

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
      for (const Box& w : world.water) clear = clear && !FootprintsOverlap(w, Square(c, kRoadSpacing * 0.5f + 8.0f));
      clear = clear && !OnAirfield(world, Square(c, kRoadSpacing * 0.5f + 8.0f));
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

}  // namespace rb
