/*
 * Builds the status line from key=value fields; values go in unchanged, so text with spaces needs
 * QuotedStatusValue first.
 */
#include "platform/app/StatusLine.h"

namespace rb {

std::string FormatStatusLine(const std::string& sceneName, const StatusFields& fields) {
  std::string line = "status scene=" + (sceneName.empty() ? std::string("-") : sceneName);
  for (const auto& [key, value] : fields) line += " " + key + "=" + value;
  return line;
}

std::string QuotedStatusValue(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The text a"b comes out as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

}  // namespace rb
