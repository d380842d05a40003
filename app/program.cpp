#include "app/program.h"

#include "app/menu_run.h"
#include "platform/application.h"
#include "platform/toolkit_notices.h"

namespace pellomire {

int RunPellomire(int argc, char** argv) {
    forms::DropRuntimeFolderNotice();
    forms::Application application(argc, argv, "Pellomire", ProgramName);
    forms::SystemProcessStarter processes;
    forms::LogindPowerService power;
    forms::DesktopWindowManager windows;
    MenuRun run(application.Services(), SystemServices{processes, power, windows}, {},
                application.ProgramDirectory());
    return application.Run(run.m.MainForm);
}

} // namespace pellomire
