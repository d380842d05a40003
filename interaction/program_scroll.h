#pragma once
#include "state/main_module.h"

namespace pellomire {

// Gives the list's scroll bar the focus when the list scrolls.
void FocusProgramScroll(MainModule& m);
// The list follows its scroll bar, ProgramScrollUnit twips a unit.
void ProgramsScroll_Scroll(MainModule& m);
void ProgramsScroll_Change(MainModule& m);

} // namespace pellomire
