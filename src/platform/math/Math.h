#pragma once
// Vectors, quaternions and the angle helpers the game uses. The world is
// left-handed, Y up, +Z forward, +X right; every angle at this API is in degrees.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace rb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};  // glm stores w first in the constructor

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Length(const Vec3& v) { return glm::length(v); }
inline float LengthSquared(const Vec3& v) { return glm::length2(v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }

// Unit vector, or zero for a (near) zero vector instead of NaNs.
inline Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > kEpsilon ? v / len : Vec3(0.0f);
}

inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Shortest signed difference between two angles, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
// An angle wrapped into [0, 360).
float Repeat360(float degrees);
// Critically damped spring towards target (the classic game smoothing helper).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

// Rotation from Euler angles in degrees: roll about Z first, then pitch about X,
// then heading about Y (q = qY * qX * qZ).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
// Unsigned angle in degrees between two directions.
float Angle(const Vec3& a, const Vec3& b);
Quat Inverse(const Quat& q);

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace rb
