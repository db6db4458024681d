/*
 * Keeps the shop's price and colour tables and turns their rows into render data. The two lookups
 * take 1-based numbers and return references into the tables, and the material functions build new
 * materials from those rows on each call. BusBodyMesh does not read the tables. It meets them only
 * through submesh order: its pieces are tagged 0 for panels and 1 for trim, which has to match the
 * {paint, trim} order that BusVariantMaterials returns.
 */
#include "shop/ShopCatalogue.h"

#include "platform/render/MeshBuilder.h"

namespace rb::shop {

namespace {

// A row's place is its number: row 0 is variant 1, row 8 is variant 9. Unlock flags are stored by
// that number, so reordering rows would hand players a different bus from the one they bought.
const BusVariant kVariants[kBusVariants] = {
    {"CITY CLASSIC", {0.98f, 0.78f, 0.12f, 1.0f}, {0.90f, 0.20f, 0.10f, 1.0f}, Vec3(0.0f), 0},
    {"FIRE RESCUE", {0.86f, 0.12f, 0.10f, 1.0f}, {0.96f, 0.96f, 0.92f, 1.0f}, Vec3(0.0f), 1000},
    {"NIGHT PATROL", {0.10f, 0.18f, 0.42f, 1.0f}, {0.92f, 0.94f, 1.00f, 1.0f}, Vec3(0.05f, 0.10f, 0.30f), 2000},
    {"JUNGLE RANGER", {0.30f, 0.40f, 0.18f, 1.0f}, {0.72f, 0.62f, 0.38f, 1.0f}, Vec3(0.0f), 3000},
    {"GLACIER", {0.90f, 0.95f, 1.00f, 1.0f}, {0.20f, 0.75f, 0.95f, 1.0f}, Vec3(0.0f, 0.12f, 0.20f), 4500},
    {"STEALTH", {0.09f, 0.09f, 0.11f, 1.0f}, {0.85f, 0.30f, 0.04f, 1.0f}, Vec3(0.45f, 0.14f, 0.0f), 6000},
    {"DUNE RUNNER", {0.86f, 0.72f, 0.48f, 1.0f}, {0.42f, 0.24f, 0.12f, 1.0f}, Vec3(0.0f), 8000},
    {"ROYAL VIOLET", {0.42f, 0.16f, 0.62f, 1.0f}, {1.00f, 0.80f, 0.25f, 1.0f}, Vec3(0.25f, 0.18f, 0.02f), 10000},
    {"GOLD RUSH", {1.00f, 0.76f, 0.20f, 1.0f}, {0.08f, 0.08f, 0.08f, 1.0f}, Vec3(0.0f), 12500},
};

const Suit kSuitList[kSuits] = {
    {"STREET DRIVER", {0.20f, 0.42f, 0.85f, 1.0f}, Vec3(0.0f), 0},
    {"FIREFIGHTER", {0.92f, 0.36f, 0.10f, 1.0f}, Vec3(0.0f), 500},
    {"DESERT COMMANDO", {0.74f, 0.62f, 0.40f, 1.0f}, Vec3(0.0f), 1200},
    {"ARCTIC PILOT", {0.92f, 0.95f, 0.98f, 1.0f}, Vec3(0.0f), 2000},
    {"NEON RIDER", {0.12f, 0.10f, 0.16f, 1.0f}, Vec3(0.0f, 0.55f, 0.45f), 3500},
    {"GOLDEN ACE", {1.00f, 0.78f, 0.22f, 1.0f}, Vec3(0.18f, 0.12f, 0.0f), 5000},
};

}  // namespace

const BusVariant& BusVariantInfo(int variant) { return kVariants[variant - 1]; }

// The index is not checked here, so callers keep to 1 to kSuits, as SuitDresser::Awake does by
// returning early on a stored 0.
const Suit& SuitInfo(int suit) { return kSuitList[suit - 1]; }

std::vector<MaterialPtr> BusVariantMaterials(int variant) {
  const BusVariant& v = BusVariantInfo(variant);
  auto paint = MakeMaterial(v.paint, std::string("BusPaint") + std::to_string(variant));
  auto trim = MakeMaterial(v.trim, std::string("BusTrim") + std::to_string(variant));
  trim->emissive = v.trimGlow;
  return {paint, trim};
}

std::array<std::vector<MaterialPtr>, kBusVariants> AllBusVariantMaterials() {
  std::array<std::vector<MaterialPtr>, kBusVariants> lists;
  for (int i = 1; i <= kBusVariants; ++i) lists[static_cast<size_t>(i - 1)] = BusVariantMaterials(i);
  return lists;
}

MaterialPtr SuitMaterial(int suit) {
  const Suit& s = SuitInfo(suit);
  auto material = MakeMaterial(s.color, std::string("Suit") + std::to_string(suit));
  material->emissive = s.glow;
  return material;
}

MeshPtr BusBodyMesh(Vec3 hull) {
  const float w = hull.x, h = hull.y, l = hull.z;
  auto at = [](Vec3 p) { return glm::translate(Mat4(1.0f), p); };
  std::vector<meshes::MergePiece> pieces;
  // The panels with their edges bevelled, so the body catches the light
  // along them.
  pieces.push_back({meshes::BeveledBox(hull, 0.18f), Mat4(1.0f), Vec4(1.0f), 0});
  // Trim, a little proud of the panels so it never fights them for depth.
  const float proud = 0.04f;
  // Roof cap.
  pieces.push_back({meshes::Box({w + proud, 0.16f, l + proud}), at({0.0f, h * 0.5f - 0.06f, 0.0f}), Vec4(1.0f), 1});
  // Skirt along the bottom.
  pieces.push_back({meshes::Box({w + proud, 0.34f, l + proud}), at({0.0f, -h * 0.5f + 0.17f, 0.0f}), Vec4(1.0f), 1});
  // Belt line under the windows.
  pieces.push_back({meshes::Box({w + proud, 0.12f, l + proud}), at({0.0f, h * 0.04f, 0.0f}), Vec4(1.0f), 1});
  // Corner posts at the four vertical edges.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      pieces.push_back({meshes::Box({0.14f, h - 0.1f, 0.14f}),
                        at({sx * (w * 0.5f - 0.05f), 0.0f, sz * (l * 0.5f - 0.05f)}), Vec4(1.0f), 1});
  return meshes::Merge(pieces);
}

}  // namespace rb::shop
