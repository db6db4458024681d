#include "vehicles/ShadowBlob.h"

#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace rb {

namespace {

// The ray starts this far above the vehicle's root (its wheels or its middle),
// from inside the vehicle, whose own colliders the layers leave out.
constexpr float kRayStart = 1.0f;
// Above the surface, so the blob never flickers into it.
constexpr float kLift = 0.06f;
// How much wider the blob is at MaxHeight than on the ground.
constexpr float kSpreadAtTop = 0.6f;

}  // namespace

void ShadowBlob::Awake() { renderer_ = GetComponent<MeshRenderer>(); }

bool ShadowBlob::shown() const { return renderer_ && renderer_->enabled(); }

void ShadowBlob::LateUpdate() {
  if (!renderer_) return;
  Transform* vehicle = transform().parent();
  RaycastHit ground;
  bool wanted = vehicle && !RenderSettings::current().shadows;
  if (wanted) {
    Vec3 from = vehicle->position() + vec3::up * kRayStart;
    wanted = Physics::Raycast(from, -vec3::up, MaxHeight + kRayStart, GroundLayers, ground);
  }
  if (renderer_->enabled() != wanted) renderer_->SetEnabled(wanted);
  if (!wanted) return;

  height_ = std::max(ground.distance - kRayStart, 0.0f);
  float rise = Clamp(height_ / MaxHeight, 0.0f, 1.0f);
  // Flat on the surface, its long side along the vehicle's heading.
  Vec3 normal = ground.normal;
  Vec3 ahead = vehicle->forward() - normal * Dot(vehicle->forward(), normal);
  if (LengthSquared(ahead) < kEpsilon) ahead = Cross(vehicle->right(), normal);
  transform().SetPositionAndRotation(ground.point + normal * kLift, LookRotation(Normalized(ahead), normal));
  float spread = 1.0f + kSpreadAtTop * rise;
  transform().SetLocalScale(Vec3(Size.x * spread, 1.0f, Size.y * spread));
  if (MaterialPtr m = renderer_->material()) m->color.a = Opacity * (1.0f - rise) * (1.0f - rise);
}

}  // namespace rb
