/*
 * Picks a target each frame, turns its direction into a heading and an elevation in the parent's
 * frame, and moves ring and rack towards them by at most one step.
 */
#include "vehicles/GunRingAim.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyCentre.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

namespace {

float Toward(float from, float to, float step) {
  // The signed shorter arc carries the turn across 0: from 350 to 0 with a step of 2.8 gives
  // 352.8, not a swing back through 180.
  float d = DeltaAngle(from, to);
  return std::abs(d) <= step ? to : from + (d > 0.0f ? step : -step);
}

}  // namespace

GameObject* GunRingAim::Choose() const {
  TargetFinder* finder = WeaponSystem::Finder.get();
  TargetCollector* enemies = finder ? finder->FindTargetTag("Enemy") : nullptr;
  Transform* base = transform().parent();
  if (!enemies || !base) return nullptr;
  Vec3 here = transform().position();
  // Measured from the parent's nose, not the ring's, so the arc does not swing with the gun.
  Vec3 nose = base->forward();
  float cone = std::cos(Arc * kDeg2Rad);
  return enemies->Nearest(here, Range, [&](const Vec3& at) {
    Vec3 flat(at.x - here.x, 0.0f, at.z - here.z);
    float length = Length(flat);
    Vec3 noseFlat = Normalized(Vec3(nose.x, 0.0f, nose.z));
    // Comparing cosines avoids an angle per enemy: an Arc of 40 accepts a dot product of about
    // 0.77 or more. The length test comes first and keeps the division from zero.
    return length > 1.0f && Dot(flat / length, noseFlat) >= cone;
  });
}

void GunRingAim::Update() {
  Transform* base = transform().parent();
  if (!base) return;
  target_ = Choose();
  float yaw = 0.0f, pitch = 0.0f;
  if (GameObject* t = target_.get()) {
    // At the middle of its body (a drone's hovers above its object), in the
    // truck's frame: heading round the ring, then elevation.
    Vec3 local = base->InverseTransformDirection(BodyCentre(*t) - transform().position());
    yaw = std::atan2(local.x, local.z) * kRad2Deg;
    float flat = std::sqrt(local.x * local.x + local.z * local.z);
    // Negative pitch tips up: a target 10 up and 10 away gives -45, within the default limit of
    // -50.
    pitch = Clamp(-std::atan2(local.y, flat) * kRad2Deg, -MaxElevation, 15.0f);
  }
  float step = TurnRate * Time::deltaTime();
  Vec3 ring = transform().localEulerAngles();
  transform().SetLocalEulerAngles(Vec3(0.0f, Toward(ring.y, yaw, step), 0.0f));
  if (GameObject* rack = Rack.get()) {
    Vec3 r = rack->transform().localEulerAngles();
    rack->transform().SetLocalEulerAngles(Vec3(Toward(r.x, pitch, step), 0.0f, 0.0f));
  }
}

}  // namespace rb
