#include "scenes/city/BusDepot.h"

#include <string>

#include "scenes/city/CityParts.h"

namespace rb {

namespace {

const Vec4 kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
const Vec4 kLine{0.92f, 0.9f, 0.82f, 1.0f};
const Vec4 kBrick{0.62f, 0.32f, 0.24f, 1.0f};
const Vec4 kRoof{0.22f, 0.24f, 0.27f, 1.0f};
const Vec4 kDoor{0.12f, 0.13f, 0.15f, 1.0f};
const Vec4 kBusYellow{0.98f, 0.78f, 0.12f, 1.0f};
const Vec4 kWindow{0.16f, 0.22f, 0.3f, 1.0f};
const Vec4 kConcrete{0.62f, 0.62f, 0.6f, 1.0f};
const Vec4 kPumpRed{0.85f, 0.16f, 0.12f, 1.0f};
const Vec4 kSign{0.1f, 0.35f, 0.7f, 1.0f};

// A bus asleep in its bay, facing east: body, window band and roof.
void ParkedBus(Transform& depot, const std::string& name, const Vec3& at) {
  GameObject& bus = StandingBox(depot, name, at, Vec3(9.0f, 2.6f, 2.6f), kBusYellow);
  DrawnBox(bus.transform(), "Windows", Vec3(0.0f, 0.45f, 0.0f), Vec3(8.2f, 0.8f, 2.64f), kWindow);
  DrawnBox(bus.transform(), "Roof", Vec3(0.0f, 1.36f, 0.0f), Vec3(8.6f, 0.12f, 2.4f), kLine);
}

}  // namespace

void BuildBusDepot(Transform& depot) {
  DrawnBox(depot, "Yard", Vec3(0.0f, 0.03f, 0.0f), Vec3(kBlockSize, 0.06f, kBlockSize), kAsphalt);
  // The garage fills the west side, its doors facing the yard.
  GameObject& garage = StandingBox(depot, "Garage", Vec3(-17.0f, 0.0f, 0.0f), Vec3(12.0f, 9.0f, 44.0f), kBrick);
  DrawnBox(garage.transform(), "RoofSlab", Vec3(0.0f, 4.8f, 0.0f), Vec3(13.0f, 0.6f, 45.0f), kRoof);
  for (int i = 0; i < 3; ++i)
    DrawnBox(garage.transform(), "Door" + std::to_string(i), Vec3(6.05f, -1.0f, -13.0f + 13.0f * i),
             Vec3(0.2f, 6.5f, 8.0f), kDoor);
  DrawnBox(garage.transform(), "Sign", Vec3(6.2f, 3.4f, 0.0f), Vec3(0.3f, 1.6f, 30.0f), kSign,
           Vec3(0.05f, 0.15f, 0.35f));
  // Two buses parked in bays by the doors, a line either side of each.
  for (float z : {-15.0f, 15.0f}) {
    std::string side = z < 0.0f ? "South" : "North";
    ParkedBus(depot, "ParkedBus" + side, Vec3(-5.5f, 0.0f, z));
    for (float edge : {-2.5f, 2.5f})
      DrawnBox(depot, "BayLine" + side, Vec3(-5.5f, 0.08f, z + edge), Vec3(10.0f, 0.02f, 0.3f), kLine);
  }
  // The fuel island in the south-east corner, under its canopy.
  DrawnBox(depot, "FuelIsland", Vec3(16.0f, 0.15f, -17.0f), Vec3(3.0f, 0.3f, 8.0f), kConcrete);
  for (int i = 0; i < 2; ++i)
    StandingBox(depot, "Pump" + std::to_string(i), Vec3(16.0f, 0.3f, -19.5f + 5.0f * i), Vec3(0.9f, 1.8f, 0.9f),
                kPumpRed);
  for (float z : {-21.0f, -13.0f})
    StandingBox(depot, "CanopyPost", Vec3(16.0f, 0.3f, z), Vec3(0.4f, 5.5f, 0.4f), kConcrete);
  DrawnBox(depot, "Canopy", Vec3(16.0f, 6.0f, -17.0f), Vec3(7.0f, 0.4f, 11.0f), kConcrete);
}

}  // namespace rb
