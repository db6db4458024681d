// Stands in for the windowed loop in builds that do not have it yet: the run
// goes on headless, and says so.

#include <ostream>

#include "platform/app/AppError.h"
#include "platform/app/AppOptions.h"
#include "platform/app/RunSession.h"
#include "platform/app/WindowedRun.h"

namespace rb {

int RunWindowed(RunSession& session, const AppOptions& options) {
  if (!options.screenshot.empty()) throw AppError("--screenshot needs a window, and this build has none", 2);
  session.err() << "rotorbus: this build has no window yet, running headless\n";
  return session.RunHeadless();
}

}  // namespace rb
