#include "app/menu_run.h"

#include <utility>

#include "app/event_wiring.h"
#include "window/picture_files.h"
#include "window/window_design.h"

namespace pellomire {

MenuRun::MenuRun(const forms::RuntimeServices& runtimeServices, const SystemServices& system,
                 const std::string& currentDirectory, const std::string& programDirectory,
                 std::vector<std::string> languages)
    : runtime(ProgramName, runtimeServices), m(runtime, system, MainFormDesign(), MenusFormDesign()) {
    m.Languages = std::move(languages);
    runtime.OverrideCurrentDirectory(currentDirectory);
    runtime.SetProgramDirectory(programDirectory);
    runtime.Pictures().UseMediumFolder(programDirectory, MediumPictureFolder, PictureFiles());
    WireEvents(m);
}

// The services may outlive the run (the program's own do): none calls into it
// once it is gone.
MenuRun::~MenuRun() { UnwireEvents(m); }

} // namespace pellomire
