/*
 * Swaps the highlight between buttons and program titles as mouse moves arrive, with HotButton and
 * HotProgram pointing at the current ones. Cold is not a null pointer but a resting element: the
 * button at IdleButtonIndex and the title at index ProgramCount. Entering a button first clears
 * the titles and the reverse, while moves over the form, the text box or the help clear both. Both
 * pointers must be set before the first move, as they are dereferenced unchecked.
 */
#include "interaction/hover.h"

namespace pellomire {

namespace {

// The hot title back to rest: its colour, and lowered or its shadow hidden.
void CoolTitle(MainModule& m, forms::Control& title) {
    title.SetForeColor(m.ProgramTextColor);
    // The resting title can come here too; with both flags false its size and shadow stay
    // untouched.
    if (m.LabelLifted || m.ShadowShown) {
        if (m.LiftMode) LowerLabel(m, m.MainForm("MainPrograms", title.Index()));
        else HideShadow(m, title.Index());
    }
}

} // namespace

void ClearHover(MainModule& m, const std::string& area) {
    forms::Form& f = m.MainForm;
    if (area == "Buttons" || area == "Both") {
        if (m.HotButton->Index() != m.IdleButtonIndex) {
            f("UnderButton", m.HotButton->Index()).SetVisible(true);
            m.HotButton->SetVisible(false);
            m.HotButton = &f("MainButtons", m.IdleButtonIndex);
        }
    }
    if (area == "Programs" || area == "Both") {
        if (m.HotProgram->Index() != m.ProgramCount) {
            CoolTitle(m, *m.HotProgram);
            m.HotProgram = &f("MainPrograms", static_cast<int>(m.ProgramCount));
        }
    }
}

void ShowShadow(MainModule& m, int index) {
    m.MainForm("MainShadows", index).SetVisible(true);
    m.ShadowShown = true;
}

void HideShadow(MainModule& m, int index) {
    m.MainForm("MainShadows", index).SetVisible(false);
    m.ShadowShown = false;
}

// Top and left move by what height and width gain, so the bottom and right edges stay: with a step
// of 15, top 300 and height 200 become 285 and 215, the bottom still 500.
void LiftLabel(MainModule& m, forms::Control& label) {
    const double s = m.LiftStep;
    label.SetHeight(label.Height() + s);
    label.SetWidth(label.Width() + s);
    label.SetTop(label.Top() - s);
    label.SetLeft(label.Left() - s);
    m.LabelLifted = true;
}

// Exact inverse of LiftLabel, so LiftStep must not change between the two.
void LowerLabel(MainModule& m, forms::Control& label) {
    const double s = m.LiftStep;
    label.SetHeight(label.Height() - s);
    label.SetWidth(label.Width() - s);
    label.SetTop(label.Top() + s);
    label.SetLeft(label.Left() + s);
    m.LabelLifted = false;
}

void MainPrograms_MouseMove(MainModule& m, int Index, int, int, float, float) {
    forms::Control& title = m.MainForm("MainPrograms", Index);
    // Without this return, each further move over a hot title would lower and lift it again.
    if (title.ForeColor() == m.ProgramHoverColor || Index == m.ProgramCount) return;
    ClearHover(m, "Buttons");
    // The old title cools before the new one is lifted: one LabelLifted flag serves all titles,
    // and the reverse order would clear it for the new one.
    CoolTitle(m, *m.HotProgram);
    title.SetForeColor(m.ProgramHoverColor);
    if (m.LiftMode) LiftLabel(m, title);
    else ShowShadow(m, Index);
    m.HotProgram = &title;
}

void UnderButton_MouseMove(MainModule& m, int Index, int, int, float, float) {
    forms::Form& f = m.MainForm;
    forms::Control& hot = f("MainButtons", Index);
    if (hot.Visible() || Index == m.IdleButtonIndex) return;
    ClearHover(m, "Programs");
    hot.SetVisible(true);
    m.HotButton->SetVisible(false);
    f("UnderButton", m.HotButton->Index()).SetVisible(true);
    f("UnderButton", Index).SetVisible(false);
    // Changed last, as the lines above still need the old button.
    m.HotButton = &hot;
}

void Form_MouseMove(MainModule& m, int, int, float, float) { ClearHover(m, "Both"); }

void InfoText_MouseMove(MainModule& m, int, int, float, float) { ClearHover(m, "Both"); }

void HelpImage_MouseMove(MainModule& m, int, int Button, int Shift, float X, float Y) {
    Form_MouseMove(m, Button, Shift, X, Y);
}

void HelpImageM_MouseMove(MainModule& m, int Button, int Shift, float X, float Y) {
    Form_MouseMove(m, Button, Shift, X, Y);
}

void HelpLabel_MouseMove(MainModule& m, int Button, int Shift, float X, float Y) {
    Form_MouseMove(m, Button, Shift, X, Y);
}

} // namespace pellomire
