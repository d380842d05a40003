/*
 * Sizes the inner list container and moves it behind the fixed outer one as the scroll bar's value
 * changes. SetUpProgramScroll needs RowHeight and ProgramScrollUnit from InitAppearance, and the
 * handlers turn the bar's value back into a position with the same unit.
 */
#include "window/program_scroll.h"

#include "window/window_design.h"

namespace pellomire {

void SetUpProgramScroll(MainModule& m) {
    forms::Form& f = m.MainForm;
    const long n = m.ProgramCount;
    forms::Control& outer = f("ProgramsCont", 0);
    forms::Control& inner = f("ProgramsCont", 1);
    forms::Control& bar = f("ProgramsScroll");
    if (n <= MaxFittedPrograms) {
        bar.SetVisible(false);
        inner.SetWidth(outer.Width());
    } else {
        inner.SetWidth(outer.Width() - bar.Width());
    }
    // Eight rows of 270 give 8 * 360 + 30 = 2910, just where LayOutFixedPitch ends the last title:
    // 120 + 7 * 360 + 270.
    inner.SetHeight(static_cast<double>(n) * (m.RowHeight + 90.0) + 30.0);
    m.ListExcessHeight = forms::ToInteger32(static_cast<double>(inner.Height()) - outer.Height());
    // The excess is stored even for a list that fits, and may then be negative; the container goes
    // back to the full outer height.
    if (n <= MaxFittedPrograms) {
        inner.SetHeight(outer.Height());
        return;
    }
    // For an excess of 450 the range is 450 / 7.5 = 60, and the value 60 puts the container at
    // -450, its lower edge on the outer one's. Max comes first because both changes are derived
    // from it.
    bar.SetMax(m.ListExcessHeight / m.ProgramScrollUnit);
    bar.SetMin(0);
    bar.SetLargeChange(bar.Max() / 4.0);
    bar.SetSmallChange(bar.Max() / (static_cast<double>(n) * 2.0));
}

// Up to MaxFittedPrograms the bar is hidden, so the focus stays where it is.
void FocusProgramScroll(MainModule& m) {
    if (m.ProgramCount > MaxFittedPrograms) m.MainForm("ProgramsScroll").SetFocus();
}

void ProgramsScroll_Scroll(MainModule& m) {
    m.ProgramScrollValue = m.MainForm("ProgramsScroll").Value();
    m.MainForm("ProgramsCont", 1).SetTop(m.ProgramScrollValue * (-1 * m.ProgramScrollUnit));
}

void ProgramsScroll_Change(MainModule& m) { ProgramsScroll_Scroll(m); }

} // namespace pellomire
