/*
 * Makes the city's shared materials and assembles its buildings and trees from simple meshes.
 * Building stands a box of walls on an unscaled parent, adds one obstacle for the whole and has
 * Roof furnish the top; Tree likewise keeps its obstacle apart from its scaled look. Variation
 * comes from Pick, which hashes a seed with a different salt for each choice, so the same seed
 * gives the same result. Materials are cached in function statics without locking, so calls must
 * not overlap between threads.
 */
#include "scenes/city/CityLooks.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "platform/render/MeshRenderer.h"
#include "scenes/city/CityParts.h"
#include "scenes/prefabs/PrefabParts.h"

namespace rb::city_looks {

namespace {

using prefab_parts::Child;
namespace mesh = prefab_parts::mesh;

// The colours each style's walls come in.
const std::array<Vec4, kFacadeTints>& Tints(FacadeStyle style) {
  static const std::array<Vec4, kFacadeTints> brick = {Vec4(0.72f, 0.38f, 0.29f, 1), Vec4(0.6f, 0.3f, 0.24f, 1),
                                                       Vec4(0.8f, 0.62f, 0.45f, 1), Vec4(0.55f, 0.36f, 0.32f, 1)};
  static const std::array<Vec4, kFacadeTints> stone = {Vec4(0.84f, 0.77f, 0.62f, 1), Vec4(0.72f, 0.72f, 0.7f, 1),
                                                       Vec4(0.78f, 0.7f, 0.6f, 1), Vec4(0.88f, 0.84f, 0.76f, 1)};
  static const std::array<Vec4, kFacadeTints> plaster = {Vec4(0.95f, 0.88f, 0.74f, 1), Vec4(0.84f, 0.9f, 0.93f, 1),
                                                         Vec4(0.96f, 0.78f, 0.7f, 1), Vec4(0.82f, 0.88f, 0.76f, 1)};
  static const std::array<Vec4, kFacadeTints> office = {Vec4(0.78f, 0.8f, 0.82f, 1), Vec4(0.58f, 0.6f, 0.64f, 1),
                                                        Vec4(0.86f, 0.83f, 0.78f, 1), Vec4(0.5f, 0.52f, 0.5f, 1)};
  switch (style) {
    case FacadeStyle::Brick: return brick;
    case FacadeStyle::Stone: return stone;
    case FacadeStyle::Plaster: return plaster;
    case FacadeStyle::Office: return office;
  }
  // Reached only by a value outside the four styles. The tables are static, so the returned
  // reference outlives the call.
  return plaster;
}

// The material of a texture repeated `repeats` times across a face, one per
// texture and repeat count for the whole run.
MaterialPtr Repeated(const TexturePtr& texture, Vec2 repeats, const char* name) {
  // The key is the texture's address and the exact repeat counts; the name is left out, so a later
  // call under another name gets the first material. Callers share the result, and a change to it
  // shows on every surface using it.
  static std::map<std::tuple<const Texture*, float, float>, MaterialPtr> made;
  auto key = std::make_tuple(texture.get(), repeats.x, repeats.y);
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  MaterialPtr m = MakeMaterial(Vec4(1.0f), name);
  m->texture = texture;
  m->textureScale = repeats;
  return made.emplace(key, m).first->second;
}

// A renderer of the shared unit box stretched to `size` on a child of `parent`.
MeshRenderer& Slab(GameObject& parent, const std::string& name, const Vec3& at, const Vec3& size,
                   MaterialPtr material) {
  GameObject& go = Child(parent, name, at);
  // The scale goes on the child, so the parent's other children keep plain, unstretched offsets.
  go.transform().SetLocalScale(size);
  return go.AddComponent<MeshRenderer>(mesh::Box(Vec3(1.0f)), std::move(material));
}

const Vec4 kRoof{0.3f, 0.3f, 0.31f, 1.0f};
const Vec4 kCoping{0.82f, 0.8f, 0.75f, 1.0f};
const Vec4 kPlant{0.62f, 0.63f, 0.62f, 1.0f};
const Vec4 kTank{0.45f, 0.33f, 0.24f, 1.0f};

// A repeatable 0 to 1 from a seed and a salt.
float Pick(uint32_t seed, uint32_t salt) {
  // Unsigned arithmetic wraps, which the mixing relies on, and neighbouring seeds end up far
  // apart. The low 16 bits divided by 65535 can give exactly 1, so callers that pick an index
  // multiply by slightly less than the count.
  uint32_t h = seed * 2654435761u + salt * 40503u + 0x9e3779b9u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h = (h ^ (h >> 13)) * 3266489917u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// The parapet round the roof's edge and what stands on the roof.
void Roof(GameObject& building, const Vec3& size, uint32_t seed) {
  // The building's origin is at mid-height, so the roof is half the height above it.
  float top = size.y * 0.5f;
  // The slab's upper face ends 0.05 above the walls' top, so the two don't flicker in one plane.
  Slab(building, "Roof", Vec3(0.0f, top + 0.02f, 0.0f), Vec3(size.x - 0.5f, 0.06f, size.z - 0.5f),
       prefab_parts::Paint(kRoof))
      .castShadows = false;
  const float wall = 0.35f, rise = 0.9f;
  MaterialPtr coping = prefab_parts::Paint(kCoping);
  Slab(building, "ParapetN", Vec3(0.0f, top + rise * 0.5f, size.z * 0.5f - wall * 0.5f), Vec3(size.x, rise, wall),
       coping);
  Slab(building, "ParapetS", Vec3(0.0f, top + rise * 0.5f, -size.z * 0.5f + wall * 0.5f), Vec3(size.x, rise, wall),
       coping);
  // The east and west walls are shorter by two wall thicknesses to fit between the other two
  // without overlapping at the corners: on a roof 20 deep they are 19.3 long.
  Slab(building, "ParapetE", Vec3(size.x * 0.5f - wall * 0.5f, top + rise * 0.5f, 0.0f),
       Vec3(wall, rise, size.z - 2.0f * wall), coping);
  Slab(building, "ParapetW", Vec3(-size.x * 0.5f + wall * 0.5f, top + rise * 0.5f, 0.0f),
       Vec3(wall, rise, size.z - 2.0f * wall), coping);
  // Plant room or lift house off centre, and a tank or vents.
  float room = 0.25f + 0.2f * Pick(seed, 1);
  // The room takes 25 to 45 percent of each side, up to a cap. On a roof 20 wide that is 5 to 7,
  // as the 9 at the top of the range is cut to 7.
  Vec3 roomSize(std::min(size.x * room, 7.0f), 2.6f, std::min(size.z * room, 6.0f));
  // The 2.0 leaves one unit between the room and the building's edge at either extreme. A room 5
  // wide on a roof 20 wide has its centre at most 6.5 out, so its side reaches 9 of the 10.
  Vec3 roomAt((Pick(seed, 2) - 0.5f) * (size.x - roomSize.x - 2.0f), top + roomSize.y * 0.5f,
              (Pick(seed, 3) - 0.5f) * (size.z - roomSize.z - 2.0f));
  Slab(building, "PlantRoom", roomAt, roomSize, prefab_parts::Paint(kPlant));
  if (Pick(seed, 4) < 0.5f) {
    // Negating the room's offset puts the tank across the roof's centre from it.
    Vec3 tankAt(-roomAt.x * 0.8f, top + 2.4f, -roomAt.z * 0.8f);
    prefab_parts::Part(building.scene(), "WaterTank", &building.transform(), mesh::Cylinder(1.3f, 2.2f, 10), kTank,
                       tankAt);
    // The legs' tops, 1.65 less 0.55 below the tank's centre, meet its underside at 1.1.
    for (float dx : {-0.8f, 0.8f})
      Slab(building, "TankLeg", tankAt + Vec3(dx, -1.65f, 0.0f), Vec3(0.15f, 1.1f, 0.15f), prefab_parts::Paint(kRoof));
  } else {
    for (int v = 0; v < 3; ++v)
      Slab(building, "Vent", Vec3(-roomAt.x * 0.6f + static_cast<float>(v) * 1.6f, top + 0.45f, -roomAt.z * 0.7f),
           Vec3(0.9f, 0.9f, 0.9f), prefab_parts::Paint(Vec4(Vec3(kPlant) * 0.85f, 1.0f)));
  }
}

}  // namespace

MaterialPtr FacadeMaterial(FacadeStyle style, int tint) {
  static std::map<std::pair<int, int>, MaterialPtr> made;
  // The remainder of a negative number is negative in C++, so the count is added before a second
  // remainder. With four tints, -1 becomes 3 and 5 becomes 1.
  int t = ((tint % kFacadeTints) + kFacadeTints) % kFacadeTints;
  auto key = std::make_pair(static_cast<int>(style), t);
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  MaterialPtr m = MakeMaterial(Tints(style)[static_cast<size_t>(t)], "Facade");
  m->texture = FacadeTexture(style);
  m->surface = SurfaceKind::Facade;
  // The bay size is given in place of a repeat count, so the cache needs no wall size in its key
  // and buildings of different sizes share a material.
  m->facadeBay = Vec2(kBayWidth, kStoreyHeight);
  return made.emplace(key, m).first->second;
}

GameObject& Building(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, FacadeStyle style,
                     int tint, uint32_t seed) {
  // `at` is the middle of the base; the object itself is raised to mid-height, which Roof and the
  // centred obstacle depend on.
  GameObject& building = Child(parent.gameObject(), name, at + Vec3(0.0f, size.y * 0.5f, 0.0f));
  Slab(building, "Walls", Vec3(0.0f), size, FacadeMaterial(style, tint));
  AddObstacle(building, size, Vec3(0.0f));
  Roof(building, size, seed);
  return building;
}

MaterialPtr StreetMaterial(Vec2 squares, float spacing, float block) {
  return Repeated(StreetTexture(spacing, block), squares, "Street");
}

MaterialPtr LawnMaterial(Vec2 repeats) { return Repeated(LawnTexture(), repeats, "Lawn"); }

MaterialPtr PavingMaterial(Vec2 repeats) { return Repeated(PavingTexture(), repeats, "Paving"); }

MaterialPtr WaterMaterial() {
  // The lambda runs on the first call only, and all water shares the one material.
  static MaterialPtr water = [] {
    MaterialPtr m = MakeMaterial(Vec4(0.14f, 0.5f, 0.66f, 1.0f), "Water");
    m->surface = SurfaceKind::Water;
    return m;
  }();
  return water;
}

GameObject& Tree(Transform& parent, const Vec3& at, uint32_t seed) {
  static const Vec3 greens[] = {
      {0.18f, 0.45f, 0.2f}, {0.25f, 0.52f, 0.22f}, {0.14f, 0.38f, 0.22f}, {0.34f, 0.55f, 0.2f}};
  const Vec4 bark(0.4f, 0.27f, 0.16f, 1.0f);
  // Multiplying by 3.99 keeps the index within 0 to 3 even when Pick returns 1.
  const Vec3 green = greens[static_cast<int>(Pick(seed, 7) * 3.99f)];
  // A shade above 1 lightens the green; alpha stays 1 because only the colour is multiplied.
  auto leaf = [&](float shade) { return Vec4(green * shade, 1.0f); };
  GameObject& tree = Child(parent.gameObject(), "Tree", at, Vec3(0.0f, 360.0f * Pick(seed, 5), 0.0f));
  // The trunk is what the bus runs into, whatever the tree's size; the look
  // is scaled on a child of its own.
  AddObstacle(tree, Vec3(0.8f, 3.0f, 0.8f), Vec3(0.0f, 1.5f, 0.0f));
  GameObject& look = Child(tree, "Look");
  // Sizes run from 0.8 to 1.25. Parts are placed upward from the look's origin at ground level, so
  // scaling leaves the trunk's foot on the ground.
  look.transform().SetLocalScale(Vec3(0.8f + 0.45f * Pick(seed, 6)));
  Scene& scene = tree.scene();
  Transform* t = &look.transform();
  auto part = [&](const char* name, MeshPtr shape, const Vec4& color, Vec3 position) {
    prefab_parts::Part(scene, name, t, std::move(shape), color, position);
  };
  // Gives 0, 1 or 2 in roughly equal shares: a pick of 0.5 becomes 1.495 and so a broadleaf. The
  // default case takes the 2.
  switch (static_cast<int>(Pick(seed, 8) * 2.99f)) {
    case 0:  // a pine: cones stacked on a short trunk
      part("Trunk", mesh::Cylinder(0.3f, 2.4f, 7), bark, Vec3(0.0f, 1.2f, 0.0f));
      part("Crown", mesh::Cone(2.4f, 3.2f, 9), leaf(1.0f), Vec3(0.0f, 3.4f, 0.0f));
      part("Crown", mesh::Cone(1.9f, 2.8f, 9), leaf(1.08f), Vec3(0.0f, 4.9f, 0.0f));
      part("Crown", mesh::Cone(1.3f, 2.4f, 9), leaf(1.16f), Vec3(0.0f, 6.3f, 0.0f));
      break;
    case 1:  // a broadleaf: three leafy lumps on a taller trunk
      part("Trunk", mesh::Cylinder(0.35f, 3.4f, 7), bark, Vec3(0.0f, 1.7f, 0.0f));
      part("Crown", mesh::Sphere(2.3f, 8, 6), leaf(1.0f), Vec3(0.0f, 4.6f, 0.0f));
      part("Crown", mesh::Sphere(1.7f, 8, 6), leaf(1.1f), Vec3(1.3f, 5.6f, 0.6f));
      part("Crown", mesh::Sphere(1.5f, 8, 6), leaf(0.92f), Vec3(-1.2f, 5.3f, -0.8f));
      break;
    default:  // a poplar: tall and narrow
      part("Trunk", mesh::Cylinder(0.25f, 2.0f, 7), bark, Vec3(0.0f, 1.0f, 0.0f));
      part("Crown", mesh::Capsule(1.15f, 7.0f, 8, 2), leaf(1.05f), Vec3(0.0f, 5.2f, 0.0f));
      break;
  }
  return tree;
}

}  // namespace rb::city_looks
