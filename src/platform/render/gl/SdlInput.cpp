/*
 * Turns SDL events into held state, then once a frame turns that state into named buttons and
 * axes. Handle fills the key, mouse and pad press records and passes pointers straight on to
 * input_, while stick and trigger levels are read from SDL when needed. The calls go BeginEvents,
 * Handle for each event, EndEvents: the first empties the per-frame records, and the last reads
 * them along with what is still held. EndEvents reports stick presses, then lets Capture hold back
 * the bindings, and only then writes levels.
 */
#include "platform/render/gl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace rb::gl {

namespace {

// Gives -1 to 1 with the dead zone cut out. The clamp is needed because -32768 / 32767 falls just
// below -1. With a dead zone of 0.2, a scaled 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and a full push
// still reaches 1.
float Stick(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  v = Clamp(v, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  // Rescale so the stick starts from 0 just outside the dead zone.
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

float Trigger(Sint16 raw) { return Clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f); }

// How far one controller has a stick half or a trigger down (0 to 1).
float StickHalf(SDL_GameController* pad, PadStickHalf half) {
  // The arithmetic relies on the enum's order: four left-stick halves, then four right-stick ones.
  // The right stick's down half gives within 1, so it reads RIGHTY and keeps the positive side;
  // with the stick pushed up it reads 0.
  int h = static_cast<int>(half);
  bool right = h >= static_cast<int>(PadStickHalf::RightUp);
  int within = h % 4;  // up, down, left, right
  bool vertical = within < 2;
  SDL_GameControllerAxis axis = vertical ? (right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY)
                                         : (right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX);
  float v = Stick(SDL_GameControllerGetAxis(pad, axis));
  // SDL's stick y grows downwards.
  bool positive = within == 1 || within == 3;
  return std::max(0.0f, positive ? v : -v);
}

constexpr int kSdlPadButtons = static_cast<int>(PadButton::DpadRight) + 1;  // A .. D-pad right share SDL's order
constexpr int kTriggerSlot = static_cast<int>(PadStickHalf::Count);

}  // namespace

SdlInput::~SdlInput() {
  for (auto& [_, pad] : controllers_) SDL_GameControllerClose(pad);
}

void SdlInput::SetWindowScale(Vec2 windowSize, Vec2 pixelSize) {
  // A zero window size would divide by zero, so that axis keeps scale 1. A window 800 wide with
  // 1600 pixels gives 2, and ToPixels then maps x 100 to 200.
  scale_ = Vec2(windowSize.x > 0 ? pixelSize.x / windowSize.x : 1.0f,
                windowSize.y > 0 ? pixelSize.y / windowSize.y : 1.0f);
}

Vec2 SdlInput::ToPixels(float x, float y) const { return Vec2(x * scale_.x, y * scale_.y); }

int SdlInput::FingerId(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  // Only a press creates an id. Motion of a finger that was already down when ReleaseAll emptied
  // the map gets -2, which Handle drops.
  if (!create) return -2;
  // The smallest id not in use, so ids stay small as fingers come and go.
  int next = 0;
  // Tries 0, 1, 2 ... against the ids in use. The break leaves before ++next runs, so with 0 and 2
  // taken the result is 1.
  for (bool taken = true; taken; ++next) {
    taken = false;
    for (auto& [_, used] : fingers_)
      if (used == next) taken = true;
    if (!taken) break;
  }
  fingers_[id] = next;
  return next;
}

void SdlInput::BeginEvents() {
  mouseMotion_ = Vec2(0.0f);
  keysThisFrame_.clear();
  mouseThisFrame_ = 0;
  padThisFrame_.clear();
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        int usage = static_cast<int>(e.key.keysym.scancode);
        keys_.insert(usage);
        keysThisFrame_.insert(usage);
        input_->NotePress(InputControl::Key(usage));
      }
      return true;
    case SDL_KEYUP: keys_.erase(static_cast<int>(e.key.keysym.scancode)); return true;
    case SDL_MOUSEBUTTONDOWN:
      // Without this, one touch would press twice: as its finger and as pointer -1.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button == SDL_BUTTON_LEFT)
        input_->PointerDown(-1, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseButtons_ |= SDL_BUTTON(e.button.button);
      mouseThisFrame_ |= SDL_BUTTON(e.button.button);
      if (e.button.button <= SDL_BUTTON_X2) input_->NotePress({InputDevice::Mouse, e.button.button});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button == SDL_BUTTON_LEFT)
        input_->PointerUp(-1, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseButtons_ &= ~SDL_BUTTON(e.button.button);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input_->PointerMove(-1, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      if (mouseButtons_ != 0)
        mouseMotion_ += ToPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 of the window.
      Vec2 pos = input_->screenSize() * Vec2(e.tfinger.x, e.tfinger.y);
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN)
        input_->PointerDown(id, pos);
      else if (e.type == SDL_FINGERMOTION)
        input_->PointerMove(id, pos);
      else {
        input_->PointerUp(id, pos);
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    default: return HandleController(e);
  }
}

bool SdlInput::HandleController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // A pad plugged in while the game runs works at once.
      if (SDL_IsGameController(e.cdevice.which)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          // For an added pad, cdevice.which is a device index, but the removed event carries the
          // instance id, so the map is keyed by that.
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          // Opening a pad that is already open returns the same one with its reference count
          // raised, so the extra open is undone here.
          if (controllers_.count(id))
            SDL_GameControllerClose(pad);
          else
            controllers_[id] = pad;
        }
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      // EndEvents skips the gamepad source when no pad is left, so its last levels would otherwise
      // stay in force.
      if (controllers_.empty()) input_->ClearSource(InputSource::Gamepad);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button < kSdlPadButtons) {
        padThisFrame_.insert(e.cbutton.button);
        input_->NotePress(InputControl::Pad(static_cast<PadButton>(e.cbutton.button)));
      }
      return true;
    case SDL_CONTROLLERBUTTONUP:
    // Nothing to store: RawPadLevel asks SDL for the current button and axis state.
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
  }
}

