#include "controls/OnScreenControlsFade.h"

#include "controls/GameControls.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace rb {

void OnScreenControlsFade::Start() {
  InputKind last = Engine::Current().input().lastUsed();
  bool onScreen = controls::CurrentScheme() == controls::Scheme::OnScreen;
  if (!onScreen && (last == InputKind::Keyboard || last == InputKind::Gamepad)) {
    shown_ = 0.0f;
    wantShown_ = false;
  }
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->alpha = shown_;
}

namespace {

// Mouse clicks do not count: a desktop player clicks enemies with it.
bool KeyOrPadPressed(const Input& input) {
  const auto& pressed = input.pressedControls();
  return std::any_of(pressed.begin(), pressed.end(),
                     [](const InputControl& c) { return c.device == InputDevice::Key || c.onGamepad(); });
}

}  // namespace

// A finger or the mouse went down on one of this canvas's controls.
bool OnScreenControlsFade::TouchedHere() const {
  const Input& input = Engine::Current().input();
  if (!input.GetMouseButtonDown(0)) return false;
  const Canvas* mine = GetComponent<Canvas>();
  for (const Touch& t : input.touches()) {
    bool downNow = t.phase == TouchPhase::Began ||
                   (t.phase == TouchPhase::Ended && t.position == input.mousePosition());
    if (!downNow) continue;
    Graphic* hit = EventSystem::Raycast(scene(), t.position, input.screenSize());
    if (hit && hit->GetComponentInParent<Canvas>() == mine) return true;
  }
  return false;
}

void OnScreenControlsFade::Update() {
  const Input& input = Engine::Current().input();
  if (controls::CurrentScheme() == controls::Scheme::OnScreen) {
    // The player chose the on-screen controls: they stay.
    wantShown_ = true;
    keyPlay_ = -1.0f;
  }
  if (TouchedHere()) {
    wantShown_ = true;
    keyPlay_ = -1.0f;
  } else if (keyPlay_ < 0.0f && KeyOrPadPressed(input)) {
    keyPlay_ = 0.0f;  // keys or a pad took over: count from here
  }
  // Real time: a paused mission still fades them (its screen is up anyway).
  float dt = Time::unscaledDeltaTime();
  if (keyPlay_ >= 0.0f) {
    keyPlay_ += dt;
    if (keyPlay_ >= HideAfter) wantShown_ = false;
  }
  float step = FadeTime > 0.0f ? dt / FadeTime : 1.0f;
  shown_ = std::clamp(shown_ + (wantShown_ ? step : -step), 0.0f, 1.0f);
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->alpha = shown_;
}

}  // namespace rb
