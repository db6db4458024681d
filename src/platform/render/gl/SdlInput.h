#pragma once
// Feeds SDL's keyboard, mouse, touch and game controller events into the
// engine's named buttons and axes, pointer and touches.
//   Keyboard (Device source): WASD / arrows -> "Horizontal", "Vertical";
//     Space "FireMachineGuns", Left Shift "FireHandleGun", F "FireMissile",
//     Escape "Cancel"; for the menus, arrows also "NavigateUp"/"Down"/"Left"/
//     "Right" and Return "Submit".
//   Mouse: the left button is the pointer (finger -1); moving with a button
//     held drives "Mouse X" and "Mouse Y" (pixels x kMouseAxisPerPixel per
//     frame), except while the drag belongs to the UI (a slider, the joystick).
//   Touch: each finger is a pointer with its own id from 0 up; the mouse events
//     SDL makes up from touches are ignored.
//   Game controllers (Gamepad source): left stick -> "Horizontal"/"Vertical",
//     right stick -> "Mouse X"/"Mouse Y"; A and the right trigger
//     "FireMachineGuns", X and the left trigger "FireHandleGun", B, Y and the
//     right shoulder "FireMissile", Start and Back "Cancel"; the D-pad
//     "Navigate..." and A "Submit" for the menus' focus.
// Window coordinates are scaled to drawable pixels (high-DPI screens).

#include <SDL.h>

#include <functional>
#include <map>
#include <set>

#include "platform/input/Input.h"

namespace rb::gl {

inline constexpr float kMouseAxisPerPixel = 0.1f;
inline constexpr float kStickDeadZone = 0.2f;
inline constexpr float kStickLookPerFrame = 0.6f;  // "Mouse X" at full right-stick tilt

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(&input) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Call before the events of a frame: per-frame mouse motion starts at zero.
  void BeginEvents();
  // One SDL event; returns true when it was input.
  bool Handle(const SDL_Event& event);
  // After the events: writes the axes of the keyboard, the mouse drag and the
  // controllers for this frame.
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
  void SetKeyButtons();
  Vec2 ToPixels(float x, float y) const;
  int FingerId(SDL_FingerID id, bool create);

  Input* input_;
  std::set<SDL_Scancode> keys_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_FingerID, int> fingers_;
  Vec2 mouseMotion_{0.0f};
  int mouseButtons_ = 0;
  Vec2 scale_{1.0f};
  std::function<bool()> mouseOnUi_;
};

}  // namespace rb::gl