float SdlInput::KeyboardLevel(const InputControl& c) const { return Suppressed(c) ? 0.0f : RawKeyboardLevel(c); }
float SdlInput::PadLevel(const InputControl& c) const { return Suppressed(c) ? 0.0f : RawPadLevel(c); }

bool SdlInput::Suppressed(const InputControl& c) const {
  return std::find(suppressed_.begin(), suppressed_.end(), c) != suppressed_.end();
}

float SdlInput::RawKeyboardLevel(const InputControl& c) const {
  if (c.device == InputDevice::Key) return keys_.count(c.code) || keysThisFrame_.count(c.code) ? 1.0f : 0.0f;
  if (c.device == InputDevice::Mouse) return ((mouseButtons_ | mouseThisFrame_) & SDL_BUTTON(c.code)) ? 1.0f : 0.0f;
  return 0.0f;
}

// Takes the highest level among the open pads, so each of them can drive a binding. Buttons
// pressed since BeginEvents return 1 first, because SDL may already report them as up.
float SdlInput::RawPadLevel(const InputControl& c) const {
  float level = 0.0f;
  if (c.device == InputDevice::Pad && c.code < kSdlPadButtons && padThisFrame_.count(c.code)) return 1.0f;
  for (auto& [_, pad] : controllers_) {
    if (c.device == InputDevice::PadStick) {
      level = std::max(level, StickHalf(pad, static_cast<PadStickHalf>(c.code)));
    } else if (c.code == static_cast<int>(PadButton::LeftTrigger)) {
      level = std::max(level, Trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
    } else if (c.code == static_cast<int>(PadButton::RightTrigger)) {
      level = std::max(level, Trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    } else if (c.code < kSdlPadButtons &&
               SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(c.code))) {
      level = 1.0f;
    }
  }
  return level;
}

// Sticks and triggers have no press events: a half or a trigger that passes
// half way is one.
void SdlInput::NotePadMotion() {
  // Reports only the crossing: 0.4 then 0.6 is a press, 0.6 then 0.7 is not. The level is stored
  // on each call, so dropping below 0.5 arms the control again.
  auto note = [&](int slot, const InputControl& c) {
    float now = RawPadLevel(c);
    if (now >= 0.5f && padLevels_[slot] < 0.5f) input_->NotePress(c);
    padLevels_[slot] = now;
  };
  for (int h = 0; h < static_cast<int>(PadStickHalf::Count); ++h)
    note(h, InputControl::Stick(static_cast<PadStickHalf>(h)));
  note(kTriggerSlot, InputControl::Pad(PadButton::LeftTrigger));
  note(kTriggerSlot + 1, InputControl::Pad(PadButton::RightTrigger));
}

// Returns true while a capture runs. When one ends, every control held then
// is kept quiet until it is let go, so the key just bound does not act too.
bool SdlInput::Capture() {
  bool capturing = input_->capturing();
  // Clearing on each capturing frame drops names set before the capture began; EndEvents then
  // returns without writing new ones.
  if (capturing) {
    input_->ClearSource(InputSource::Device);
    input_->ClearSource(InputSource::Gamepad);
  } else if (wasCapturing_) {
    // The capture ended since the last frame. Sticks and triggers count as held from 0.5, the same
    // limit as for a press.
    for (int key : keys_) suppressed_.push_back(InputControl::Key(key));
    for (int b = 1; b <= static_cast<int>(MouseButton::Forward); ++b)
      if (mouseButtons_ & SDL_BUTTON(b)) suppressed_.push_back({InputDevice::Mouse, b});
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
      if (RawPadLevel(InputControl::Pad(static_cast<PadButton>(b))) >= 0.5f)
        suppressed_.push_back(InputControl::Pad(static_cast<PadButton>(b)));
    for (int h = 0; h < static_cast<int>(PadStickHalf::Count); ++h)
      if (RawPadLevel(InputControl::Stick(static_cast<PadStickHalf>(h))) >= 0.5f)
        suppressed_.push_back(InputControl::Stick(static_cast<PadStickHalf>(h)));
  }
  wasCapturing_ = capturing;
  // Runs each frame, so a control is usable again once it reads under 0.5. The raw levels are
  // needed: KeyboardLevel and PadLevel give 0 for a suppressed control, which would end its
  // suppression at once.
  std::erase_if(suppressed_, [this](const InputControl& c) {
    return (c.onGamepad() ? RawPadLevel(c) : RawKeyboardLevel(c)) < 0.5f;
  });
  return capturing;
}

void SdlInput::EndEvents() {
  // Goes before Capture's early return, so a stick push is reported and padLevels_ stays current
  // while a control is being picked.
  if (!controllers_.empty()) NotePadMotion();
  if (Capture()) return;
  const InputBindings& table = input_->bindings();
  WriteBindings(table, *input_, InputSource::Device, false, [this](const InputControl& c) { return KeyboardLevel(c); });
  // Screen y grows downwards; the drag's y axis grows upwards.
  Vec2 look = mouseOnUi_ && mouseOnUi_() ? Vec2(0.0f) : mouseMotion_;
  if (!table.mouseDragX.empty())
    input_->SetAxis(InputSource::Device, table.mouseDragX, look.x * table.mouseDragPerPixel);
  if (!table.mouseDragY.empty())
    input_->SetAxis(InputSource::Device, table.mouseDragY, -look.y * table.mouseDragPerPixel);

  if (controllers_.empty()) return;
  WriteBindings(table, *input_, InputSource::Gamepad, true, [this](const InputControl& c) { return PadLevel(c); });
}

void SdlInput::ReleaseAll() {
  // A mouse button held when the window lost focus never sends its release.
  if (mouseButtons_ & SDL_BUTTON(SDL_BUTTON_LEFT)) input_->PointerUp(-1, input_->mousePosition());
  // The release needs a position: the touch's last known one, or the mouse's when input_ does not
  // list that finger.
  for (auto& [_, id] : fingers_) {
    Vec2 at = input_->mousePosition();
    for (const Touch& t : input_->touches())
      if (t.fingerId == id) at = t.position;
    input_->PointerUp(id, at);
  }
  fingers_.clear();
  keys_.clear();
  keysThisFrame_.clear();
  mouseButtons_ = mouseThisFrame_ = 0;
  padThisFrame_.clear();
  mouseMotion_ = Vec2(0.0f);
  input_->ClearSource(InputSource::Device);
  input_->ClearSource(InputSource::Gamepad);
}

}  // namespace rb::gl
