#pragma once
#include "state/main_module.h"

namespace pellomire {

// Slides the help panel into the window in six steps, or back out, and moves
// the keyboard focus with it. A request during a running slide is ignored.
void SlideHelpPanel(MainModule& m);
// The help text follows its scroll bar, HelpScrollUnit twips a unit; at the
// bar's end the text's end stands at the bottom of its frame.
void HelpScroll_Scroll(MainModule& m);
void HelpScroll_Change(MainModule& m);

} // namespace pellomire
