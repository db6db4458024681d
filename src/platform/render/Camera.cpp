/*
 * Turns a camera's settings and transform into view and projection matrices, and converts points
 * between window pixels, viewport fractions and world space. The pixel conversions go through
 * pixelRect(), which scales the normalized rect by the window size, so they share one top-left
 * origin. Enabled cameras are added to their scene's RenderWorld, and the static lookups read its
 * list.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rb {

namespace {
const RenderWorld* ActiveWorld() {
  if (!Engine::HasCurrent()) return nullptr;
  Scene* scene = Engine::Current().activeScene();
  return scene ? RenderWorld::Of(*scene) : nullptr;
}
}  // namespace

Camera* Camera::main() {
  const RenderWorld* world = ActiveWorld();
  if (!world) return nullptr;
  for (Camera* c : world->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return world->cameras().empty() ? nullptr : world->cameras().front();
}

std::vector<Camera*> Camera::allCameras() {
  const RenderWorld* world = ActiveWorld();
  if (!world) return {};
  std::vector<Camera*> out = world->cameras();
  // Sorts a copy, and stably, so cameras of equal depth keep their order in the world's list.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Vec2 Camera::screenSize() {
  if (!Engine::HasCurrent()) return Vec2(1280.0f, 720.0f);
  Vec2 s = Engine::Current().input().screenSize();
  return Vec2(std::max(s.x, 1.0f), std::max(s.y, 1.0f));
}

ViewportRect Camera::pixelRect() const {
  Vec2 s = screenSize();
  // With a 1280x720 window, x 0.7 and width 0.28 give 896 and 358.4 pixels. The one-pixel minimum
  // keeps aspect() and the conversions from dividing by zero.
  return ViewportRect{rect.x * s.x, rect.y * s.y, std::max(rect.width * s.x, 1.0f), std::max(rect.height * s.y, 1.0f)};
}

float Camera::aspect() const {
  ViewportRect r = pixelRect();
  return r.width / r.height;
}

Mat4 Camera::viewMatrix() const {
  // Scale is left out so that a scaled object does not stretch the view.
  return glm::inverse(TRS(transform().position(), transform().rotation(), Vec3(1.0f)));
}

Mat4 Camera::projectionMatrix() const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, aspect(), nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
  ViewportRect r = pixelRect();
  float nx = (screenPixels.x - r.x) / r.width * 2.0f - 1.0f;
  // Flipped because pixel y grows downwards and clip y upwards: the top edge gives 1, the bottom
  // edge -1.
  float ny = 1.0f - (screenPixels.y - r.y) / r.height * 2.0f;
  Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  Vec4 nearPoint = inv * Vec4(nx, ny, -1.0f, 1.0f);
  Vec4 farPoint = inv * Vec4(nx, ny, 1.0f, 1.0f);
  Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
  return Ray{a, Normalized(b - a)};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // A point on the camera plane has no projection; keep it finite.
  float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
  // z is the view-space distance, not clip depth. Behind the camera w is negative and x and y come
  // out mirrored, so check z before using them.
  return Vec3(clip.x / w * 0.5f + 0.5f, 0.5f - clip.y / w * 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  ViewportRect r = pixelRect();
  return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  ViewportRect r = pixelRect();
  float nx = (screen.x - r.x) / r.width * 2.0f - 1.0f;
  float ny = 1.0f - (screen.y - r.y) / r.height * 2.0f;
  // Half the view's height at distance 1, with the same clamp as projectionMatrix() so both
  // directions agree. At 60 degrees and z = 10 the top edge is about 5.77 above the centre.
  float t = std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
  Vec3 view(nx * screen.z * t * aspect(), ny * screen.z * t, screen.z);
  return transform().position() + transform().rotation() * view;
}

void Camera::OnEnable() { scene().System<RenderWorld>().Add(this); }

void Camera::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this);
}

}  // namespace rb
