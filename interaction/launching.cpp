/*
 * Looks up a title's command by its index and hands it to the process starter; an os::RuntimeError
 * from there ends in an error box.
 */
#include "interaction/launching.h"

#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"

namespace pellomire {

// An Index outside ProgramCommands makes at() throw, outside the try block below.
void MainPrograms_Click(MainModule& m, int Index) {
    const std::string& command = m.ProgramCommands.at(static_cast<std::size_t>(Index));
    // The root of the medium belongs whole to the program, blanks and all.
    const std::string prefix = os::FindMediumRoot(m.Runtime.CurrentDirectory()).Prefix();
    // With the prefix /media/cd/ the command /media/cd/setup gives 10; a command elsewhere gives
    // 0.
    const std::size_t prefixLength = command.compare(0, prefix.size(), prefix) == 0 ? prefix.size() : 0;
    try {
        const double task = m.System.Processes.Shell(command, prefixLength, 1);
        (void)task;
    } catch (const os::RuntimeError& error) {
        ReportStartFailure(m, error);
    }
}

void ReportStartFailure(MainModule& m, const os::RuntimeError& error) { m.Runtime.ShowErrorBox(error.what()); }

void Pause(MainModule& m, double seconds) { m.Runtime.RunEventsFor(seconds); }

} // namespace pellomire
