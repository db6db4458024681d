/*
 * Lays out a striped, chalk-lined pitch around the given transform's origin, then a stand along
 * each long side and a mast near each corner. One helper makes both stands, mirrored by a sign, so
 * they move with the pitch's width. The masts sit at fixed coordinates and have to be moved by
 * hand.
 */
#include "scenes/city/SportsGround.h"

#include <string>

#include "scenes/city/CityParts.h"

namespace rb {

namespace {

const Vec4 kTurf{0.27f, 0.58f, 0.26f, 1.0f};
const Vec4 kTurfStripe{0.31f, 0.64f, 0.29f, 1.0f};
const Vec4 kChalk{0.95f, 0.95f, 0.92f, 1.0f};
const Vec4 kConcrete{0.6f, 0.6f, 0.58f, 1.0f};
const Vec4 kSeatsNorth{0.15f, 0.35f, 0.75f, 1.0f};
const Vec4 kSeatsSouth{0.8f, 0.2f, 0.15f, 1.0f};
const Vec4 kMast{0.45f, 0.47f, 0.5f, 1.0f};
const Vec4 kLamp{1.0f, 0.98f, 0.85f, 1.0f};
const Vec3 kLampGlow{0.9f, 0.88f, 0.7f};

constexpr float kPitchLength = 46.0f;  // east to west
constexpr float kPitchWidth = 34.0f;

// One stand: three tiers rising away from the pitch, seats painted on each
// step. `side` is +1 for the north stand, -1 for the south.
void Stand(Transform& ground, float side, const Vec4& seats) {
  const float depth[] = {3.0f, 2.5f, 1.5f};
  const float height[] = {1.2f, 2.6f, 4.0f};
  float from = kPitchWidth * 0.5f;
  for (int t = 0; t < 3; ++t) {
    // Each tier starts where the last one ended: the centres lie 18.5, 21.25 and 23.25 from the
    // middle, and the back edge at 17 + 7 = 24.
    float z = side * (from + depth[t] * 0.5f);
    GameObject& tier = StandingBox(ground, std::string(side > 0 ? "North" : "South") + "Stand" + std::to_string(t),
                                   Vec3(0.0f, 0.0f, z), Vec3(kPitchLength, height[t], depth[t]), kConcrete);
    DrawnBox(tier.transform(), "Seats", Vec3(0.0f, height[t] * 0.5f + 0.05f, 0.0f),
             Vec3(kPitchLength - 2.0f, 0.1f, depth[t] - 0.6f), seats);
    from += depth[t];
  }
}

}  // namespace

void BuildSportsGround(Transform& ground) {
  // The turf's top is at 0.06, the stripes fill 0.06 to 0.07 and the chalk 0.07 to 0.09, so no two
  // layers' top faces coincide and flicker.
  DrawnBox(ground, "Pitch", Vec3(0.0f, 0.03f, 0.0f), Vec3(kBlockSize, 0.06f, kPitchWidth), kTurf);
  // Centres run -17.25, -5.75, 5.75 and 17.25. A stripe is half the 11.5 step wide, so light and
  // dark bands come out equal.
  for (int i = 0; i < 4; ++i)
    DrawnBox(ground, "Stripe" + std::to_string(i), Vec3(-17.25f + 11.5f * i, 0.065f, 0.0f),
             Vec3(5.75f, 0.01f, kPitchWidth - 2.0f), kTurfStripe);
  // Chalk: the halfway line, the centre spot and the touchlines.
  DrawnBox(ground, "HalfwayLine", Vec3(0.0f, 0.08f, 0.0f), Vec3(0.3f, 0.02f, kPitchWidth - 2.0f), kChalk);
  DrawnBox(ground, "CentreSpot", Vec3(0.0f, 0.08f, 0.0f), Vec3(1.2f, 0.02f, 1.2f), kChalk);
  for (float z : {-1.0f, 1.0f})
    DrawnBox(ground, "Touchline", Vec3(0.0f, 0.08f, z * (kPitchWidth * 0.5f - 1.0f)),
             Vec3(kPitchLength - 2.0f, 0.02f, 0.3f), kChalk);
  Stand(ground, 1.0f, kSeatsNorth);
  Stand(ground, -1.0f, kSeatsSouth);
  // Floodlights at the four corners, on the stands' ends.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      GameObject& mast = StandingBox(ground, "Floodlight", Vec3(x * 23.2f, 0.0f, z * 22.5f), Vec3(0.7f, 20.0f, 0.7f),
                                     kMast);
      // The -z moves the lamps 0.3 towards the pitch on either side.
      DrawnBox(mast.transform(), "Lamps", Vec3(0.0f, 10.5f, -z * 0.3f), Vec3(3.2f, 1.4f, 0.5f), kLamp, kLampGlow);
    }
}

}  // namespace rb
