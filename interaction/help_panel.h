#pragma once
#include "state/main_module.h"

namespace pellomire {

// Slides the help panel into the window in six steps, or back out, and moves
// the keyboard focus with it. A request during a running slide is ignored.
void SlideHelpPanel(MainModule& m);
// The help text follows its scroll bar, HelpScrollUnit twips a unit.
void HelpScroll_Scroll(MainModule& m);
void HelpScroll_Change(MainModule& m);

} // namespace pellomire
