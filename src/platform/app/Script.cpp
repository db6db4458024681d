/*
 * Turns script text into lines sorted by time and refuses the first bad one with an AppError of
 * exit code 2. LoadScript checks the file and hands its bytes to ParseScript, which takes each
 * line through the text check, the cutting of comments, the split into words and ParseLine, and
 * sorts at the end. The helpers return a problem as a string, empty when all is well, so that the
 * caller can put file and line number in front. CheckScriptInputs is a separate pass over a parsed
 * script, because it needs the bindings table.
 */
#include "platform/app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/AppError.h"
#include "platform/input/InputBindings.h"

namespace rb {

namespace {

// The views point into the characters behind line, so they last no longer than that text. Runs of
// blanks give no empty words, and a blank line gives an empty vector.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The number must take up the whole word: "1.5s" fails because end stops at the "s". from_chars
// also reads "inf" and "nan", which isfinite turns away. On false, value may already have been
// overwritten.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(static_cast<double>(value));
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What is wrong with the line, or "" when line was filled in.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptLine& line) {
  // Needs at least one word in w; ParseScript skips lines without words before it calls this.
  if (w[0] != "at") return "expected a line of the form \"at T ACTION ...\", got " + Quoted(w[0]);
  if (w.size() < 2) return "missing the time after \"at\"";
  if (!ParseNumber(w[1], line.at)) return "the time " + Quoted(w[1]) + " is not a number";
  if (line.at < 0) return "the time " + Quoted(w[1]) + " is before the start of the run";
  if (w.size() < 3) return "missing the action after the time (press, release, axis, click, tap, status or quit)";

  std::string_view action = w[2];
  // Words after "at T ACTION". The size check above keeps this unsigned subtraction from wrapping.
  size_t args = w.size() - 3;
  auto wantArgs = [&](size_t n, const char* form) -> std::string {
    if (args == n) return "";
    if (args < n) return std::string("too few words: expected \"") + form + "\"";
    // With more than n arguments, w[3 + n] exists and is the first word too many.
    return "unexpected " + Quoted(w[3 + n]) + " after \"" + form + "\"";
  };

  if (action == "press" || action == "release" || action == "click") {
    line.action = action == "press"     ? ScriptLine::Action::Press
                  : action == "release" ? ScriptLine::Action::Release
                                        : ScriptLine::Action::Click;
    const char* form = action == "press"     ? "at T press NAME"
                       : action == "release" ? "at T release NAME"
                                             : "at T click NAME";
    if (auto e = wantArgs(1, form); !e.empty()) return e;
    line.name = std::string(w[3]);
    // Refuses "/Fire", "Fire/" and "Left//Fire". A word is never empty, so front and back have a
    // character to read.
    if (line.action == ScriptLine::Action::Click &&
        (line.name.front() == '/' || line.name.back() == '/' || line.name.find("//") != std::string::npos))
      return "the widget path " + Quoted(line.name) + " has an empty part";
    return "";
  }
  if (action == "axis") {
    line.action = ScriptLine::Action::Axis;
    // Too few words is the one count error here, since extra words become part of the name.
    if (args < 2) return wantArgs(2, "at T axis NAME VALUE");
    // An axis name may have spaces ("Mouse X"): every word up to the value.
    line.name = std::string(w[3]);
    // In "at 1 axis Mouse X 0.5" the name starts as "Mouse", index 4 adds "X" and index 5 is left
    // as the value. The words are joined by one space, however many blanks the file has between
    // them.
    for (size_t i = 4; i + 1 < w.size(); ++i) line.name += " " + std::string(w[i]);
    if (!ParseNumber(w.back(), line.value)) return "the axis value " + Quoted(w.back()) + " is not a number";
    return "";
  }
  if (action == "tap") {
    line.action = ScriptLine::Action::Tap;
    if (auto e = wantArgs(2, "at T tap X Y"); !e.empty()) return e;
    if (!ParseNumber(w[3], line.point.x)) return "the tap position " + Quoted(w[3]) + " is not a number";
    if (!ParseNumber(w[4], line.point.y)) return "the tap position " + Quoted(w[4]) + " is not a number";
    if (line.point.x < 0 || line.point.y < 0) return "the tap position is off the screen (pixels count from 0)";
    return "";
  }
  if (action == "quit") {
    line.action = ScriptLine::Action::Quit;
    return wantArgs(0, "at T quit");
  }
  if (action == "status") {
    line.action = ScriptLine::Action::Status;
    return wantArgs(0, "at T status");
  }
  return "unknown action " + Quoted(action) + " (expected press, release, axis, click, tap, status or quit)";
}

// Bytes a UTF-8 sequence starting with lead takes, or 0 for a byte no
// sequence starts with.
int SequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 would start overlong forms, and 0xF5
  // upward lies past the last code point, so all of these fall through to 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// What makes a line unfit to be read as text, or "": too long, a control
// character, or bytes that are not UTF-8 (a file saved as Latin-1).
std::string TextProblem(std::string_view raw) {
  if (raw.size() > kMaxScriptLineBytes)
    return "the line is " + std::to_string(raw.size()) + " bytes long; the most is " +
           std::to_string(kMaxScriptLineBytes);
  for (size_t i = 0; i < raw.size();) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    // Tab is the one control character let through. Columns in these messages count bytes from 1,
    // not characters.
    if ((c < 32 && c != '	') || c == 127)
      return "a control character (code " + std::to_string(c) + ") at column " + std::to_string(i + 1);
    int length = SequenceLength(c);
    // The length is checked before any following byte is read, so a sequence cut off by the end of
    // the line is refused without reading past it.
    bool whole = length > 0 && i + static_cast<size_t>(length) <= raw.size();
    for (int k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    // No overlong forms or surrogates: E0 and F0 need a high second byte, ED and F4 a low one.
    if (whole && length > 2) {
      unsigned char second = static_cast<unsigned char>(raw[i + 1]);
      // For example ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000,
      // just past the last code point.
      whole = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second > 0x9F) && !(c == 0xF0 && second < 0x90) &&
              !(c == 0xF4 && second > 0x8F);
    }
    if (!whole) return "not UTF-8 text (byte " + std::to_string(c) + " at column " + std::to_string(i + 1) + ")";
    // length is at least 1 here, since 0 has already been refused as not whole, so the loop moves
    // on each time.
    i += static_cast<size_t>(length);
  }
  return "";
}

