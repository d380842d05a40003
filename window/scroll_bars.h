#pragma once
#include "state/main_module.h"

namespace pellomire {

// Sizes the inner list container for the program count and sets up the list's
// scroll bar. Throws RuntimeError when the count is more than the list can scroll.
void SetUpProgramScroll(MainModule& m);
// Shows the help scroll bar when the help label is not lower than its frame,
// with the range that scrolls the label's overhang; hides it otherwise.
void SetUpHelpScroll(MainModule& m);

} // namespace pellomire
