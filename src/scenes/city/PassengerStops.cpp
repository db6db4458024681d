#include "scenes/city/PassengerStops.h"

#include <algorithm>

#include "missions/Passenger.h"
#include "missions/PassengerStop.h"
#include "missions/PickUpPassengers.h"
#include "scenes/city/City.h"
#include "scenes/prefabs/PassengerPrefab.h"

namespace rb {

namespace {

constexpr float kSpacing = 1.6f;
constexpr float kInset = 1.2f;  // from the stop's side, inside it
constexpr int kSpots = 8;

}  // namespace

void BuildPassengerStop(Scene& scene, PassengerStop& stop, const StageDefinition& stage, Transform* stageObject) {
  // Every figure of the scene looks different from its neighbours.
  static int looks = 0;
  const Vec3 centre = stage.volume.position;
  const float side = centre.x + stage.volume.size.x * 0.5f - kInset;
  const float length = std::min(stage.volume.size.z - 2.0f, kSpacing * static_cast<float>(kSpots - 1));
  stop.GroundHeight = kStreetLevel;
  for (int i = 0; i < kSpots; ++i) {
    float z = centre.z - length * 0.5f + length * static_cast<float>(i) / static_cast<float>(kSpots - 1);
    stop.Spots.push_back(Vec3(side, kStreetLevel, z));
  }
  if (!dynamic_cast<PickUpPassengers*>(&stop)) return;
  for (int i = 0; i < stage.passengers; ++i) {
    // Spread along the row, facing the road to the west.
    const Vec3& spot = stop.Spots[static_cast<size_t>(i * (kSpots - 1) / std::max(1, stage.passengers - 1)) % kSpots];
    stop.People.emplace_back(BuildPassenger(scene, stageObject, spot, -90.0f, looks++));
  }
}

}  // namespace rb
