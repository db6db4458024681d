/*
 * Angle, smoothing and rotation helpers over glm, taking and returning degrees. DeltaAngle wraps a
 * difference through Repeat360, and LerpAngle adds a share of that. EulerAngles reads matrix
 * entries that follow from the multiplication order in Euler, so the two must change together.
 * Nothing is stored here: SmoothDamp's velocity belongs to the caller, who passes the same
 * variable in again on the next call.
 */
#include "platform/math/Math.h"

namespace rb {

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float dist = glm::length(delta);
  if (dist <= maxDistance || dist < kEpsilon) return target;
  return current + delta / dist * maxDistance;
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which would break the [0, 360)
  // range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float DeltaAngle(float current, float target) {
  float d = Repeat360(target - current);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result isn't wrapped: from 350 to 10 at t = 1 it is 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x; for x >= 0 it stays within (0, 1], so a long step can't blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float result = (current - change) + (change + temp) * exp;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
  }
  return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
  Vec3 out;
  // Axes are smoothed separately, so maxSpeed limits each component, not the vector's length.
  for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  return out;
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis)); }

Quat Euler(const Vec3& d) {
  return AngleAxis(d.y, vec3::up) * AngleAxis(d.x, vec3::right) * AngleAxis(d.z, vec3::forward);
}

Vec3 EulerAngles(const Quat& q) {
  Mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. R = Ry * Rx * Rz, so R(1,2) = -sin(x).
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the entry just past 1, where asin gives NaN.
  float sx = Clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Looking straight up or down: heading and roll share one axis; keep roll 0.
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.0f;
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (LengthSquared(f) < kEpsilon) return kIdentity;
  Vec3 r = Cross(up, f);
  // With up parallel to forward the cross product vanishes, so another axis stands in: world up,
  // or +Z when forward is itself near vertical.
  if (LengthSquared(r) < kEpsilon) r = Cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
  r = Normalized(r);
  Vec3 u = Cross(f, r);
  Mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(LengthSquared(a) * LengthSquared(b));
  if (denom < kEpsilon) return 0.0f;
  return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < kEpsilon) return to;
  // For 90 degrees apart and a limit of 30, t is 1/3.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies scale before rotation, along the object's own axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace rb
