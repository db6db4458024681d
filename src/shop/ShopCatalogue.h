#pragma once
// What the shop sells: the nine bus variants (a paint and a trim each) and the
// six hero suits, with their names and prices. Prices grow with the mission
// rewards (1000 cash for the first win, 3000 to 5500 through the middle of
// the career, 8000 for the last): the second bus and the cheaper suits are
// one or two wins away, the last bus takes a long career, and one play
// through all fifty levels pays for the whole shop (183,100 against 59,200).
//
// A bus variant is a material list for the bus body: element 0 is the paint
// of the body panels, element 1 the trim. BusBodyMesh builds a body whose
// submesh 0 is the panels and submesh 1 the trim (roof cap, skirt and belt
// line), so both show; a one-submesh body shows the paint only.

#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rb::shop {

inline constexpr int kBusVariants = 9;
inline constexpr int kSuits = 6;

struct BusVariant {
  const char* name;
  Vec4 paint;
  Vec4 trim;
  Vec3 trimGlow;  // emissive of the trim (0: none)
  int price;
};

struct Suit {
  const char* name;
  Vec4 color;
  Vec3 glow;
  int price;
};

// variant: 1 to 9.
const BusVariant& BusVariantInfo(int variant);
// suit: 1 to 6.
const Suit& SuitInfo(int suit);

// New materials for a variant's body: {paint, trim}.
std::vector<MaterialPtr> BusVariantMaterials(int variant);
// The material lists of variants 1 to 9, element 0 is variant 1.
std::array<std::vector<MaterialPtr>, kBusVariants> AllBusVariantMaterials();
// A new material of a suit.
MaterialPtr SuitMaterial(int suit);

// A bus body of the given full extents centred on the origin, front at +Z:
// submesh 0 the panels, submesh 1 the trim.
MeshPtr BusBodyMesh(Vec3 hull);

}  // namespace rb::shop
