#pragma once
// Builds a frame's UiDrawList from a scene: every active canvas in sort order,
// then the interface pass (OnInterface of the active components that have
// one). World canvases need the camera; the renderer passes it in the view.

#include "platform/ui/UiDrawList.h"

namespace rb {

class Scene;
class Canvas;

struct UiView {
  Vec2 screenSize{1280.0f, 720.0f};
  WorldToScreen worldToScreen;  // may be empty: world canvases are skipped
  Vec3 cameraPosition{0.0f};
  Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Clears list, then adds the canvases and the interface pass.
void BuildUiDrawList(Scene& scene, const UiView& view, UiDrawList& list);
void AddCanvases(Scene& scene, const UiView& view, UiDrawList& list);
void RunInterfacePass(Scene& scene, const UiView& view, UiDrawList& list);
// The active canvases of a scene in drawing order.
std::vector<Canvas*> CanvasesInOrder(Scene& scene);

}  // namespace rb
