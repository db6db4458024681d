#pragma once
// What the autopilot's parts share: its input layer, the tuning of how it
// drives, sees and taps, and two bits of ground-plane geometry.

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace rb::autopilot {

inline constexpr InputSource kSource = InputSource::Autopilot;
inline constexpr int kFinger = 0;
inline constexpr float kTopSpeed = 22.0f;
// A target this far above the bus is in the air: the camera sees it only from
// further away.
inline constexpr float kAirborneHeight = 5.0f;
// Above this the bus takes off to fight it, if it can fly.
inline constexpr float kFlightHeight = 18.0f;
inline constexpr float kGroundStandOff = 16.0f;
inline constexpr float kWaryStandOff = 45.0f;
inline constexpr float kCloseStandOff = 6.0f;
// This near a passenger stop's middle the vehicle stops and waits.
inline constexpr float kStopReached = 3.0f;
// A ground enemy this near, untapped this long, is under the bus's nose or
// tail: the bus pulls away from it.
inline constexpr float kCrowdedRange = 11.0f;
inline constexpr double kCrowdedSeconds = 1.5;
// After this many pulls away from the same car it takes off over it for a
// while, if it can fly.
inline constexpr int kCrowdedEscapesBeforeRising = 3;
inline constexpr double kRiseSeconds = 6.0;
// Nearer than this the gun truck's ring cannot swing onto an enemy.
inline constexpr float kRingTooNear = 7.0f;
inline constexpr float kAirStandOff = 45.0f;
inline constexpr float kMaxStandOff = 150.0f;
// How far ahead of the bus's middle, in the way it moves, the shore stops it
// (half the bus's length and room to brake at crawling speed).
inline constexpr float kShoreLook = 7.0f;
// The bus's footprint, and how far a turn swings it in a moment (degrees and
// units travelled), for the shore guard's look at its corners.
inline constexpr float kHalfLength = 4.5f;
inline constexpr float kHalfWidth = 1.3f;
inline constexpr float kSwing = 25.0f;
inline constexpr float kSwingStep = 2.0f;
// Steering flat out with the goal this far off the nose for this long, the
// bus is circling its goal rather than closing on it.
inline constexpr float kCirclingError = 35.0f;
inline constexpr double kCirclingSeconds = 4.0;
// Where the bus's camera rides relative to the bus.
inline constexpr float kCameraBack = 18.0f;
inline constexpr float kCameraHeight = 12.0f;
// This near its chosen spot the bus stops to face a flyer.
inline constexpr float kVantageReached = 9.0f;
// Seconds a hunted enemy in range may go untapped before the bus looks for a
// better spot.
inline constexpr double kOutOfSight = 2.5;
inline constexpr float kTapRange = 90.0f;
// Taps stay this far inside the edges of the screen.
inline constexpr float kTapMargin = 24.0f;
// The guns are held while a target this near is straight ahead.
inline constexpr float kGunRange = 70.0f;
// Rockets go at a ground enemy this far ahead (not so near that the blast
// reaches the bus), grenades at one this near behind; presses no more often
// than these seconds.
inline constexpr float kRocketMinRange = 14.0f;
inline constexpr float kRocketRange = 70.0f;
inline constexpr float kGrenadeRange = 28.0f;
inline constexpr double kRocketInterval = 1.2;
inline constexpr double kGrenadeInterval = 1.0;
// The gun truck's buttons, pressed no more often than a thumb would.
inline constexpr double kTruckPressInterval = 0.3;

inline Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Signed angle in degrees from `from` to `to` about the vertical, positive to
// the right (clockwise seen from above).
inline float HeadingError(const Vec3& from, const Vec3& to) {
  Vec3 a = Flat(from), b = Flat(to);
  return std::atan2(Cross(a, b).y, Dot(a, b)) * kRad2Deg;
}

}  // namespace rb::autopilot
