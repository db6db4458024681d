#pragma once
// The UI as the application runs it: the event system after input, and the
// frame's draw list rebuilt before rendering (also headless). The renderer
// sets viewProvider so world canvases know the camera, and draws drawList().

#include <functional>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawListBuilder.h"

namespace rb {

class UiLayer {
 public:
  explicit UiLayer(Engine& engine);
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  // Fills in the camera part of the view; screenSize comes from the input.
  std::function<void(UiView& view)> viewProvider;

  EventSystem& events() { return events_; }
  const UiDrawList& drawList() const { return list_; }
  // The view this frame: the provider's camera and the input's screen size.
  UiView CurrentView() const;
  // Rebuilds the draw list now (the frame hook does this before rendering).
  void Rebuild();

 private:
  Engine* engine_;
  EventSystem events_;
  Engine::HookId hook_;
  UiDrawList list_;
  UiFrameLayout layout_;  // kept between frames: a steady frame allocates nothing
};

}  // namespace rb
