#pragma once
// Where every vehicle's on-screen controls sit, in one place, so that they
// keep apart at every aspect ratio from 4:3 to 21:9: the stick and the lever
// beside it (lift or throttle) hang from the bottom-left corner, the main fire
// button from the bottom-right corner with the other buttons on two rings
// round it. Each cluster keeps its shape whatever the screen; a wider or
// narrower screen only moves the two clusters apart or together, and the
// narrowest (4:3) still leaves a gap between them. The rings stay below the
// HUD's top row even on the shortest screen (21:9).
//
// The controls canvas sorts under the mission screens and fades out after a
// few seconds of keyboard or pad play (OnScreenControlsFade).

#include <string>

#include "scenes/screens/ScreenBuilder.h"

namespace rb::controls_layout {

inline constexpr float kSlotButton = 116.0f;  // side of every ring button
inline constexpr int kSlots = 5;              // 3 on the inner ring, 2 on the outer
// How far in from either side edge the two clusters reach at most: the HUD's
// messages at the bottom keep between them.
inline constexpr float kSideClearance = 410.0f;

screen::Place Stick();
// Beside the stick: the bus's lift stick in flight, the plane's throttle.
screen::Place Lever();
screen::Place LeverLabel();  // the caption above the lever
screen::Place MainButton();
// The ring places round the main button, nearest first: inner left, inner
// up-left, inner up, then outer up and outer up-left.
screen::Place Slot(int index);

// A vehicle's controls canvas: under the mission screens, fading with keys.
GameObject& ControlsCanvas(Scene& scene, const std::string& name);

}  // namespace rb::controls_layout
