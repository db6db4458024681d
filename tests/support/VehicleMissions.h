#pragma once
// The test missions of every vehicle kind (tests/data/vehicle_levels.json),
// found in the source tree the tests run from ($ROTORBUS_SOURCE_DIR, which
// CTest sets; the working folder otherwise).

#include <cstdlib>
#include <string>

namespace rb::test {

inline std::string VehicleMissionsFile() {
  const char* source = std::getenv("ROTORBUS_SOURCE_DIR");
  return std::string(source && *source ? source : ".") + "/tests/data/vehicle_levels.json";
}

}  // namespace rb::test
