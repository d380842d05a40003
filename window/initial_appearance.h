#pragma once
#include "state/main_module.h"

namespace pellomire {

// Start values of the shared state, the background colour, and the resting state
// of the window: text box hidden over the list area, help panel hidden above the
// window, about picture hidden, the menu's heading disabled.
void InitAppearance(MainModule& m);

} // namespace pellomire
