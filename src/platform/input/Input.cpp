/*
 * Collects raw input between frames and turns it into one stable state per frame. Sources write
 * button and axis values into their own slots, while pointer events and presses queue up in order.
 * BeginFrame merges the slots, replays the queues and works out the edges, and the getters read
 * only that result. Anything written after BeginFrame therefore shows up in the next frame.
 */
#include "platform/input/Input.h"

#include <cmath>

namespace rb {

void Input::SetButton(InputSource source, std::string_view name, bool held) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
  int s = static_cast<int>(source);
  // Latches only on the change from released to held, so repeating held = true does not count as a
  // new press.
  if (held && !it->second.held[s]) it->second.latched[s] = true;
  it->second.held[s] = held;
}

void Input::SetAxis(InputSource source, std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
  it->second.value[static_cast<int>(source)] = value;
}

// Latches are left alone, so a press made just before the clear still shows for one frame.
void Input::ClearSource(InputSource source) {
  int s = static_cast<int>(source);
  for (auto& [_, b] : buttons_) b.held[s] = false;
  for (auto& [_, a] : axes_) a.value[s] = 0.0f;
}

void Input::NotePress(const InputControl& control) { pendingPressed_.push_back(control); }

void Input::SetBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  ++bindingsVersion_;
  // A name held through the old table might have no control left to release it under the new one.
  ClearSource(InputSource::Device);
  ClearSource(InputSource::Gamepad);
}

void Input::PointerDown(int fingerId, Vec2 position) {
  pendingPointer_.push_back({PointerEvent::Kind::Down, fingerId, position});
}
void Input::PointerMove(int fingerId, Vec2 position) {
  pendingPointer_.push_back({PointerEvent::Kind::Move, fingerId, position});
}
void Input::PointerUp(int fingerId, Vec2 position) {
  pendingPointer_.push_back({PointerEvent::Kind::Up, fingerId, position});
}

void Input::BeginFrame() {
  for (auto& [_, b] : buttons_) {
    // Must be saved before the merge overwrites now, since both edges compare against it.
    b.before = b.now;
    b.now = false;
    bool pressed = false;
    for (int s = 0; s < static_cast<int>(InputSource::Count); ++s) {
      b.now = b.now || b.held[s] || b.latched[s];
      pressed = pressed || b.latched[s];
      b.latched[s] = false;
    }
    // A press in every frame is a new press each time, even when the release
    // in between fell between two frames.
    b.down = b.now && (!b.before || pressed);
    // A button let go and pressed again between two frames reports up and down in the same frame,
    // while GetButton stays true.
    b.up = b.before && (!b.now || pressed);
  }
  for (auto& [_, a] : axes_) {
    a.now = 0.0f;
    // The strict comparison lets the earlier source win a tie: Device at -1 and Gamepad at 1 give
    // -1.
    for (float v : a.value)
      if (std::abs(v) > std::abs(a.now)) a.now = v;
  }

  // Touches: fingers that ended last frame are gone; the rest are stationary
  // unless an event this frame says otherwise.
  std::vector<Touch> next;
  // Starts from the fingers still down, not from last frame's touches, so ended ones drop out.
  for (auto& [id, pos] : downFingers_) next.push_back({id, pos, Vec2(0.0f), TouchPhase::Stationary});
  auto find = [&](int id) -> Touch* {
    for (auto& t : next)
      if (t.fingerId == id) return &t;
    return nullptr;
  };
  bool wasHeld = pointerHeld_;
  pointerDown_ = pointerUp_ = false;
  for (const PointerEvent& e : pendingPointer_) {
    // Looked up again for each event, because push_back may move the vector's elements and leave
    // an older pointer dangling.
    Touch* t = find(e.fingerId);
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        if (!t) {
          next.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
        } else {
          // The finger lifted and came down again within the frame. Its entry is reused, so an id
          // appears only once in the list.
          t->phase = TouchPhase::Began;
          t->position = e.position;
        }
        downFingers_[e.fingerId] = e.position;
        pointerDown_ = true;
        pointerPosition_ = e.position;
        break;
      case PointerEvent::Kind::Move:
        // A move with no finger down, such as a hovering mouse, makes no touch and only updates
        // the pointer position.
        if (t) {
          // Adds up over the frame: moves from 10 to 14 to 20 give a delta of 10.
          t->delta += e.position - t->position;
          t->position = e.position;
          // Began is kept when a finger lands and moves in one frame, so the start of the touch is
          // not hidden.
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          downFingers_[e.fingerId] = e.position;
        }
        pointerPosition_ = e.position;
        break;
      case PointerEvent::Kind::Up:
        if (t) {
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        // The finger leaves the map now, but its touch stays in this frame's list as Ended.
        downFingers_.erase(e.fingerId);
        pointerUp_ = true;
        pointerPosition_ = e.position;
        break;
    }
  }
  pendingPointer_.clear();
  touches_ = std::move(next);
  ++latchedFrames_;
  // After the swap, pressed_ holds the new presses and the other vector holds last frame's, which
  // the clear discards.
  pressed_.swap(pendingPressed_);
  pendingPressed_.clear();
  focusLost_ = focusLostPending_;
  focusLostPending_ = false;
  if (!pressed_.empty()) lastUsed_ = pressed_.back().onGamepad() ? InputKind::Gamepad : InputKind::Keyboard;
  // Checked after the presses, so a mouse click that was also noted as a press counts as Pointer.
  if (pointerDown_) lastUsed_ = InputKind::Pointer;
  pointerHeld_ = !downFingers_.empty();
  if (pointerDown_ && wasHeld && !pointerHeld_) pointerUp_ = true;
}

// Looking up an unknown name reads as not held and adds no entry.
bool Input::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.now;
}
bool Input::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}
bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}
float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.now;
}

// A tap that starts and ends within one frame leaves no finger down, so pointerDown_ makes it read
// as held for that frame. Buttons other than 0 read false.
bool Input::GetMouseButton(int button) const { return button == 0 && (pointerHeld_ || pointerDown_); }
bool Input::GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }

}  // namespace rb
