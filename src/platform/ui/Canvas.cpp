/*
 * Derives the scale between screen pixels and canvas units, and keeps enabled canvases registered
 * for lookup by scene.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace rb {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (renderMode == CanvasMode::WorldSpace) return 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  float byWidth = std::log2(std::max(screenSize.x, 1.0f) / referenceResolution.x);
  float byHeight = std::log2(std::max(screenSize.y, 1.0f) / referenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: 2560x360 against 1280x720 gives 1 and -1, so
  // a match of 0.5 yields exp2(0) = 1, where averaging the ratios would give 1.25.
  return std::exp2(byWidth + (byHeight - byWidth) * Clamp01(matchWidthOrHeight));
}

Vec2 Canvas::CanvasSize(Vec2 screenSize) const {
  if (renderMode == CanvasMode::WorldSpace) {
    if (RectTransform* rt = GetComponent<RectTransform>()) return rt->sizeDelta;
    return {100.0f, 100.0f};
  }
  return screenSize / ScaleFactor(screenSize);
}

void Canvas::OnEnable() { EnabledComponents<Canvas>::Add(*this); }
void Canvas::OnDisable() { EnabledComponents<Canvas>::Remove(*this); }

}  // namespace rb
