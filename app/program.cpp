#include "app/program.h"

#include "app/event_wiring.h"
#include "platform/application.h"
#include "state/main_module.h"
#include "window/window_design.h"

namespace pellomire {

int RunPellomire(int argc, char** argv) {
    forms::Application application(argc, argv, "Pellomire");
    forms::SystemProcessStarter processes;
    forms::LogindPowerService power;
    forms::DesktopWindowManager windows;
    MainModule m(application.GetRuntime(), SystemServices{processes, power, windows}, MainFormDesign(),
                 MenusFormDesign());
    WireEvents(m);
    return application.Run(m.MainForm);
}

} // namespace pellomire
