/*
 * Turns a square of the street grid into a hand-built district. BuildDistrict looks for a table
 * entry within one unit of the given centre, creates its root under the city and lets the entry's
 * function fill it.
 */
#include "scenes/city/CityDistricts.h"

#include "scenes/city/BusDepot.h"
#include "scenes/city/Harbour.h"
#include "scenes/city/SportsGround.h"

namespace rb {

const std::vector<CityDistrict>& CityDistricts() {
  static const std::vector<CityDistrict> districts = {
      {"BusDepot", {-280.0f, 0.0f, -200.0f}, BuildBusDepot},
      {"Harbour", {120.0f, 0.0f, -200.0f}, BuildHarbour},
      {"SportsGround", {-200.0f, 0.0f, 200.0f}, BuildSportsGround},
  };
  return districts;
}

bool BuildDistrict(Scene& scene, Transform& city, const Vec3& centre) {
  for (const CityDistrict& d : CityDistricts()) {
    if (Distance(d.centre, centre) > 1.0f) continue;
    GameObject& root = scene.CreateObject(d.name, &city);
    // The root must be placed before the build runs, since builders lay out parts relative to it.
    root.transform().SetPosition(d.centre);
    d.build(root.transform());
    return true;
  }
  return false;
}

}  // namespace rb
