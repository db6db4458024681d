#include "platform/render/gl/SdlInput.h"

#include <cmath>

namespace rb::gl {

namespace {

bool Held(const std::set<SDL_Scancode>& keys, SDL_Scancode a, SDL_Scancode b) {
  return keys.count(a) != 0 || keys.count(b) != 0;
}

float Stick(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  v = Clamp(v, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  // Rescale so the stick starts from 0 just outside the dead zone.
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

}  // namespace

SdlInput::~SdlInput() {
  for (auto& [_, pad] : controllers_) SDL_GameControllerClose(pad);
}

void SdlInput::SetWindowScale(Vec2 windowSize, Vec2 pixelSize) {
  scale_ = Vec2(windowSize.x > 0 ? pixelSize.x / windowSize.x : 1.0f, windowSize.y > 0 ? pixelSize.y / windowSize.y : 1.0f);
}

Vec2 SdlInput::ToPixels(float x, float y) const { return Vec2(x * scale_.x, y * scale_.y); }

int SdlInput::FingerId(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!create) return -2;
  // The smallest id not in use, so ids stay small as fingers come and go.
  int next = 0;
  for (bool taken = true; taken; ++next) {
    taken = false;
    for (auto& [_, used] : fingers_)
      if (used == next) taken = true;
    if (!taken) break;
  }
  fingers_[id] = next;
  return next;
}

void SdlInput::BeginEvents() { mouseMotion_ = Vec2(0.0f); }

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) keys_.insert(e.key.keysym.scancode);
      SetKeyButtons();
      return true;
    case SDL_KEYUP:
      keys_.erase(e.key.keysym.scancode);
      SetKeyButtons();
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button == SDL_BUTTON_LEFT) input_->PointerDown(-1, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseButtons_ |= SDL_BUTTON(e.button.button);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button == SDL_BUTTON_LEFT) input_->PointerUp(-1, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseButtons_ &= ~SDL_BUTTON(e.button.button);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input_->PointerMove(-1, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      if (mouseButtons_ != 0) mouseMotion_ += ToPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 of the window.
      Vec2 pos = input_->screenSize() * Vec2(e.tfinger.x, e.tfinger.y);
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) input_->PointerDown(id, pos);
      else if (e.type == SDL_FINGERMOTION) input_->PointerMove(id, pos);
      else {
        input_->PointerUp(id, pos);
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(e.cdevice.which)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (controllers_.count(id)) SDL_GameControllerClose(pad);
          else controllers_[id] = pad;
        }
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      if (controllers_.empty()) input_->ClearSource(InputSource::Gamepad);
      return true;
    }
    default:
      return false;
  }
}

void SdlInput::SetKeyButtons() {
  input_->SetButton(InputSource::Device, "FireMachineGuns", keys_.count(SDL_SCANCODE_SPACE) != 0);
  input_->SetButton(InputSource::Device, "FireHandleGun", keys_.count(SDL_SCANCODE_LSHIFT) != 0);
  input_->SetButton(InputSource::Device, "FireMissile", keys_.count(SDL_SCANCODE_F) != 0);
  input_->SetButton(InputSource::Device, "Cancel", keys_.count(SDL_SCANCODE_ESCAPE) != 0);
  input_->SetButton(InputSource::Device, "Submit", Held(keys_, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER));
  input_->SetButton(InputSource::Device, "NavigateUp", keys_.count(SDL_SCANCODE_UP) != 0);
  input_->SetButton(InputSource::Device, "NavigateDown", keys_.count(SDL_SCANCODE_DOWN) != 0);
  input_->SetButton(InputSource::Device, "NavigateLeft", keys_.count(SDL_SCANCODE_LEFT) != 0);
  input_->SetButton(InputSource::Device, "NavigateRight", keys_.count(SDL_SCANCODE_RIGHT) != 0);
}

