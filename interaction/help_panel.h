#pragma once
#include "app/main_module.h"

namespace pellomire {

// Slides the help panel into the window in six steps, or back out, and moves
// the keyboard focus with it. A request during a running slide is ignored.
void SlideHelpPanel(MainModule& m);

} // namespace pellomire