// The names a script line may press or move: what the bindings table feeds.
struct InputNames {
  std::set<std::string, std::less<>> buttons, axes;
};

// Empty sets when the table holds only the event system's own buttons (the
// game has handed none of its own): then nothing can be checked.
InputNames NamesOf(const InputBindings& table) {
  InputNames names;
  std::set<std::string, std::less<>> ui;
  for (const InputBinding& b : InputBindings::UiBindings()) ui.insert(b.name);
  // Becomes true at the first name that is not one of the event system's own, which marks the
  // table as the game's.
  bool ours = false;
  // A binding with axisValue 0 feeds a button, any other value an axis. A name bound both ways
  // lands in both sets.
  for (const InputBinding& b : table.bindings) {
    (b.axisValue == 0.0f ? names.buttons : names.axes).insert(b.name);
    ours = ours || !ui.count(b.name);
  }
  for (const std::string& axis : {table.mouseDragX, table.mouseDragY})
    if (!axis.empty()) names.axes.insert(axis);
  // An axis name, a mouse drag axis included, is enough to keep the button check on.
  if (!ours && names.axes.empty()) names.buttons.clear();
  return names;
}

std::string List(const std::set<std::string, std::less<>>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// The lines are already sorted, so the one reported is the earliest in time, which need not be the
// first in the file.
void CheckScriptInputs(const Script& script, const InputBindings& bindings) {
  InputNames names = NamesOf(bindings);
  for (const ScriptLine& line : script.lines) {
    bool button = line.action == ScriptLine::Action::Press || line.action == ScriptLine::Action::Release;
    bool axis = line.action == ScriptLine::Action::Axis;
    const auto& known = button ? names.buttons : names.axes;
    // For lines that are neither button nor axis, known holds the axes by default; they are
    // skipped before that matters.
    if ((!button && !axis) || known.empty() || known.count(line.name)) continue;
    throw AppError(script.Where(line) + ": unknown " + (button ? "button" : "axis") + " " + Quoted(line.name) +
                       " (the " + (button ? "buttons" : "axes") + " are " + List(known) + ")",
                   2);
  }
}

// Gives for instance "run.txt:3: `at 2 quit`".
std::string Script::Where(const ScriptLine& line) const {
  return (file.empty() ? std::string("script") : file) + ":" + std::to_string(line.lineNumber) + ": `" + line.text +
         "`";
}

Script ParseScript(std::string_view text, const std::string& fileName) {
  Script script;
  script.file = fileName;
  int number = 0;
  size_t pos = 0;
  // The test is <= so that the last line is read with or without a line break after it. For the 10
  // bytes of "at 1 quit\n" the second pass starts at 10 and sees an empty line, then pos becomes
  // 11 and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Lets files with CRLF line ends through. It must come before TextProblem, which would refuse
    // the carriage return as a control character.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Runs before the comment is cut, so comments must be valid text too and count towards the
    // length limit.
    if (std::string problem = TextProblem(raw); !problem.empty())
      throw AppError(fileName + ":" + std::to_string(number) + ": " + problem, 2);
    // A word starting with '#' starts a comment, to the end of the line.
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        // In "at 1 press A#1" the '#' stands inside a word and stays part of the name.
        raw = raw.substr(0, i);
        break;
      }

    auto words = Words(raw);
    if (words.empty()) continue;
    ScriptLine line;
    line.lineNumber = number;
    size_t first = raw.find_first_not_of(" \t");
    size_t last = raw.find_last_not_of(" \t");
    // There is at least one word, so both searches have found something. The text kept for
    // messages has no comment and no outer blanks.
    line.text = std::string(raw.substr(first, last - first + 1));
    if (std::string error = ParseLine(words, line); !error.empty())
      throw AppError(fileName + ":" + std::to_string(number) + ": " + error, 2);
    script.lines.push_back(std::move(line));
  }
  // ScriptPlayer stops at the first line not yet due, so it relies on this order. The sort must be
  // stable: a press and a release at the same time would otherwise be free to swap.
  std::stable_sort(script.lines.begin(), script.lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
  return script;
}

// The size is checked before reading, so an oversized file is never pulled into memory. With ec
// given, a failed query does not throw: exists then counts as false, and a failed file_size is
// passed over and left to the open below.
Script LoadScript(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw AppError("the script " + path + " does not exist", 2);
  if (!std::filesystem::is_regular_file(path, ec)) throw AppError("the script " + path + " is not a file", 2);
  if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxScriptBytes)
    throw AppError(
        "the script " + path + " is " + std::to_string(size) + " bytes; the most is " + std::to_string(kMaxScriptBytes),
        2);
  // Binary mode hands the bytes to the parser unchanged on every platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AppError("cannot read the script " + path, 2);
  std::ostringstream text;
  // For an empty file this sets the fail state on text, not on in, and the result is an empty
  // script.
  text << in.rdbuf();
  if (in.bad()) throw AppError("cannot read the script " + path, 2);
  return ParseScript(text.str(), path);
}

}  // namespace rb
