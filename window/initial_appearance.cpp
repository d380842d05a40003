/*
 * Fills the shared state in MainModule and puts the main form into its resting state. Button
 * placement, the list layout and the scroll set-up read values stored here, such as
 * IdleButtonIndex, RowHeight and ProgramScrollUnit, so this has to run before them.
 */
#include "window/initial_appearance.h"

namespace pellomire {

using forms::RGB;

void InitAppearance(MainModule& m) {
    forms::Form& f = m.MainForm;
    m.HelpScrollUnit = 105;
    m.LiftStep = 40;
    m.SlideStep = 650;
    m.LabelLifted = false;
    m.ShadowShown = false;
    m.RowHeight = f("MainPrograms", 0).Height();
    // The idle button must keep the highest index: nine elements, 0 to 8, give 8.
    m.IdleButtonIndex = static_cast<std::int16_t>(f.Array("MainButtons").Count() - 1);
    m.ProgramScrollUnit = 7.5;
    m.ProgramHoverColor = RGB(42, 67, 100);
    m.ProgramTextColor = RGB(32, 84, 80);
    m.BackgroundColor = RGB(46, 46, 46);
    m.ShadowColor = RGB(0, 0, 0);
    m.AccentColor = RGB(128, 255, 255);

    f.SetBackColor(m.BackgroundColor);
    f("ProgramsCont", 0).SetBackColor(m.BackgroundColor);
    f("ProgramsCont", 1).SetBackColor(m.BackgroundColor);
    f("ProgramsCont", 1).SetHeight(f("ProgramsCont", 0).Height());
    forms::Control& info = f("InfoText");
    const forms::Control& list = f("ProgramsCont", 0);
    info.SetBackColor(m.BackgroundColor);
    info.SetTop(list.Top());
    info.SetLeft(list.Left());
    info.SetWidth(list.Width());
    info.SetHeight(list.Height());
    info.SetVisible(false);
    f("AboutImage").SetVisible(false);
    forms::Control& helpPanel = f("HelpImage", 0);
    // Exactly one panel height above the window, -3900 for the design's 3900, so the panel's lower
    // edge meets the window's top.
    helpPanel.SetTop(helpPanel.Height() * -1);
    helpPanel.SetVisible(false);
    forms::Control& helpLabel = f("HelpLabel");
    // Centres the label in its frame: (4770 - 4575) / 2 = 97.5 with the design's widths.
    helpLabel.SetLeft((f("HelpImage", 5).Width() - helpLabel.Width()) / 2.0f);
    f("HelpScroll").SetValue(0);
    // A tenth of the text box's height less 120, taken after the box has its list size: (2460 -
    // 120) / 10 = 234.
    m.InfoDirection = (info.Height() - 120.0f) / 10.0f;
    // Needs IdleButtonIndex from above; pointing at the idle element means that no real button is
    // hot.
    m.HotButton = &f("MainButtons", m.IdleButtonIndex);
    m.MenusForm("MenuComm0").SetEnabled(false);
    // The CD-Rom items have no action: they show as the design has them,
    // disabled, so that the menu offers nothing that does nothing.
    for (int i = 0; i < m.MenusForm.Array("MenuComm1").Count(); ++i) m.MenusForm("MenuComm1", i).SetEnabled(false);
}

} // namespace pellomire
