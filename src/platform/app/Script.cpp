#include "platform/app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/AppError.h"

namespace rb {

namespace {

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

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(static_cast<double>(value));
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What is wrong with the line, or "" when line was filled in.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptLine& line) {
  if (w[0] != "at") return "expected a line of the form \"at T ACTION ...\", got " + Quoted(w[0]);
  if (w.size() < 2) return "missing the time after \"at\"";
  if (!ParseNumber(w[1], line.at)) return "the time " + Quoted(w[1]) + " is not a number";
  if (line.at < 0) return "the time " + Quoted(w[1]) + " is before the start of the run";
  if (w.size() < 3) return "missing the action after the time (press, release, axis, click, tap, status or quit)";

  std::string_view action = w[2];
  size_t args = w.size() - 3;
  auto wantArgs = [&](size_t n, const char* form) -> std::string {
    if (args == n) return "";
    if (args < n) return std::string("too few words: expected \"") + form + "\"";
    return "unexpected " + Quoted(w[3 + n]) + " after \"" + form + "\"";
  };

  if (action == "press" || action == "release" || action == "click") {
    line.action = action == "press"     ? ScriptLine::Action::Press
                  : action == "release" ? ScriptLine::Action::Release
                                        : ScriptLine::Action::Click;
    const char* form = action == "press" ? "at T press NAME" : action == "release" ? "at T release NAME" : "at T click NAME";
    if (auto e = wantArgs(1, form); !e.empty()) return e;
    line.name = std::string(w[3]);
    if (line.action == ScriptLine::Action::Click &&
        (line.name.front() == '/' || line.name.back() == '/' || line.name.find("//") != std::string::npos))
      return "the widget path " + Quoted(line.name) + " has an empty part";
    return "";
  }
  if (action == "axis") {
    line.action = ScriptLine::Action::Axis;
    if (args < 2) return wantArgs(2, "at T axis NAME VALUE");
    // An axis name may have spaces ("Mouse X"): every word up to the value.
    line.name = std::string(w[3]);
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

}  // namespace

std::string Script::Where(const ScriptLine& line) const {
  return (file.empty() ? std::string("script") : file) + ":" + std::to_string(line.lineNumber) + ": `" + line.text + "`";
}

Script ParseScript(std::string_view text, const std::string& fileName) {
  Script script;
  script.file = fileName;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // A word starting with '#' starts a comment, to the end of the line.
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        raw = raw.substr(0, i);
        break;
      }

    auto words = Words(raw);
    if (words.empty()) continue;
    ScriptLine line;
    line.lineNumber = number;
    size_t first = raw.find_first_not_of(" \t");
    size_t last = raw.find_last_not_of(" \t");
    line.text = std::string(raw.substr(first, last - first + 1));
    if (std::string error = ParseLine(words, line); !error.empty())
      throw AppError(fileName + ":" + std::to_string(number) + ": " + error, 2);
    script.lines.push_back(std::move(line));
  }
  std::stable_sort(script.lines.begin(), script.lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
  return script;
}

Script LoadScript(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw AppError("the script " + path + " does not exist", 2);
  if (!std::filesystem::is_regular_file(path, ec)) throw AppError("the script " + path + " is not a file", 2);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AppError("cannot read the script " + path, 2);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw AppError("cannot read the script " + path, 2);
  return ParseScript(text.str(), path);
}

}  // namespace rb
