#pragma once
#include "state/main_module.h"

namespace pellomire {

// Reads the [Pellomire] section of autorun.inf in the root of the medium that
// holds the current directory into the shared state.
void ReadSetup(MainModule& m);

} // namespace pellomire
