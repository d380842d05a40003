#include "app/program.h"

#include "app/command_line.h"
#include "app/menu_run.h"
#include "platform/forms/application.h"
#include "platform/forms/toolkit_notices.h"

namespace pellomire {

namespace {

const Command Menu{ProgramName,
                   "usage: pellomire [--help | --version]\n"
                   "  Run from the medium's root, where autorun.inf lies.\n"};

// --help and --version are answered before the toolkit starts, so they need
// no display. Other options with two dashes are wrong usage; the toolkit's own
// options (one dash, such as -display) are left to it.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (const std::optional<int> answer = AnswerHelpOrVersion(Menu, argument)) return answer;
        if (argument.rfind("--", 0) == 0) return BadUsage(Menu, "unknown option " + argument);
    }
    return std::nullopt;
}

} // namespace

int RunPellomire(int argc, char** argv) {
    if (const std::optional<int> answer = AnswerCommandLine(argc, argv)) return *answer;
    forms::DropRuntimeFolderNotice();
    forms::Application application(argc, argv, "Pellomire", ProgramName);
    os::SystemProcessStarter processes;
    os::LogindPowerService power;
    forms::DesktopWindowManager windows;
    MenuRun run(application.Services(), SystemServices{processes, power, windows}, {}, application.ProgramDirectory());
    return application.Run(run.m.MainForm);
}

} // namespace pellomire
