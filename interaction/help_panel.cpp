#include "interaction/help_panel.h"

#include <cstdlib>

#include "interaction/launching.h"
#include "interaction/program_scroll.h"
#include "window/window_design.h"

namespace pellomire {

namespace {

// While the help is shown, the control that had the focus loses its TabStop.
void FocusIntoHelp(MainModule& m) {
    forms::Form& f = m.MainForm;
    if (forms::Control* active = f.ActiveControl()) active->SetTabStop(false);
    if (f("HelpScroll").Visible()) f("HelpScroll").SetFocus();
}

// Coming out, the text box's TabStop tells which control gets the focus back.
void FocusOutOfHelp(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Control& info = f("InfoText");
    if (!info.TabStop()) {
        info.SetTabStop(true);
        if (info.Visible()) info.SetFocus();
        return;
    }
    if (m.ProgramCount > MaxFittedPrograms) f("ProgramsScroll").SetTabStop(true);
    if (f("ProgramsScroll").Visible()) FocusProgramScroll(m);
}

} // namespace

void SlideHelpPanel(MainModule& m) {
    if (m.HelpSliding) return;
    m.HelpSliding = true;
    forms::Control& panel = m.MainForm("HelpImage", 0);
    if (m.SlideStep > 0) panel.SetVisible(true);
    const float steps = panel.Height() / static_cast<float>(std::abs(m.SlideStep));
    for (int i = 1; i <= steps; ++i) {
        panel.SetTop(panel.Top() + m.SlideStep);
        Pause(m, 0.008);
    }
    if (m.SlideStep < 0) panel.SetVisible(false);
    m.SlideStep = static_cast<std::int16_t>(-m.SlideStep);
    m.HelpSliding = false;
    if (m.SlideStep < 0) FocusIntoHelp(m);
    else FocusOutOfHelp(m);
}

void HelpScroll_Scroll(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Control& bar = f("HelpScroll");
    forms::Control& label = f("HelpLabel");
    // At the bar's end the text's end stands at the frame's bottom: the whole
    // units of the range need not add up to the text's overhang, which for a
    // long text falls short by up to a unit.
    if (bar.Value() >= bar.Max() && bar.Max() > 0) label.SetTop(f("HelpImage", 5).Height() - label.Height());
    else label.SetTop(-1 * (bar.Value() * m.HelpScrollUnit));
}

void HelpScroll_Change(MainModule& m) { HelpScroll_Scroll(m); }

} // namespace pellomire
