#pragma once
#include "state/main_module.h"

namespace pellomire {

// The start-up sequence, in order: appearance, configuration, the skin's colours,
// texts, buttons, list.
void StartUp(MainModule& m);
// The main window's Load event: start-up, then the list at its top.
void Form_Load(MainModule& m);
// The main window's Activate event, raised when it is shown at the end of
// start-up: the list's scroll bar gets the focus when the list scrolls.
void Form_Activate(MainModule& m);

} // namespace pellomire
