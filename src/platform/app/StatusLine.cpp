#include "platform/app/StatusLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rb {

namespace {

std::string Int(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

std::string Seconds(const std::optional<float>& v) {
  if (!v) return "-";
  // A timer that ran a hair past zero reads 0.0, not -0.0.
  double s = std::max(0.0, static_cast<double>(*v));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

std::string Extra(const StatusReport& report) {
  std::string out;
  for (const auto& [key, value] : report.extra) out += " " + key + "=" + value;
  return out;
}

}  // namespace

std::string FormatStatusLine(const std::string& sceneName, const StatusReport& report) {
  return "status scene=" + (sceneName.empty() ? std::string("-") : sceneName) + " phase=" + report.phase +
         " reason=" + Quote(report.reason) + " health=" + Int(report.health) + " time_left=" + Seconds(report.timeLeft) +
         " kills=" + Int(report.kills) + " cash=" + Int(report.cash) + Extra(report);
}

}  // namespace rb
