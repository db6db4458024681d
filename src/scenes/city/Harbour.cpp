#include "scenes/city/Harbour.h"

#include <string>

#include "scenes/city/CityParts.h"
#include "scenes/prefabs/PrefabParts.h"

namespace rb {

namespace {

const Vec4 kQuay{0.58f, 0.57f, 0.54f, 1.0f};
const Vec4 kLaneLine{0.95f, 0.8f, 0.15f, 1.0f};
const Vec4 kShed{0.52f, 0.6f, 0.66f, 1.0f};
const Vec4 kShedRoof{0.3f, 0.34f, 0.38f, 1.0f};
const Vec4 kCrane{0.95f, 0.62f, 0.1f, 1.0f};
const Vec4 kContainers[] = {
    {0.75f, 0.2f, 0.15f, 1.0f}, {0.15f, 0.35f, 0.65f, 1.0f}, {0.2f, 0.55f, 0.3f, 1.0f}, {0.85f, 0.55f, 0.15f, 1.0f}};
constexpr float kContainerHeight = 2.6f;

// Containers stacked `tiers` high: one solid stack, each tier a colour of
// its own with a dark seam between.
void ContainerStack(Transform& harbour, const std::string& name, const Vec3& at, const Vec2& footprint, int tiers,
                    int paint) {
  Vec3 size(footprint.x, kContainerHeight * static_cast<float>(tiers), footprint.y);
  GameObject& stack = StandingBox(harbour, name, at, size, kContainers[paint % 4]);
  for (int t = 1; t < tiers; ++t) {
    float y = -size.y * 0.5f + kContainerHeight * static_cast<float>(t);
    DrawnBox(stack.transform(), "Tier" + std::to_string(t), Vec3(0.0f, y + kContainerHeight * 0.5f, 0.0f),
             Vec3(footprint.x + 0.04f, kContainerHeight - 0.1f, footprint.y + 0.04f), kContainers[(paint + t) % 4]);
  }
}

// A gantry crane straddling the loading lane: four legs and the beam they
// carry, high over the lane.
void GantryCrane(Transform& harbour) {
  GameObject& crane = prefab_parts::Child(harbour.gameObject(), "GantryCrane", Vec3(17.0f, 0.0f, 0.0f));
  for (float x : {-5.0f, 5.0f})
    for (float z : {-8.0f, 8.0f})
      StandingBox(crane.transform(), "Leg", Vec3(x, 0.0f, z), Vec3(1.0f, 15.0f, 1.0f), kCrane);
  GameObject& beam = StandingBox(crane.transform(), "Beam", Vec3(0.0f, 15.0f, 0.0f), Vec3(11.0f, 1.6f, 18.0f), kCrane);
  DrawnBox(beam.transform(), "Cab", Vec3(0.0f, -1.6f, 4.0f), Vec3(2.4f, 1.6f, 2.4f), kShedRoof);
}

}  // namespace

void BuildHarbour(Transform& harbour) {
  DrawnBox(harbour, "Quay", Vec3(0.0f, 0.03f, 0.0f), Vec3(kBlockSize, 0.06f, kBlockSize), kQuay);
  DrawnBox(harbour, "LaneLine", Vec3(17.0f, 0.08f, 0.0f), Vec3(0.3f, 0.02f, kBlockSize - 4.0f), kLaneLine);
  // Low things only on the quay, none taller than two containers: from a
  // vehicle's chase camera the quay is seen over them end to end. The
  // harbour office in the north-west corner, containers along the west edge.
  GameObject& office = StandingBox(harbour, "HarbourOffice", Vec3(-16.0f, 0.0f, 17.0f), Vec3(14.0f, 4.5f, 10.0f),
                                   kShed);
  DrawnBox(office.transform(), "Roof", Vec3(0.0f, 2.4f, 0.0f), Vec3(15.0f, 0.4f, 11.0f), kShedRoof);
  // The stacks stand close (no gap a car fits through) and leave a wide way
  // in between their north end and the office.
  ContainerStack(harbour, "ContainersNorth", Vec3(-20.5f, 0.0f, -5.0f), Vec2(3.0f, 6.5f), 2, 0);
  ContainerStack(harbour, "ContainersMiddle", Vec3(-20.5f, 0.0f, -11.75f), Vec2(3.0f, 6.5f), 1, 2);
  ContainerStack(harbour, "ContainersSouth", Vec3(-20.5f, 0.0f, -18.5f), Vec2(3.0f, 6.5f), 2, 1);
  GantryCrane(harbour);
}

}  // namespace rb
