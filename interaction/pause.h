#pragma once
#include "app/main_module.h"

namespace pellomire {

// Waits `seconds` while the runtime keeps dispatching events; the processor
// sleeps when there are none. Returns at once for 0 or less.
void Pause(MainModule& m, double seconds);

} // namespace pellomire
