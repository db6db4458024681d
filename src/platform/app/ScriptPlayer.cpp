/*
 * Carries the due lines of a script into the engine's input and finds the widget a click names.
 * Each Play call first lifts the tap fingers of the call before, then works on from next_ until a
 * line lies in the future, a quit line comes or a click finds no target. It relies on the lines
 * being sorted by time. FindClickTarget searches the scene anew for each click, and its reason
 * text ends up in the error output.
 */
#include "platform/app/ScriptPlayer.h"

#include <algorithm>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Selectable.h"

namespace rb {

namespace {

// Times are sums of whole frames; a hair of slack keeps "at 0.5" on the 30th
// frame of a 1/60 s run however the sum rounds.
constexpr double kTimeSlack = 1e-6;

// Matches whole path parts: "Fire" fits "Left/Fire" but not "Left/Misfire", because a '/' must
// stand before the match. The size test comes first so that the subtractions cannot wrap.
bool PathMatches(const std::string& path, std::string_view name) {
  if (path == name) return true;
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

std::string PathList(const std::vector<Selectable*>& widgets) {
  std::string list;
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (i > 0) list += ", ";
    // Names four widgets at most; with five or more the list ends in ", ...".
    if (i == 4) return list + "...";
    list += widgets[i]->gameObject().path();
  }
  return list;
}

// The end of path with one more part than name has: "Canvas/Left/Fire" and
// "Fire" give "Left/Fire".
std::string LongerSuffix(const std::string& path, std::string_view name) {
  // For "Canvas/Left/Fire" and "Fire" parts is 1, so the loop looks back twice: cut goes from 16
  // to 11 to 6, and the text from 7 is "Left/Fire". A path with no more parts than that runs out
  // of slashes and is returned whole.
  size_t parts = static_cast<size_t>(std::count(name.begin(), name.end(), '/')) + 1;
  size_t cut = path.size();
  for (size_t i = 0; i <= parts && cut != std::string::npos; ++i)
    cut = cut == 0 ? std::string::npos : path.rfind('/', cut - 1);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

Selectable* FindClickTarget(const Scene& scene, std::string_view name, std::string& reason) {
  std::vector<Selectable*> ready, locked, inactive;
  for (const auto& go : scene.objects()) {
    if (go->destroyed()) continue;
    std::string path;
    for (Selectable* s : go->GetComponents<Selectable>()) {
      if (path.empty()) path = go->path();
      // All selectables of one object share its path, so one mismatch rules out the rest.
      if (!PathMatches(path, name)) break;
      if (!s->isActiveAndEnabled())
        inactive.push_back(s);
      else
        (s->IsInteractable() ? ready : locked).push_back(s);
    }
  }
  std::string quoted = "\"" + std::string(name) + "\"";
  // One ready widget wins even when locked or inactive ones match as well; those lists serve the
  // messages below. reason is left untouched on success.
  if (ready.size() == 1) return ready.front();
  if (ready.size() > 1) {
    reason = std::to_string(ready.size()) + " active buttons or toggles match " + quoted + " (" + PathList(ready) +
             "); name more of the path, such as " + LongerSuffix(ready.front()->gameObject().path(), name);
  } else if (!locked.empty()) {
    reason = "the button or toggle " + PathList(locked) + (locked.size() == 1 ? " is" : " are") + " not interactable";
  } else if (!inactive.empty()) {
    reason = "no active button or toggle matches " + quoted + " (inactive: " + PathList(inactive) + ")";
  } else {
    reason = "no button or toggle matches " + quoted + " in scene \"" + scene.name() + "\"";
  }
  return nullptr;
}

// Lifting comes before the new lines, so a tap due now can use finger 0 again. After an exit code
// is returned, later lines stay undone, even those of the same time.
std::optional<int> ScriptPlayer::Play(Engine& engine, double runTime, std::ostream& err) {
  Input& input = engine.input();
  // A tap lasts one frame: the finger that went down before the last frame lifts now.
  for (const Finger& f : fingersDown_) input.PointerUp(f.id, f.point);
  fingersDown_.clear();

  const auto& lines = script_->lines;
  while (next_ < lines.size() && lines[next_].at <= runTime + kTimeSlack) {
    // next_ moves on before the line is carried out, so no line runs twice.
    const ScriptLine& line = lines[next_++];
    switch (line.action) {
      case ScriptLine::Action::Press: input.SetButton(InputSource::Script, line.name, true); break;
      case ScriptLine::Action::Release: input.SetButton(InputSource::Script, line.name, false); break;
      case ScriptLine::Action::Axis: input.SetAxis(InputSource::Script, line.name, line.value); break;
      case ScriptLine::Action::Tap: {
        // Takes the lowest free id: two taps due in the same call get fingers 0 and 1 and are down
        // together.
        int finger = 0;
        auto taken = [&](int id) {
          return std::any_of(fingersDown_.begin(), fingersDown_.end(), [id](const Finger& f) { return f.id == id; });
        };
        while (taken(finger)) ++finger;
        input.PointerDown(finger, line.point);
        fingersDown_.push_back({finger, line.point});
        break;
      }
      case ScriptLine::Action::Click: {
        Scene* scene = engine.activeScene();
        // This reason stands when there is no scene; otherwise FindClickTarget replaces it on
        // failure.
        std::string reason = "no scene is loaded";
        Selectable* target = scene ? FindClickTarget(*scene, line.name, reason) : nullptr;
        if (!target) {
          err << "rotorbus: " << script_->Where(line) << ": " << reason << "\n";
          return 1;
        }
        target->Click();
        break;
      }
      case ScriptLine::Action::Status:
        if (printStatus) printStatus();
        break;
      case ScriptLine::Action::Quit: return 0;
    }
  }
  return std::nullopt;
}

}  // namespace rb
