#pragma once
// Progression events (a status and a name, with game and wall time), appended
// to a local log. Nothing leaves the machine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct ProgressionEvent {
  std::string status;  // "Start", "Complete", "Fail"
  std::string name;
  double gameTime = 0.0;
  double wallTime = 0.0;  // unix seconds
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Append(const ProgressionEvent& event) = 0;
  virtual std::vector<ProgressionEvent> All() const = 0;
};

class Analytics {
 public:
  // Records (status, name) with the current game time and wall time.
  static void ProgressionEvent(std::string_view status, std::string_view name);
  static AnalyticsSink& sink();
  static std::unique_ptr<AnalyticsSink> Install(std::unique_ptr<AnalyticsSink> sink);
};

std::unique_ptr<AnalyticsSink> MakeMemoryAnalyticsSink();

}  // namespace rb
