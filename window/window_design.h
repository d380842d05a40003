#pragma once
// The designs of the two forms, as tables, and the names of the numbers that
// the program reads in them.
#include "platform/forms/design.h"

namespace pellomire {

const forms::FormDesign& MainFormDesign();
const forms::FormDesign& MenusFormDesign();

// The buttons: the index of each pair MainButtons(i), UnderButton(i).
enum MainButtonIndex : int {
    QuitButton = 0,
    AboutButton = 1,
    RunButton = 2,
    InfoButton = 3,
    HelpButton = 4,
    MinimiseButton = 5,
    CloseButton = 6,
    HelpCloseButton = 7, // the help screen's Close button, on the help panel
    IdleButton = 8,      // no picture: the hot button when none is hot
};

// The list area fits up to this many titles; with more, the titles keep a
// fixed pitch and the list scrolls.
constexpr int MaxFittedPrograms = 7;

} // namespace pellomire
