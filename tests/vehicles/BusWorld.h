#pragma once
// A flat test ground with the player's bus on it, built by the game's own bus
// prefab on the real engine (real Bullet, headless audio and UI), the weapon
// services, a music player and an in-memory preference store.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayer.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb::test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct BusWorldOptions {
  int music = 1;        // stored "BGMPlayerActive"
  int currentBus = 1;   // stored "CurrentBus" (the shop's chosen variant)
  bool weapons = true;  // the weapon services (pool, finder, shaker)
  Vec3 start{0.0f, 0.3f, 0.0f};
};

class BusWorld {
 public:
  explicit BusWorld(BusWorldOptions options = {});

  // Any object by path from a root, active or not: "BusPlayer/Body/LeftWing".
  GameObject& Get(std::string_view path) const;
  bool Shown(std::string_view path) const { return Get(path).activeInHierarchy(); }
  template <class T>
  T& Component(std::string_view path) const {
    T* c = Get(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(path));
    return *c;
  }

  FlyingBusFunctions& bus() const { return *bus_; }
  GameObject& root() const { return bus_->gameObject(); }
  // Game time since the scene was built.
  float now() const;
  void Seconds(float s) { engine.Step(s, kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Runs frames until the game clock reaches t (seconds since `since`).
  void Until(float since, float t);
  void Hold(std::string_view button, bool held) { engine.input().SetButton(InputSource::Script, button, held); }
  void Axis(std::string_view axis, float value) { engine.input().SetAxis(InputSource::Script, axis, value); }
  // Clicks an on-screen button of the bus controls the way a script does.
  void Click(std::string_view button);
  // Where an object's rectangle sits on the 1280x720 test screen (its centre).
  Vec2 ScreenCentre(std::string_view path);
  // A finger on the screen: down, moved, up; each takes one frame.
  void FingerDown(int finger, Vec2 at);
  void FingerMove(int finger, Vec2 to);
  void FingerUp(int finger, Vec2 at);

  Engine engine;
  UiLayer ui{engine};

 private:
  Scene* scene_ = nullptr;
  FlyingBusFunctions* bus_ = nullptr;
};

}  // namespace rb::test
