/*
 * Stamps each progression event with game and wall time and appends it to the one installed sink,
 * which by default keeps events in memory.
 */
#include "platform/storage/Analytics.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace rb {

namespace {

class MemoryAnalyticsSink final : public AnalyticsSink {
 public:
  void Append(const rb::ProgressionEvent& event) override { events_.push_back(event); }
  std::vector<rb::ProgressionEvent> All() const override { return events_; }

 private:
  std::vector<rb::ProgressionEvent> events_;
};

// Built on first use, so events recorded during static initialisation find a sink too.
std::unique_ptr<AnalyticsSink>& Installed() {
  static std::unique_ptr<AnalyticsSink> sink = MakeMemoryAnalyticsSink();
  return sink;
}

}  // namespace

std::unique_ptr<AnalyticsSink> MakeMemoryAnalyticsSink() { return std::make_unique<MemoryAnalyticsSink>(); }

void Analytics::ProgressionEvent(std::string_view status, std::string_view name) {
  // The rb:: is needed because the method's own name hides the struct here.
  rb::ProgressionEvent event;
  event.status = std::string(status);
  event.name = std::string(name);
  event.gameTime = Engine::HasCurrent() ? Time::timeAsDouble() : 0.0;
  event.wallTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  sink().Append(event);
}

AnalyticsSink& Analytics::sink() { return *Installed(); }

std::unique_ptr<AnalyticsSink> Analytics::Install(std::unique_ptr<AnalyticsSink> sink) {
  // Null brings in a fresh memory sink, so sink() has something to dereference. The swap hands the
  // old sink and its events to the caller.
  if (!sink) sink = MakeMemoryAnalyticsSink();
  std::swap(Installed(), sink);
  return sink;
}

}  // namespace rb
