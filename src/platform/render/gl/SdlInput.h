#pragma once
// Feeds SDL's keyboard, mouse, touch and game controller events into the
// engine's input: the bindings table the game handed to Input says which key,
// mouse button or pad control feeds which named button or axis; this bridge
// knows only the physical side.
//   Keyboard and mouse (Device source), gamepads (Gamepad source): every frame
//     each binding reads the level of its controls. A key or button that went
//     down and up between two frames still counts as held for that frame.
//     Each press is also reported to Input::NotePress (key repeats are not
//     presses), for pages that let the player pick a control.
//   Mouse: the left button is the pointer (finger -1); moving with a button
//     held drives the table's drag axes (pixels x mouseDragPerPixel), except
//     while the drag belongs to the UI (a slider, the joystick).
//   Touch: each finger is a pointer with its own id from 0 up; the mouse events
//     SDL makes up from touches are ignored.
//   Game controllers come and go while the game runs (SDL's controller
//     database, with SDL_GAMECONTROLLERCONFIG, names their buttons); sticks
//     read 0 inside a dead zone.
// Window coordinates are scaled to drawable pixels (high-DPI screens).

#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/input/Input.h"

namespace rb::gl {

inline constexpr float kStickDeadZone = 0.2f;

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(&input) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Call before the events of a frame: per-frame mouse motion and presses start afresh.
  void BeginEvents();
  // One SDL event; returns true when it was input.
  bool Handle(const SDL_Event& event);
  // After the events: writes the frame's buttons and axes from the bindings.
  void EndEvents();

  // Window size in SDL units and in pixels, for mapping mouse positions.
  void SetWindowScale(Vec2 windowSize, Vec2 pixelSize);
  // Lets go of every key and button (the window lost focus).
  void ReleaseAll();
  // Asked each frame: true while the mouse's press went to a UI widget, so its
  // drag moves the widget and not the view.
  void SetMouseOnUi(std::function<bool()> onUi) { mouseOnUi_ = std::move(onUi); }

  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  Vec2 ToPixels(float x, float y) const;
  int FingerId(SDL_FingerID id, bool create);
  bool HandleController(const SDL_Event& e);
  float KeyboardLevel(const InputControl& c) const;
  float PadLevel(const InputControl& c) const;
  float RawKeyboardLevel(const InputControl& c) const;
  float RawPadLevel(const InputControl& c) const;
  void NotePadMotion();
  // Capturing: names go quiet; afterwards what is still held stays quiet.
  bool Capture();
  bool Suppressed(const InputControl& c) const;

  Input* input_;
  std::set<int> keys_, keysThisFrame_;  // HID usages held, and gone down since BeginEvents
  Uint32 mouseButtons_ = 0, mouseThisFrame_ = 0;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::set<int> padThisFrame_;                                       // PadButtons gone down since BeginEvents
  float padLevels_[static_cast<int>(PadStickHalf::Count) + 2] = {};  // sticks, then triggers, last frame
  bool wasCapturing_ = false;
  std::vector<InputControl> suppressed_;  // held when a capture ended, until let go
  std::map<SDL_FingerID, int> fingers_;
  Vec2 mouseMotion_{0.0f};
  Vec2 scale_{1.0f};
  std::function<bool()> mouseOnUi_;
};

}  // namespace rb::gl
