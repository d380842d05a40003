/*
 * Turns the program titles into pairs of title and shadow labels inside the inner list container.
 * BuildProgramList dresses element 0, which comes with the design, loads an element for each
 * further program and then positions them all with one of two layouts, chosen by the count. It
 * uses the colours from InitAppearance and the inner container's width as it stands, so
 * SetUpProgramScroll has to come first if the labels are to get the width it sets. HotProgram ends
 * on a hidden label in every case.
 */
#include "window/program_list.h"

#include "window/window_design.h"

namespace pellomire {

namespace {

void DressLabel(forms::Control& label, const std::string& title, forms::Colour back, forms::Colour fore, float width) {
    label.SetCaption(title);
    label.SetBackColor(back);
    label.SetForeColor(fore);
    label.SetWidth(width);
}

// Divides the list height by one more than the count, so that one pitch stays free above the first
// title and the last one ends at the lower edge. With a height of 2460 and 4 programs the pitch is
// 492, the tops are 492 to 1968, and 1968 + 492 = 2460.
void LayOutFitted(MainModule& m, double& shadowOffset, int& shadowFontSize) {
    forms::Form& f = m.MainForm;
    const double pitch = f("ProgramsCont", 0).Height() / (static_cast<double>(m.ProgramCount) + 1);
    double top = pitch;
    for (long i = 0; i < m.ProgramCount; ++i) {
        forms::Control& title = f("MainPrograms", i);
        forms::Control& shadow = f("MainShadows", i);
        title.SetTop(static_cast<float>(top));
        title.SetHeight(static_cast<float>(pitch));
        // Without LiftMode these fixed values replace the caller's; with it the shadow keeps
        // offset 0 and the title's own font size.
        if (!m.LiftMode) {
            shadowOffset = 30;
            shadowFontSize = 12;
        }
        shadow.SetTop(title.Top() - shadowOffset);
        shadow.SetLeft(title.Left());
        shadow.SetFontSize(shadowFontSize);
        title.SetVisible(true);
        shadow.SetVisible(true);
        if (!m.LiftMode) shadow.SetVisible(false);
        top += pitch;
    }
}

// The step of 360 is the design's title height of 270 plus a gap of 90. SetUpProgramScroll
// computes the container height from the same gap, so the two must change together.
void LayOutFixedPitch(MainModule& m) {
    forms::Form& f = m.MainForm;
    double top = 120;
    for (long i = 0; i < m.ProgramCount; ++i) {
        forms::Control& title = f("MainPrograms", i);
        forms::Control& shadow = f("MainShadows", i);
        title.SetTop(top);
        shadow.SetTop(top);
        top += 360;
        title.SetVisible(true);
        shadow.SetVisible(true);
        if (!m.LiftMode) shadow.SetVisible(false);
    }
}

} // namespace

void BuildProgramList(MainModule& m) {
    forms::Form& f = m.MainForm;
    const long n = m.ProgramCount;
    double shadowOffset = 0;
    int shadowFontSize = forms::ToInteger16(f("MainPrograms", 0).FontSize());
    const float width = f("ProgramsCont", 1).Width();

    // An empty list: the design's title serves as the idle program label.
    if (n == 0) {
        f("MainPrograms", 0).SetVisible(false);
        f("MainShadows", 0).SetVisible(false);
        m.HotProgram = &f("MainPrograms", 0);
        return;
    }

    // ProgramTitles must hold at least ProgramCount entries, as it is indexed up to n - 1 here and
    // in the loop.
    DressLabel(f("MainPrograms", 0), m.ProgramTitles[0], m.BackgroundColor, m.ProgramTextColor, width);
    DressLabel(f("MainShadows", 0), m.ProgramTitles[0], m.BackgroundColor, m.ShadowColor, width);
    for (long i = 1; i < n; ++i) {
        forms::Control& title = f.Array("MainPrograms").Load(static_cast<int>(i));
        DressLabel(title, m.ProgramTitles[i], m.BackgroundColor, m.ProgramTextColor, width);
        // Inside the inner container the label moves with it when the list scrolls.
        title.SetContainer(f("ProgramsCont", 1));
        title.SetBackStyle(0);
        forms::Control& shadow = f.Array("MainShadows").Load(static_cast<int>(i));
        DressLabel(shadow, m.ProgramTitles[i], m.BackgroundColor, m.ShadowColor, width);
        shadow.SetContainer(f("ProgramsCont", 1));
    }

    if (n <= MaxFittedPrograms) LayOutFitted(m, shadowOffset, shadowFontSize);
    else LayOutFixedPitch(m);

    // The idle label takes the index just after the last program, so an index below ProgramCount
    // is always a real program.
    forms::Control& idle = f.Array("MainPrograms").Load(static_cast<int>(n));
    idle.SetVisible(false);
    m.HotProgram = &idle;
}

} // namespace pellomire
