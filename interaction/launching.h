#pragma once
#include "state/main_module.h"

namespace pellomire {

// Starts the clicked title's command line; the menu stays open and unchanged.
// A command that cannot be started is reported in a message box.
void MainPrograms_Click(MainModule& m, int Index);

} // namespace pellomire
