#pragma once
// The Utilities popup menu and the system commands behind it.
#include "state/main_module.h"

namespace pellomire {

// Shows the items of MenusForm's Menustitle as a popup at the pointer.
void PopUpUtilitiesMenu(MainModule& m);
// Asks the operating system to shut down (flags 1) or restart (2, 3).
void MenuComm_Click(MainModule& m, int Index);

} // namespace pellomire
