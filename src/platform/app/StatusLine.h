#pragma once
// The run's last line of output, for scripts and tests to read:
//   status scene=GamePlay phase=Playing reason="" health=4000 time_left=- kills=0 cash=0
// time_left has one decimal; fields that do not apply print "-"; the reason
// is quoted, with '"' and '\' escaped by a backslash.

#include <string>

#include "platform/app/AppExtensions.h"

namespace rb {

std::string FormatStatusLine(const std::string& sceneName, const StatusReport& report);

}  // namespace rb
