#include "menus/AnalyticsInitializer.h"

#include "platform/storage/Analytics.h"

namespace rb {

// The service is the installed event log: the program installs the persistent
// one at start-up and an in-memory one serves until then. Reaching it here
// makes sure it exists before the first event of the scene.
void AnalyticsInitializer::Awake() { Analytics::sink(); }

}  // namespace rb
