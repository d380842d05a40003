#include "window/scroll_bars.h"

#include <algorithm>
#include <cmath>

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
    inner.SetHeight(static_cast<double>(n) * (m.RowHeight + 90.0) + 30.0);
    m.ListExcessHeight = forms::ToInteger32(static_cast<double>(inner.Height()) - outer.Height());
    if (n <= MaxFittedPrograms) {
        inner.SetHeight(outer.Height());
        return;
    }
    bar.SetMax(m.ListExcessHeight / m.ProgramScrollUnit);
    bar.SetMin(0);
    bar.SetLargeChange(bar.Max() / 4.0);
    bar.SetSmallChange(bar.Max() / (static_cast<double>(n) * 2.0));
}

void SetUpHelpScroll(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Control& label = f("HelpLabel");
    forms::Control& frame = f("HelpImage", 5);
    forms::Control& bar = f("HelpScroll");
    if (label.Height() < frame.Height()) {
        bar.SetVisible(false);
        bar.SetEnabled(false);
        return;
    }
    // A text so long that its overhang needs more than 32767 units of 105 twips
    // scrolls in the smallest whole unit that fits, rather than overflowing.
    const double overhang = static_cast<double>(label.Height()) - frame.Height();
    m.HelpScrollUnit = forms::ToInteger16(std::max<double>(m.HelpScrollUnit, std::ceil(overhang / 32767.0)));
    const float unit = m.HelpScrollUnit;
    bar.SetMax(label.Height() / unit - frame.Height() / unit);
    // The runtime keeps a large change of at least 1 for a text that is only a
    // little higher than its frame.
    bar.SetLargeChange(bar.Max() / 3.0f);
}

} // namespace pellomire
