#pragma once
#include "state/main_module.h"

namespace pellomire {

// Sizes the inner list container for the program count and sets up the list's
// scroll bar. Throws RuntimeError when the count is more than the list can scroll.
void SetUpProgramScroll(MainModule& m);
// Gives the list's scroll bar the focus when the list scrolls.
void FocusProgramScroll(MainModule& m);
void ProgramsScroll_Scroll(MainModule& m);
void ProgramsScroll_Change(MainModule& m);

} // namespace pellomire
