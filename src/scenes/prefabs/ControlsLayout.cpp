#include "scenes/prefabs/ControlsLayout.h"

#include <cmath>

#include "controls/OnScreenControlsFade.h"

namespace rb::controls_layout {

namespace {

using screen::kBottomLeft;
using screen::kBottomRight;

constexpr float kMargin = 40.0f;
constexpr float kStick = 220.0f;
constexpr float kMain = 160.0f;
// Ring radii from the main button's centre: far enough that a ring button's
// square clears the main button's even on the diagonal, and the outer ring
// clears the inner.
constexpr float kInner = 200.0f;
constexpr float kOuter = 330.0f;

struct RingPlace {
  float radius;
  float degrees;  // 90: straight up, 180: straight left
};
constexpr RingPlace kRing[kSlots] = {{kInner, 180}, {kInner, 135}, {kInner, 90}, {kOuter, 90}, {kOuter, 120}};

}  // namespace

screen::Place Stick() { return {kBottomLeft, {kMargin, -kMargin}, {kStick, kStick}}; }

screen::Place Lever() { return {kBottomLeft, {kMargin + kStick + 30.0f, -kMargin}, {100.0f, kStick}}; }

screen::Place LeverLabel() {
  return {kBottomLeft, {kMargin + kStick + 20.0f, -kMargin - kStick - 6.0f}, {120.0f, 24.0f}};
}

screen::Place MainButton() { return {kBottomRight, {-kMargin, -kMargin}, {kMain, kMain}}; }

screen::Place Slot(int index) {
  const RingPlace& r = kRing[index < 0 ? 0 : index >= kSlots ? kSlots - 1 : index];
  float a = r.degrees * kDeg2Rad;
  // Offsets of the slot's centre from the main button's centre (y down).
  float dx = r.radius * std::cos(a), dy = -r.radius * std::sin(a);
  float centre = kMargin + kMain * 0.5f;
  // The place is the slot's bottom-right corner from the screen's.
  return {kBottomRight,
          {-(centre - dx) + kSlotButton * 0.5f, -(centre - dy) + kSlotButton * 0.5f},
          {kSlotButton, kSlotButton}};
}

GameObject& ControlsCanvas(Scene& scene, const std::string& name) {
  // Under the mission screens: a start, pause or end screen covers them.
  GameObject& canvas = screen::CanvasRoot(scene, name, -1);
  canvas.AddComponent<OnScreenControlsFade>();
  return canvas;
}

}  // namespace rb::controls_layout
