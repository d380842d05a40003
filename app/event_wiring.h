#pragma once
#include "state/main_module.h"

namespace pellomire {

// Connects the event handlers of both forms to the program's procedures.
void WireEvents(MainModule& m);

} // namespace pellomire
