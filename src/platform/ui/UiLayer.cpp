#include "platform/ui/UiLayer.h"

#include "platform/ui/Font.h"

namespace rb {

UiLayer::UiLayer(Engine& engine) : engine_(&engine), events_(engine) {
  // Load the font now: a missing font is reported at start-up, naming the file,
  // and plain shapes batch with text from the first frame.
  Font::Default();
  events_.viewProvider = [this](UiView& view) {
    if (viewProvider) viewProvider(view);
  };
  hook_ = engine.AddHook(FramePhase::BeforeRender, [this] { Rebuild(); });
}

UiLayer::~UiLayer() { engine_->RemoveHook(hook_); }

UiView UiLayer::CurrentView() const {
  UiView view;
  if (viewProvider) viewProvider(view);
  view.screenSize = engine_->input().screenSize();
  return view;
}

void UiLayer::Rebuild() {
  list_.Clear();
  if (Scene* scene = engine_->activeScene()) BuildUiDrawList(*scene, CurrentView(), list_, layout_);
}

}  // namespace rb
