#pragma once
// The run's last line of output, for scripts and tests to read: the scene
// name, then the fields the game reports, in its order:
//   status scene=NAME key=value key="quoted text" ...
// A run without a registered reporter says only "status scene=NAME".

#include <string>

#include "platform/app/AppExtensions.h"

namespace rb {

std::string FormatStatusLine(const std::string& sceneName, const StatusFields& fields);

// A text field's value in quotes, '"' and '\' escaped by a backslash and line
// breaks turned into spaces, so the line stays one line.
std::string QuotedStatusValue(const std::string& text);

}  // namespace rb
