/*
 * Turns messages into finished lines and hands them to the sinks of the route in force. log::Write
 * is the one way in: LogStream ends there too, through a buffer that cuts its characters into
 * lines. The current route is global state behind one mutex, which writers and route changes both
 * take. Each LogRoute remembers the route before it and puts it back when it ends, so nested
 * routes must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdarg>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace rb {

struct LogRoute::State {
  std::string program;
  LogLevel shown = LogLevel::Info;
  std::vector<std::unique_ptr<LogSink>> sinks;
};

namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

// The caller must hold LogMutex. Null means that no route is set and the defaults apply.
std::shared_ptr<LogRoute::State>& Current() {
  static std::shared_ptr<LogRoute::State> current;
  return current;
}

class StreamSink : public LogSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void Write(LogLevel, std::string_view line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
};

class FileSink : public LogSink {
 public:
  explicit FileSink(std::ofstream file) : file_(std::move(file)) {}
  void Write(LogLevel level, std::string_view line) override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
    file_ << stamp << ' ' << LogLevelName(level) << ": " << line << '\n' << std::flush;
  }

 private:
  std::ofstream file_;
};

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Warning: return "warning";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
  }
  return "info";
}

std::unique_ptr<LogSink> StreamLogSink(std::ostream& out) { return std::make_unique<StreamSink>(out); }

std::unique_ptr<LogSink> FileLogSink(const std::string& path, std::string& error) {
  std::ofstream file(path, std::ios::app);
  if (!file) {
    error = "cannot write the log file " + path;
    return nullptr;
  }
  return std::make_unique<FileSink>(std::move(file));
}

class LogStream::LineBuffer : public std::streambuf {
 public:
  explicit LineBuffer(LogLevel level) : level_(level) {}
  // Sends a last line that had no newline, which would otherwise be lost with the stream.
  ~LineBuffer() override {
    if (!line_.empty()) log::Write(level_, line_);
  }

 protected:
  // The buffer sets no put area, so each character arrives here. Writing "ab", a newline and "cd"
  // logs "ab" at once and holds "cd" until the next newline or the destructor.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      log::Write(level_, line_);
      line_.clear();
    } else {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  LogLevel level_;
  std::string line_;
};

LogStream::LogStream(LogLevel level) : std::ostream(nullptr), buffer_(std::make_unique<LineBuffer>(level)) {
  rdbuf(buffer_.get());
}

LogStream::~LogStream() = default;

namespace log {

bool Enabled(LogLevel level) {
  std::lock_guard<std::mutex> lock(LogMutex());
  const auto& route = Current();
  return level <= (route ? route->shown : LogLevel::Info);
}

// Sinks run with the mutex held, which keeps lines from different threads whole. A sink must not
// log from its own Write, as it would wait for a mutex its thread already holds.
void Write(LogLevel level, std::string_view message) {
  std::lock_guard<std::mutex> lock(LogMutex());
  const auto& route = Current();
  if (!route) {
    if (level <= LogLevel::Info) std::cerr << message << '\n' << std::flush;
    return;
  }
  // A higher number is less urgent: with shown at Warning (1), an Info line (2) is dropped.
  if (level > route->shown) return;
  std::string line = route->program.empty() ? std::string(message) : route->program + ": " + std::string(message);
  for (auto& sink : route->sinks) sink->Write(level, line);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps the
  // original. "no scene %d" with 12 measures 11.
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  // The measured size leaves out the closing null, hence the one extra byte, which std::string
  // already has room for.
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

}  // namespace log

LogRoute::LogRoute(std::string program, LogLevel shown, std::unique_ptr<LogSink> first)
    : state_(std::make_shared<State>()) {
  state_->program = std::move(program);
  state_->shown = shown;
  if (first) state_->sinks.push_back(std::move(first));
  std::lock_guard<std::mutex> lock(LogMutex());
  previous_ = Current();
  Current() = state_;
}

LogRoute::~LogRoute() {
  std::lock_guard<std::mutex> lock(LogMutex());
  Current() = previous_;
}

void LogRoute::SetShown(LogLevel shown) {
  std::lock_guard<std::mutex> lock(LogMutex());
  state_->shown = shown;
}

void LogRoute::AddSink(std::unique_ptr<LogSink> sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  if (sink) state_->sinks.push_back(std::move(sink));
}

}  // namespace rb
