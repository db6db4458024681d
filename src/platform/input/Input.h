#pragma once
// Named virtual buttons and axes, the primary pointer and touches. Several
// sources feed them (keyboard and mouse, gamepad, on-screen controls, a script,
// the autopilot); each source writes its own layer and the frame merges them:
// a button is held when any source holds it, an axis takes the value of largest
// magnitude. "Pressed this frame" compares with the previous frame; a button
// that went down and up again between two frames (a tap shorter than a
// frame) still reads held for one frame, so no press is lost.
//
// Which physical control feeds which name is the bindings table the game
// hands over (InputBindings.h); the device bridges read it from here.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBindings.h"
#include "platform/math/Math.h"

namespace rb {

enum class InputSource { Device = 0, Gamepad, Screen, Script, Autopilot, Count };

// What the player last used: a finger or the mouse on the screen, the
// keyboard, or a gamepad.
enum class InputKind { None, Pointer, Keyboard, Gamepad };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // screen pixels, origin top-left, y down
  Vec2 delta{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Sources call these between frames.
  void SetButton(InputSource source, std::string_view name, bool held);
  void SetAxis(InputSource source, std::string_view name, float value);
  void ClearSource(InputSource source);
  // A finger (or the mouse, finger -1) going down, moving and lifting.
  void PointerDown(int fingerId, Vec2 position);
  void PointerMove(int fingerId, Vec2 position);
  void PointerUp(int fingerId, Vec2 position);
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  // A key, mouse button or pad control went down (the device bridges call
  // this once per press, key repeats left out).
  void NotePress(const InputControl& control);
  // The window lost the player: focus went elsewhere, or it was minimised.
  void NoteFocusLost() { focusLostPending_ = true; }

  // While capturing (a page waiting for the player to press the control to
  // bind), the device bridges report presses but feed no names: Escape does
  // not also go back, an arrow does not also move the focus. A control still
  // held when the capture ends stays silent until it is let go.
  void SetCapturing(bool capturing) { capturing_ = capturing; }
  bool capturing() const { return capturing_; }

  // The bindings the device bridges apply. Changing them lets go of what the
  // old table held in the keyboard and gamepad sources.
  void SetBindings(InputBindings bindings);
  const InputBindings& bindings() const { return bindings_; }
  // Counts SetBindings calls, so a bridge can tell the table changed.
  int bindingsVersion() const { return bindingsVersion_; }

  // Frame phase 1: latch what the sources wrote into this frame's state.
  void BeginFrame();

  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;

  // Primary pointer: the first finger down, or the mouse.
  bool GetMouseButton(int button = 0) const;
  bool GetMouseButtonDown(int button = 0) const;
  bool GetMouseButtonUp(int button = 0) const;
  Vec2 mousePosition() const { return pointerPosition_; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Vec2 screenSize() const { return screenSize_; }

  // The physical controls that went down since the previous frame, in order.
  const std::vector<InputControl>& pressedControls() const { return pressed_; }
  // How many frames BeginFrame has latched: what one frame's pressedControls
  // hold is told apart from the next's by it, whichever phase reads them.
  long latchedFrames() const { return latchedFrames_; }
  // The window lost focus or was minimised since the previous frame.
  bool focusLost() const { return focusLost_; }
  // What produced the latest press or touch (None before the first).
  InputKind lastUsed() const { return lastUsed_; }

 private:
  struct ButtonState {
    bool held[static_cast<int>(InputSource::Count)] = {};
    bool latched[static_cast<int>(InputSource::Count)] = {};  // went down since the last frame
    bool now = false;
    bool before = false;
    bool down = false, up = false;  // this frame's edges
  };
  struct AxisState {
    float value[static_cast<int>(InputSource::Count)] = {};
    float now = 0.0f;
  };
  struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    int fingerId;
    Vec2 position;
  };

  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::map<std::string, AxisState, std::less<>> axes_;
  std::vector<PointerEvent> pendingPointer_;
  std::vector<Touch> touches_;       // this frame's touches, ended ones last seen
  std::map<int, Vec2> downFingers_;  // fingers currently down
  Vec2 pointerPosition_{0.0f};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  Vec2 screenSize_{1280.0f, 720.0f};
  InputBindings bindings_ = InputBindings::WithUiDefaults();
  int bindingsVersion_ = 0;
  std::vector<InputControl> pendingPressed_, pressed_;
  bool focusLostPending_ = false, focusLost_ = false;
  InputKind lastUsed_ = InputKind::None;
  long latchedFrames_ = 0;
  bool capturing_ = false;
};

}  // namespace rb
