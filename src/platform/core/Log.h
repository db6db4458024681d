#pragma once
// The program's one log channel. Every message carries a level; the app
// decides where lines go (standard error, and for windowed runs also a file
// in the data folder) and which levels show (--quiet: errors only,
// --verbose: debug lines too). With no route set, lines at Info and above go
// to standard error, so tests and tools see them.
//
// A line reads "<program>: <message>" ("rotorbus: no scene named ..."). Logging
// is safe from worker threads (the navigation mesh is built on one).

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace rb {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

const char* LogLevelName(LogLevel level);

// Where lines go. Write gets the finished line without its newline.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// A sink writing each line to a stream (the app's standard error).
std::unique_ptr<LogSink> StreamLogSink(std::ostream& out);
// A sink appending "<time> <level>: <line>" to a file; null when the file
// cannot be opened (the reason is then in error).
std::unique_ptr<LogSink> FileLogSink(const std::string& path, std::string& error);

namespace log {

void Write(LogLevel level, std::string_view message);
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Debug(std::string_view message) { Write(LogLevel::Debug, message); }

// printf-style text for a message: log::Warning(log::Format("no scene %d", i)).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether a line at this level would be written (to skip building costly
// debug text).
bool Enabled(LogLevel level);

}  // namespace log

// A stream that sends every line written to it to the log at one level, for
// code that reports on a std::ostream it is handed (the stores take one, so
// that a test can read what they said).
class LogStream : public std::ostream {
 public:
  explicit LogStream(LogLevel level);
  ~LogStream() override;
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

 private:
  class LineBuffer;
  std::unique_ptr<LineBuffer> buffer_;
};

// The app's routing for one run: the program name, the highest level shown
// and the sinks. Lines go back to the default (standard error, Info) when it
// ends. Routes nest: the innermost one is in force.
class LogRoute {
 public:
  LogRoute(std::string program, LogLevel shown, std::unique_ptr<LogSink> first);
  ~LogRoute();
  LogRoute(const LogRoute&) = delete;
  LogRoute& operator=(const LogRoute&) = delete;

  void AddSink(std::unique_ptr<LogSink> sink);
  void SetShown(LogLevel shown);

  struct State;  // the routing in force; defined in Log.cpp

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<State> previous_;
};

}  // namespace rb
