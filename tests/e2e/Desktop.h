#pragma once
// The game in a window on a virtual X display of its own, played with real
// key events: Xvfb picks a free display number (so tests run side by side),
// the rotorbus binary opens its window there, and xdotool sends keys through
// the X server's test extension, as a keyboard would: `key` presses and
// releases inside a few milliseconds, often within one frame. The game's
// script prints its status line every quarter second, so a test reads what
// the keys did from the phases the run went through.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Rotorbus.h"
#include "platform/render/XvfbChild.h"

extern char** environ;

namespace rb::testing_support {

class Desktop {
 public:
  // How long a wait for the game (its window, a status line) may last before
  // it counts as failed: long enough for a machine whose cores all run other
  // tests (a window took over 20 s to come up there); a run that hangs still
  // fails.
  static constexpr double kPatience = 60.0;

  // Empty when Xvfb and xdotool are both there; otherwise what is missing.
  static std::string Missing() {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (rb::testing::FindOnPath(tool).empty()) return std::string(tool) + " is not installed";
    return "";
  }

  Desktop() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    xvfb_ = Spawn(
        {rb::testing::FindOnPath("Xvfb"), "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
        "/dev/null");
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Desktop() {
    for (pid_t pid : {game_, windowManager_, xvfb_})
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  const std::string& display() const { return display_; }
  bool ok() const { return !display_.empty(); }

  // A window manager, for what only one does (minimising a window).
  bool StartWindowManager() {
    std::string openbox = rb::testing::FindOnPath("openbox");
    if (openbox.empty()) return false;
    windowManager_ = Spawn({openbox, "--sm-disable"}, Env(), "/dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return true;
  }

  // Starts the game with these arguments plus a script that prints the
  // status every quarter second for `seconds` (the run's length) and carries
  // out `lines` too, and waits for its window. False when no window came
  // within kPatience seconds.
  bool Launch(std::vector<std::string> args, float seconds, const std::string& lines = "") {
    std::ostringstream script;
    script << lines;
    for (int q = 1; q <= static_cast<int>(seconds * 4.0f); ++q) script << "at " << q * 0.25 << " status\n";
    WriteFile(folder_ / "status.txt", script.str());
    args.insert(args.begin(), ROTORBUS_BINARY);
    for (const char* a : {"--script", "", "--seconds", ""}) args.emplace_back(a);
    args[args.size() - 3] = folder_ / "status.txt";
    args[args.size() - 1] = std::to_string(seconds);
    game_ = Spawn(args, Env(), folder_ / "out", folder_ / "err");
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
         std::chrono::steady_clock::now() < end; Sleep(0.1))
      if (Xdotool({"search", "--name", "^Rotorbus$"}) == 0) return true;
    return false;
  }

  int Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {rb::testing::FindOnPath("xdotool")};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = Spawn(all, Env(), "/dev/null");
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A key pressed and let go at once (xdotool's own speed), then a pause.
  void Key(const std::string& key, double pauseSeconds = 0.0) {
    Xdotool({"key", key});
    Sleep(pauseSeconds);
  }
  void KeyDown(const std::string& key) { Xdotool({"keydown", key}); }
  void KeyUp(const std::string& key) { Xdotool({"keyup", key}); }
  static void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000.0)));
  }

  // What the game has printed so far (its status lines come as they are made).
  std::string OutSoFar() { return ReadFile(folder_ / "out"); }
  // The latest status line printed, "" before the first.
  std::string LastStatus() {
    std::string out = OutSoFar();
    size_t last = out.rfind("status ");
    if (last == std::string::npos) return "";
    size_t end = out.find('\n', last);
    return end == std::string::npos ? "" : out.substr(last, end - last);  // only whole lines
  }
  // Waits until the latest status line satisfies `done`; false after
  // `timeout` seconds of real time without.
  template <class Done>
  bool WaitUntil(Done&& done, double timeout = kPatience) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
         std::chrono::steady_clock::now() < end; Sleep(0.05))
      if (std::string line = LastStatus(); !line.empty() && done(line)) return true;
    return false;
  }
  // Waits until the run's own clock has passed `seconds` (its status lines
  // come every quarter second of it), so script lines timed before then have
  // run however slowly the machine goes; false after `timeout` s of real time.
  bool WaitRunSeconds(double seconds, double timeout = kPatience) {
    const size_t lines = static_cast<size_t>(seconds * 4.0 + 0.5);
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
         std::chrono::steady_clock::now() < end; Sleep(0.05)) {
      std::string out = OutSoFar();
      size_t count = 0;
      for (size_t at = out.find("status "); at != std::string::npos; at = out.find("status ", at + 1))
        if (at == 0 || out[at - 1] == '\n') ++count;
      if (count >= lines) return true;
    }
    return false;
  }
  // Waits until the latest status line holds `text` (" phase=Playing ").
  bool WaitFor(const std::string& text, double timeout = kPatience) {
    return WaitUntil([&](const std::string& line) { return (line + " ").find(text) != std::string::npos; }, timeout);
  }
  // A number field of a status line ("speed", "time_left"); -1 without it.
  static float Field(const std::string& line, const std::string& name) {
    size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return -1.0f;
    try {
      return std::stof(line.substr(at + name.size() + 2));
    } catch (const std::exception&) {
      return -1.0f;
    }
  }
  // Ends the run early, as closing the window would (SDL turns the signal
  // into its quit event; the game still prints its last status line).
  void Quit() {
    if (game_ > 0) kill(game_, SIGTERM);
  }

  // Waits for the game to end its run.
  Finished Finish() {
    Finished f;
    int status = 0;
    if (game_ > 0 && waitpid(game_, &status, 0) == game_ && WIFEXITED(status)) f.code = WEXITSTATUS(status);
    game_ = -1;
    f.out = ReadFile(folder_ / "out");
    f.err = ReadFile(folder_ / "err");
    return f;
  }

  // The values of one field over the run's status lines, repeats dropped:
  // "LevelStart", "Playing", "Paused", "Playing"...
  static std::vector<std::string> Changes(const std::string& out, const std::string& field) {
    std::vector<std::string> values;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      size_t at = line.find(" " + field + "=");
      if (line.rfind("status ", 0) != 0 || at == std::string::npos) continue;
      size_t from = at + field.size() + 2;
      std::string value = line.substr(from, line.find(' ', from) - from);
      if (values.empty() || values.back() != value) values.push_back(value);
    }
    return values;
  }

  std::string data() { return folder_ / "data"; }

 private:
  std::vector<std::string> Env() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("ALSOFT_DRIVERS=null");  // no sound card here; no noise about it
    env.push_back("LP_NUM_THREADS=2");     // the software rasteriser shares the machine with the other tests
    return env;
  }

  static pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& out,
                     const std::string& err = "/dev/null") {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.empty() ? environ : envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
  }

  TestFolder folder_;
  std::string display_;
  pid_t xvfb_ = -1, windowManager_ = -1, game_ = -1;
};

}  // namespace rb::testing_support
