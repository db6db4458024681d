#pragma once
// The front end as the game runs it, for the menu tests: a real engine with the
// UI layer, the game's build list (the three front-end screens by their
// builders), an empty in-memory preference store and analytics log, and the
// null audio device with an empty play record. Fingers go through the real
// input, event system and widget layout.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayer.h"

namespace rb {
class Button;
class Selectable;
}  // namespace rb

namespace rb::test {

struct FreshState {
  FreshState();
};

class MenuWorld {
 public:
  using Builders = std::map<std::string, std::function<void(Scene&)>>;
  // replace: builders used instead of the game's own for these scene names.
  explicit MenuWorld(const Builders& replace = {});

  // Builds and activates a scene of the build list now.
  void Open(std::string_view sceneName);
  Scene& scene() const { return *engine.activeScene(); }
  std::string sceneName() const;

  // An object of the active scene by name or by the end of its path
  // ("ControlsPanel/SelectController2"), active or not; fails the test if
  // there is none.
  GameObject& Find(std::string_view nameOrPathEnd) const;
  template <class T>
  T& Get(std::string_view nameOrPathEnd) const {
    T* t = Find(nameOrPathEnd).GetComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + std::string(nameOrPathEnd));
    return *t;
  }

  // A finger tap in the middle of the object's rectangle on screen: down in one
  // frame, up in the next.
  void Tap(std::string_view nameOrPathEnd);
  // The back key pressed in one frame and let go in the next.
  void PressBack();
  // The widget's click as a script gives it.
  void Click(std::string_view nameOrPathEnd);
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // Runs frames until the named scene is the active one; false if it never
  // becomes so: no load under way after maxFrames frames, or a load that hangs.
  bool RunUntilScene(std::string_view sceneName, int maxFrames = 600);

  FreshState fresh;
  Engine engine;
  UiLayer ui{engine};
};

// "<status> <name>" of every progression event sent so far.
std::vector<std::string> Events();
int ClickPlays();

}  // namespace rb::test
