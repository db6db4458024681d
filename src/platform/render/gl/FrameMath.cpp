#include "platform/render/gl/FrameMath.h"

#include <algorithm>
#include <cmath>

namespace rb::gl {

PixelRect ScaledTarget(int windowWidth, int windowHeight, float renderScale) {
  float s = Clamp(renderScale, 0.25f, 1.0f);
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * s)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * s)));
  return {0, 0, w, h};
}

PixelRect ViewportPixels(const ViewportRect& rect, int targetWidth, int targetHeight) {
  auto tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
  float x0 = Clamp(rect.x, 0.0f, 1.0f) * tw;
  float x1 = Clamp(rect.x + rect.width, 0.0f, 1.0f) * tw;
  // Top-left origin in, bottom-left out: the top edge y becomes th - y * th.
  float yTop = Clamp(rect.y, 0.0f, 1.0f);
  float yBottom = Clamp(rect.y + rect.height, 0.0f, 1.0f);
  float y0 = (1.0f - yBottom) * th;
  float y1 = (1.0f - yTop) * th;
  PixelRect r;
  r.x = static_cast<int>(std::lround(x0));
  r.y = static_cast<int>(std::lround(y0));
  r.width = std::max(1, static_cast<int>(std::lround(x1)) - r.x);
  r.height = std::max(1, static_cast<int>(std::lround(y1)) - r.y);
  return r;
}

PixelRect ScissorPixels(Vec2 clipMin, Vec2 clipSize, int windowHeight) {
  // Round outwards so a clip on half pixels never cuts the edge it encloses.
  int x0 = static_cast<int>(std::floor(clipMin.x));
  int x1 = static_cast<int>(std::ceil(clipMin.x + std::max(clipSize.x, 0.0f)));
  int yTop = static_cast<int>(std::floor(clipMin.y));
  int yBottom = static_cast<int>(std::ceil(clipMin.y + std::max(clipSize.y, 0.0f)));
  return {x0, windowHeight - yBottom, std::max(x1 - x0, 0), std::max(yBottom - yTop, 0)};
}

Mat4 FitShadowMatrix(const ShadowView& view, Vec3 lightDirection, int mapSize, float casterReach) {
  Vec3 dir = LengthSquared(lightDirection) > 1e-8f ? Normalized(lightDirection) : Vec3(0.0f, -1.0f, 0.0f);
  float d = std::max(view.distance, 1.0f);
  // The bounding sphere of the view slice: centred half way out, reaching the
  // far corners.
  float halfHeight = d * std::tan(Clamp(view.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
  float halfWidth = halfHeight * std::max(view.aspect, 1e-3f);
  float radius = std::sqrt(0.25f * d * d + halfHeight * halfHeight + halfWidth * halfWidth);
  Vec3 forward = view.cameraRotation * Vec3(0.0f, 0.0f, 1.0f);
  Vec3 centre = view.cameraPosition + forward * (0.5f * d);

  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  // Snap the centre in the light's own axes to whole texels.
  Mat4 axes = glm::lookAtLH(Vec3(0.0f), dir, up);
  float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  Vec3 inLight = Vec3(axes * Vec4(centre, 1.0f));
  inLight.x = std::floor(inLight.x / texel) * texel;
  inLight.y = std::floor(inLight.y / texel) * texel;
  centre = Vec3(glm::inverse(axes) * Vec4(inLight, 1.0f));

  float back = radius + std::max(casterReach, 0.0f);
  Vec3 eye = centre - dir * back;
  Mat4 lightView = glm::lookAtLH(eye, centre, up);
  // Texel snapping moved the centre by up to a texel: widen by one.
  float r = radius + texel;
  Mat4 proj = glm::orthoLH_NO(-r, r, -r, r, 0.0f, back + radius);
  return proj * lightView;
}

bool SphereTouchesClipBox(const Mat4& viewProj, Vec3 centre, float radius) {
  Mat4 t = glm::transpose(viewProj);
  const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (const Vec4& p : planes) {
    float len = glm::length(Vec3(p));
    if (len <= 0.0f) continue;
    if ((Dot(Vec3(p), centre) + p.w) / len < -radius) return false;
  }
  return true;
}

}  // namespace rb::gl
