#pragma once
// The root of a tree of UI objects. A screen canvas covers the screen and scales
// its content from the 1280x720 reference so a layout looks the same on any
// screen; a world canvas hangs in the scene (a health bar over a car) and can turn
// to face the camera. World canvases draw first (under the screen's own UI),
// the farthest first; then screen canvases in ascending sortingOrder, ties in
// scene order. Within a canvas parents draw before children, children in
// order. A disabled Canvas hides its whole tree from drawing and touches.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSystem.h"
#include "platform/ui/UiTypes.h"

namespace rb {

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  CanvasMode renderMode = CanvasMode::ScreenSpace;
  int sortingOrder = 0;
  Vec2 referenceResolution{1280.0f, 720.0f};
  // 0 scales by width only, 1 by height only, between them a blend (in log
  // space) so wide and tall screens both keep the layout usable.
  float matchWidthOrHeight = 0.5f;
  // Multiplies the opacity of everything on the canvas (0: drawn invisible).
  // A faded canvas still takes touches, so a tap on a faded control works.
  float alpha = 1.0f;

  // World canvases: size in canvas units comes from this object's RectTransform
  // (sizeDelta), centred on its pivot at the object's position.
  float worldUnitsPerUnit = 0.01f;  // world units per canvas unit
  bool faceCamera = true;           // turn to face the camera each frame

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
  // The canvas's size in canvas units: the screen divided by the scale factor
  // for a screen canvas; the RectTransform size for a world canvas.
  Vec2 CanvasSize(Vec2 screenSize) const;
  // Screen pixels -> canvas units and back (screen canvases).
  Vec2 ScreenToCanvas(Vec2 screen, Vec2 screenSize) const { return screen / ScaleFactor(screenSize); }
  Vec2 CanvasToScreen(Vec2 canvas, Vec2 screenSize) const { return canvas * ScaleFactor(screenSize); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
