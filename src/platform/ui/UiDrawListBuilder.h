#pragma once
// Builds a frame's UiDrawList from a scene: every active canvas in drawing
// order, with the interface pass (OnInterface of the active components that
// have one) at the scene's InterfaceLayer, or over all canvases without one. World canvases need the camera; the
// renderer passes it in the view, as a view-projection matrix or as its own projection function.
//
// The same walk over the canvases serves pointer hit tests, so what a finger
// hits is exactly what is drawn on top at that point.

#include <utility>
#include <vector>

#include "platform/ui/UiDrawList.h"

namespace rb {

class Scene;
class Canvas;
class Graphic;
class GameObject;

struct UiView {
  Vec2 screenSize{1280.0f, 720.0f};
  // World point -> screen pixels. May be empty: then viewProjection is used
  // when hasViewProjection is set, and world canvases are skipped otherwise.
  WorldToScreen worldToScreen;
  bool hasViewProjection = false;
  Mat4 viewProjection{1.0f};  // GL clip space, as Camera's projection x view
  Vec3 cameraPosition{0.0f};
  Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // A view from a camera's matrices (what the renderer passes in).
  static UiView FromCamera(Vec2 screenSize, const Mat4& viewProjection, const Vec3& cameraPosition,
                           const Quat& cameraRotation);
  // Whether world canvases can be placed with this view.
  bool CanProjectWorld() const { return static_cast<bool>(worldToScreen) || hasViewProjection; }
  // The projection world canvases use (the function, or one made from the matrix).
  WorldToScreen Projection() const;
};

// One graphic as the walk found it: its canvas, its rectangle in canvas units
// and the mask in force (screen pixels).
struct UiGraphicEntry {
  Graphic* graphic = nullptr;
  int canvas = 0;  // index into UiFrameLayout::mappings / canvases
  Rect rect;
  bool clipped = false;
  Rect clip;
  Color tint = colors::white;  // the look of the selectable that tints it
};

// The canvases of one frame laid out: mappings for each canvas in drawing
// order and every visible graphic in drawing order. Laying out again into the
// same layout reuses its room: a steady frame allocates nothing.
struct UiFrameLayout {
  UiFrameLayout() = default;
  UiFrameLayout(const UiFrameLayout&) = delete;  // the mappings point into it
  UiFrameLayout& operator=(const UiFrameLayout&) = delete;

  WorldToScreen projection;  // kept alive for the world mappings
  std::vector<Canvas*> canvases;
  std::vector<CanvasMapping> mappings;
  std::vector<UiGraphicEntry> graphics;
  // How many of the graphics draw before the interface pass: those found
  // before the first active InterfaceLayer, or all of them.
  size_t underInterface = 0;
  // Every laid-out object: its canvas index and rectangle in canvas units,
  // in the order of the objects' addresses (for lookups).
  struct ObjectRect {
    const GameObject* object;
    int canvas;
    Rect rect;
  };
  std::vector<ObjectRect> objectRects;
  // Room the layout works in.
  struct Scratch {
    struct Ordered {
      float key;
      size_t index;
      Canvas* canvas;
    };
    std::vector<Ordered> world, screen;
    std::vector<std::pair<const Graphic*, Color>> tints;
  } scratch;

  // The graphic drawn on top at a screen point that takes touches, or null.
  Graphic* Raycast(Vec2 screenPoint) const;
  // The screen-pixel box of an object's rectangle (false if the object is not
  // on one of the laid-out canvases).
  bool ScreenRectOf(const GameObject& object, Rect& out) const;
};

// Lays out the scene's active canvases for this view. The layout holds raw
// pointers: use it within the frame it was made in.
void LayOutCanvases(Scene& scene, const UiView& view, UiFrameLayout& out);

// Clears list, then adds the canvases up to the InterfaceLayer, the interface
// pass, the canvases after it, and the focus frame over all. The form with a
// layout lays out into it (keep one for every frame).
void BuildUiDrawList(Scene& scene, const UiView& view, UiDrawList& list);
void BuildUiDrawList(Scene& scene, const UiView& view, UiDrawList& list, UiFrameLayout& layout);
void AddCanvases(Scene& scene, const UiView& view, UiDrawList& list);
void AddCanvases(const UiFrameLayout& layout, UiDrawList& list);
// The graphics [begin, end) of a layout, in drawing order.
void AddGraphics(const UiFrameLayout& layout, UiDrawList& list, size_t begin, size_t end);
// The gamepad focus frame around the running event system's focused control.
void AddFocusRing(const UiFrameLayout& layout, UiDrawList& list);
void RunInterfacePass(Scene& scene, const UiView& view, UiDrawList& list);
// The active canvases of a scene in drawing order: world canvases first,
// farthest from the camera first (so nearer health bars cover farther ones),
// then screen canvases in ascending sortingOrder, ties in scene order.
// A canvas inside another canvas draws as part of the outer one.
std::vector<Canvas*> CanvasesInOrder(Scene& scene, const UiView& view = {});
void CanvasesInOrder(Scene& scene, const UiView& view, UiFrameLayout::Scratch& scratch, std::vector<Canvas*>& out);

// The four corners of a canvas rectangle in screen pixels (clockwise from
// top-left), and whether all of them are in front of the camera.
bool MapCorners(const CanvasMapping& mapping, const Rect& r, Vec2 (&out)[4]);

}  // namespace rb