void SdlInput::EndEvents() {
  float h = (Held(keys_, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
            (Held(keys_, SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
  float v = (Held(keys_, SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f) -
            (Held(keys_, SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
  input_->SetAxis(InputSource::Device, "Horizontal", h);
  input_->SetAxis(InputSource::Device, "Vertical", v);
  // Climb and sink in flight: E / Page Up rise, Q / Page Down descend.
  float lift = (Held(keys_, SDL_SCANCODE_E, SDL_SCANCODE_PAGEUP) ? 1.0f : 0.0f) -
               (Held(keys_, SDL_SCANCODE_Q, SDL_SCANCODE_PAGEDOWN) ? 1.0f : 0.0f);
  input_->SetAxis(InputSource::Device, "Lift", lift);
  // Screen y grows downwards; "Mouse Y" grows upwards.
  Vec2 look = mouseOnUi_ && mouseOnUi_() ? Vec2(0.0f) : mouseMotion_;
  input_->SetAxis(InputSource::Device, "Mouse X", look.x * kMouseAxisPerPixel);
  input_->SetAxis(InputSource::Device, "Mouse Y", -look.y * kMouseAxisPerPixel);

  if (controllers_.empty()) return;
  float lx = 0, ly = 0, rx = 0, ry = 0;
  bool guns = false, handGun = false, missile = false, cancel = false, submit = false;
  bool up = false, down = false, left = false, right = false;
  auto strongest = [](float& into, float v) {
    if (std::abs(v) > std::abs(into)) into = v;
  };
  for (auto& [_, pad] : controllers_) {
    strongest(lx, Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    strongest(ly, -Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
    strongest(rx, Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)));
    strongest(ry, -Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)));
    auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    auto trigger = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a) > 16000; };
    guns |= button(SDL_CONTROLLER_BUTTON_A) || trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    handGun |= button(SDL_CONTROLLER_BUTTON_X) || trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    missile |= button(SDL_CONTROLLER_BUTTON_B) || button(SDL_CONTROLLER_BUTTON_Y) ||
               button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    cancel |= button(SDL_CONTROLLER_BUTTON_START) || button(SDL_CONTROLLER_BUTTON_BACK);
    submit |= button(SDL_CONTROLLER_BUTTON_A);
    up |= button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    down |= button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    left |= button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    right |= button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  }
  input_->SetAxis(InputSource::Gamepad, "Horizontal", lx);
  input_->SetAxis(InputSource::Gamepad, "Vertical", ly);
  // The D-pad climbs and sinks in flight (it also moves the menu focus).
  input_->SetAxis(InputSource::Gamepad, "Lift", (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f));
  input_->SetAxis(InputSource::Gamepad, "Mouse X", rx * kStickLookPerFrame);
  input_->SetAxis(InputSource::Gamepad, "Mouse Y", ry * kStickLookPerFrame);
  input_->SetButton(InputSource::Gamepad, "FireMachineGuns", guns);
  input_->SetButton(InputSource::Gamepad, "FireHandleGun", handGun);
  input_->SetButton(InputSource::Gamepad, "FireMissile", missile);
  input_->SetButton(InputSource::Gamepad, "Cancel", cancel);
  input_->SetButton(InputSource::Gamepad, "Submit", submit);
  input_->SetButton(InputSource::Gamepad, "NavigateUp", up);
  input_->SetButton(InputSource::Gamepad, "NavigateDown", down);
  input_->SetButton(InputSource::Gamepad, "NavigateLeft", left);
  input_->SetButton(InputSource::Gamepad, "NavigateRight", right);
}

void SdlInput::ReleaseAll() {
  // A mouse button held when the window lost focus never sends its release.
  if (mouseButtons_ & SDL_BUTTON(SDL_BUTTON_LEFT)) input_->PointerUp(-1, input_->mousePosition());
  for (auto& [_, id] : fingers_) {
    Vec2 at = input_->mousePosition();
    for (const Touch& t : input_->touches())
      if (t.fingerId == id) at = t.position;
    input_->PointerUp(id, at);
  }
  fingers_.clear();
  keys_.clear();
  mouseButtons_ = 0;
  mouseMotion_ = Vec2(0.0f);
  input_->ClearSource(InputSource::Device);
  input_->ClearSource(InputSource::Gamepad);
}

}  // namespace rb::gl
