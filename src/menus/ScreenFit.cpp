/*
 * Chooses on each frame which side of the screen the canvas scales by, so a resized window is
 * followed.
 */
#include "menus/ScreenFit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace rb {

void ScreenFit::Fit() {
  Canvas* canvas = GetComponent<Canvas>();
  Vec2 screen = Engine::Current().input().screenSize();
  if (!canvas || screen.x <= 0.0f || screen.y <= 0.0f) return;
  const Vec2 reference = canvas->referenceResolution;
  // Compares the two aspect ratios without dividing: 1920x1080 against 1280x720 gives 1382400 on
  // both sides, and equal shapes scale by height.
  bool wider = screen.x * reference.y >= screen.y * reference.x;
  canvas->matchWidthOrHeight = wider ? 1.0f : 0.0f;
}

}  // namespace rb
