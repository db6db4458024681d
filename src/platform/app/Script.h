#pragma once
// A script of timed input lines for `rotorbus --script FILE`:
//   at T press NAME        hold the virtual button NAME
//   at T release NAME      let it go
//   at T axis NAME VALUE   set the axis NAME (stays until set again)
//   at T click NAME        click the active button or toggle named NAME, or
//                          whose hierarchy path ends with NAME ("A/B")
//   at T tap X Y           a finger down at screen pixel (X, Y), up next frame
//   at T status            print the run's status line now (see the end of a run)
//   at T quit              end the run
// T counts unscaled seconds since the run started, so a script keeps going
// while the game is paused. A word starting with '#' begins a comment that
// runs to the end of the line; blank lines are skipped. A bad line stops the program before the run, naming file and
// line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

struct InputBindings;

struct ScriptLine {
  enum class Action { Press, Release, Axis, Click, Tap, Status, Quit };
  double at = 0.0;
  Action action = Action::Quit;
  std::string name;    // button, axis or widget name
  float value = 0.0f;  // axis value
  Vec2 point{0.0f};    // tap position in screen pixels
  int lineNumber = 0;  // 1-based, in the file
  std::string text;    // the line as written, for messages
};

struct Script {
  std::string file;               // where it came from ("" for none)
  std::vector<ScriptLine> lines;  // by time; lines of equal time keep file order

  bool empty() const { return lines.empty(); }
  // Time of the last line, 0 for an empty script.
  double lastTime() const { return lines.empty() ? 0.0 : lines.back().at; }
  // "file:line: `text`" for messages about a line.
  std::string Where(const ScriptLine& line) const;
};

// A line may be this long, a file this big.
inline constexpr size_t kMaxScriptLineBytes = 1000;
inline constexpr size_t kMaxScriptBytes = 16u << 20;

// Parses script text. Throws AppError (exit code 2) with "<file>:<line>: <reason>"
// for the first bad line, also one that is too long, holds a control
// character or is not UTF-8.
Script ParseScript(std::string_view text, const std::string& fileName);
// Reads and parses a script file. An unreadable file is an AppError (exit
// code 2) naming it.
Script LoadScript(const std::string& path);
// Throws AppError (exit code 2) naming the first line that presses or
// releases a button, or moves an axis, the bindings table does not feed: a
// typo would otherwise do nothing in silence. A table with no buttons (or
// no axes) checks none, and neither does one with only the event system's
// own buttons (the game has handed no table).
void CheckScriptInputs(const Script& script, const InputBindings& bindings);

}  // namespace rb
