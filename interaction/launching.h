#pragma once
#include "platform/system/runtime_error.h"
#include "state/main_module.h"

namespace pellomire {

// Starts the clicked title's command line; the menu stays open and unchanged.
// A command that cannot be started is reported in a message box.
void MainPrograms_Click(MainModule& m, int Index);

// A start that failed, at once or later (a document that no application
// opens): its message box; the menu stays open.
void ReportStartFailure(MainModule& m, const os::RuntimeError& error);

// Waits `seconds` while the runtime keeps dispatching events, so the window
// stays alive; the processor sleeps when there are none. Returns at once for 0
// or less. The help panel's slide and the quit sequence wait with it.
void Pause(MainModule& m, double seconds);

} // namespace pellomire
