#pragma once
// Plays a Script into the running engine: buttons and axes through the
// script's own input layer, taps as a finger on the screen, clicks straight
// on the widget. Lines are carried out between frames, at unscaled run time.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Script.h"

namespace rb {

class Engine;
class Scene;
class Selectable;

// The widget a click names: among the buttons and toggles of the scene whose
// object is named `name` or whose path ends with it ("LevelStartScreen/Okay"),
// the one that is active and interactable. When there is none or several,
// null and the reason in `reason`.
Selectable* FindClickTarget(const Scene& scene, std::string_view name, std::string& reason);

class ScriptPlayer {
 public:
  explicit ScriptPlayer(const Script& script) : script_(&script) {}

  // Carries out every line due at runTime (unscaled seconds since the run
  // started), to be called just before each frame. Returns the exit code when
  // the run must end: 0 at a quit line, 1 when a click cannot be carried out
  // (the line and the reason go to err).
  std::optional<int> Play(Engine& engine, double runTime, std::ostream& err);

  // Carries out "status" lines; empty: they do nothing.
  std::function<void()> printStatus;

  // Every line has been carried out.
  bool done() const { return next_ >= script_->lines.size(); }

 private:
  const Script* script_;
  size_t next_ = 0;
  struct Finger {
    int id;
    Vec2 point;
  };
  std::vector<Finger> fingersDown_;  // tap fingers to lift on the next frame
};

}  // namespace rb
