/*
 * Holds the main form and the menu form as static tables, each built on the first call and
 * returned by reference. Other code finds controls by the names and indices given here, with -1
 * for a control that stands alone, so a renamed or renumbered row must be changed there too. The
 * UnderButton positions are provisional, since PlaceButtons copies those of MainButtons; both
 * halves of a pair must therefore share a container, as positions count from it. The idle button
 * has to stay the last of its array, because InitAppearance takes its index from the count.
 */
#include "window/window_design.h"

namespace pellomire {

using forms::Kind;

// Each container's controls are listed topmost first; a container comes before
// the controls it holds.
const forms::FormDesign& MainFormDesign() {
    // A table, a row to a control, laid out by hand.
    // clang-format off
    static const forms::FormDesign design{
        "MainForm", 6000, 3900, "Caption=Pellomire; BorderStyle=0; Picture=P1; Icon=P2",
        {
            // kind, name, index, container, index, left, top, width, height, tab index, further values
            {Kind::PictureBox, "HelpImage", 0, "Form", -1, 0, 0, 6000, 3900, 1, "AccessibleName=Help screen"},
            {Kind::PictureBox, "HelpImage", 5, "HelpImage", 0, 615, 615, 4770, 2055, 2, "Picture=P3"},
            {Kind::VScrollBar, "HelpScroll", -1, "HelpImage", 5, 4560, 0, 200, 2055, 4,
             "Max=255; LargeChange=255; Value=1; Min=0; SmallChange=1; AccessibleName=Help text"},
            {Kind::Label, "HelpLabel", -1, "HelpImage", 5, 0, 0, 4575, 195, 3,
             "Caption=Label1; ForeColor=RGB(255, 255, 255); BackStyle=0; AutoSize; WordWrap; AccessibleName=Help text"},
            {Kind::Image, "UnderButton", 7, "HelpImage", 0, 0, 0, 975, 495, -1,
             "AccessibleName=Close help; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Slides the help screen away"},
            {Kind::Image, "MainButtons", 7, "HelpImage", 0, 4335, 2775, 960, 480, -1, "Picture=P4"},
            {Kind::Image, "HelpImageM", -1, "HelpImage", 0, 0, 0, 6000, 3915, -1, "Picture=P5; Stretch"},
            {Kind::TextBox, "InfoText", -1, "Form", -1, 2160, 720, 3135, 2460, 0,
             "ForeColor=RGB(0, 128, 128); BackColor=RGB(64, 64, 64); MultiLine; VerticalScrollBar; Locked; "
             "AccessibleName=Information"},
            {Kind::PictureBox, "ProgramsCont", 0, "Form", -1, 2160, 720, 3135, 2460, 5, "AccessibleName=Programs"},
            {Kind::VScrollBar, "ProgramsScroll", -1, "ProgramsCont", 0, 2940, 0, 195, 2460, 9,
             "LargeChange=30000; Value=0; AccessibleName=Program list"},
            {Kind::PictureBox, "ProgramsCont", 1, "ProgramsCont", 0, 0, -32850, 2895, 2450, 6, ""},
            {Kind::Label, "MainPrograms", 0, "ProgramsCont", 1, 0, 0, 2775, 270, 7,
             "Caption=MainPrograms; ForeColor=RGB(255, 255, 255); Alignment=2; BackStyle=0; "
             "FontName=Arial; FontBold; FontSize=9; AccessibleButton; AccessibleDescription=Starts {Caption}"},
            {Kind::Label, "MainShadows", 0, "ProgramsCont", 1, 0, 0, 2775, 270, 8,
             "Caption=MainShadows; ForeColor=RGB(128, 255, 128); Alignment=2; BackStyle=0; "
             "FontName=Arial; FontBold; FontSize=9; TakesMouse=False; Decoration"},
            {Kind::Image, "AboutImage", -1, "Form", -1, 1680, 330, 4020, 3240, -1,
             "Picture=P6; AccessibleName=About Pellomire"},
            {Kind::Image, "UnderButton", 8, "Form", -1, 5040, 240, 615, 255, -1, ""},
            {Kind::Image, "MainButtons", 8, "Form", -1, 5280, 240, 375, 255, -1, ""},
            {Kind::Image, "UnderButton", 6, "Form", -1, 2400, 600, 375, 255, -1,
             "AccessibleName=Close; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Closes the menu"},
            {Kind::Image, "UnderButton", 5, "Form", -1, 2040, 480, 375, 255, -1,
             "AccessibleName=Minimise; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Minimises the window"},
            {Kind::Image, "UnderButton", 4, "Form", -1, 2040, 480, 375, 255, -1,
             "AccessibleName=Help; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Slides the help screen in"},
            {Kind::Image, "UnderButton", 3, "Form", -1, 1800, 480, 1215, 495, -1,
             "AccessibleName=Info; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Shows the information text in place of the list of programs"},
            {Kind::Image, "UnderButton", 2, "Form", -1, 1800, 480, 1215, 495, -1,
             "AccessibleName=Run; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Shows the list of programs again"},
            {Kind::Image, "UnderButton", 0, "Form", -1, 1800, 480, 1215, 495, -1,
             "AccessibleName=Quit; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Closes the menu"},
            {Kind::Image, "UnderButton", 1, "Form", -1, 1800, 480, 1215, 495, -1,
             "AccessibleName=About; AccessibleButton; HitAreaOf=MainButtons; "
             "AccessibleDescription=Shows the about picture while held down: Pellomire, start-up menu for "
             "software media, version " PELLOMIRE_VERSION},
            {Kind::Image, "MainButtons", 0, "Form", -1, 560, 2905, 960, 480, -1, "Picture=P7"},
            {Kind::Image, "MainButtons", 1, "Form", -1, 560, 2265, 960, 480, -1, "Picture=P8"},
            {Kind::Image, "MainButtons", 2, "Form", -1, 560, 1585, 960, 480, -1, "Picture=P9"},
            {Kind::Image, "MainButtons", 3, "Form", -1, 555, 905, 960, 480, -1, "Picture=P10"},
            {Kind::Image, "MainButtons", 6, "Form", -1, 1280, 480, 360, 180, -1, "Picture=P13"},
            {Kind::Image, "MainButtons", 5, "Form", -1, 840, 480, 360, 180, -1, "Picture=P12"},
            {Kind::Image, "MainButtons", 4, "Form", -1, 440, 480, 360, 180, -1, "Picture=P11"},
        },
        {}};
    // clang-format on
    return design;
}

// This form has no controls, just menu rows. A row's parent follows from order and level: it
// belongs to the nearest row above with a lower level, so the three MenuComm rows fall under
// Shutdown and the MenuComm1 rows under CD-Rom. Moving a row can thus put it into another submenu.
// InitAppearance disables MenuComm0, the heading, and goes through MenuComm1 from 0 to its count
// less one, so those indices must run without gaps.
const forms::FormDesign& MenusFormDesign() {
    // A table, a row to a control, laid out by hand.
    // clang-format off
    static const forms::FormDesign design{
        "MenusForm", 4800, 3600, "Caption=MenusForm",
        {},
        {
            // name, index, level, caption, further values
            {"Menustitle", -1, 1, "Utilities", ""},
            {"MenuComm0", -1, 2, "Utilities", ""},
            {"Seperator", -1, 2, "-", ""},
            {"MenuMenus", 0, 2, "Shutdown", ""},
            {"MenuComm", 0, 3, "ShutDown Computer", ""},
            {"MenuComm", 1, 3, "Restart Computer", ""},
            // Both restart flags: on Linux the whole system restarts, as it says.
            {"MenuComm", 2, 3, "Restart Linux", ""},
            {"MenuMenus", 1, 2, "CD-Rom", ""},
            {"MenuComm1", 0, 3, "Eject CD", ""},
            {"MenuComm1", 1, 3, "Insert CD", ""},
            {"MenuComm1", 2, 3, "CD Information", ""},
        }};
    // clang-format on
    return design;
}

} // namespace pellomire
