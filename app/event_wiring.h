#pragma once
#include "state/main_module.h"

namespace pellomire {

// Connects the event handlers of both forms, and the late failures of the
// start service, to the program's procedures.
void WireEvents(MainModule& m);
// Disconnects what outlives the run: the start service's late failures.
void UnwireEvents(MainModule& m);

} // namespace pellomire
