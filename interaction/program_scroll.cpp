/*
 * Moves the list's inner container against its scroll bar: value 3 with a unit of 300 gives a top
 * of -900.
 */
#include "interaction/program_scroll.h"

#include "window/window_design.h"

namespace pellomire {

void FocusProgramScroll(MainModule& m) {
    // With MaxFittedPrograms or fewer the focus stays put.
    if (m.ProgramCount > MaxFittedPrograms) m.MainForm("ProgramsScroll").SetFocus();
}

void ProgramsScroll_Scroll(MainModule& m) {
    m.ProgramScrollValue = m.MainForm("ProgramsScroll").Value();
    m.MainForm("ProgramsCont", 1).SetTop(m.ProgramScrollValue * (-1 * m.ProgramScrollUnit));
}

void ProgramsScroll_Change(MainModule& m) { ProgramsScroll_Scroll(m); }

} // namespace pellomire
