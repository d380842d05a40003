#pragma once
// One run of the menu: the runtime over the services it is given, its current
// and program directories, the shared state with both forms built from their
// designs, and the event handlers wired. The program makes one with the real
// services; the author's checker, the fuzz target and the tests with quiet ones.
#include <string>
#include <vector>

#include "platform/forms/runtime.h"
#include "platform/forms/services.h"
#include "platform/system/languages.h"
#include "state/main_module.h"

namespace pellomire {

// The name that begins the program's report of a failure.
inline constexpr char ProgramName[] = "pellomire";

class MenuRun {
public:
    // An empty `currentDirectory` is the process's own. `languages` are the
    // user's, most wanted first: they choose the section of autorun.inf.
    MenuRun(const forms::RuntimeServices& runtimeServices, const SystemServices& system,
            const std::string& currentDirectory, const std::string& programDirectory,
            std::vector<std::string> languages = os::UserLanguages());
    ~MenuRun();
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    // Raises the main form's Load, as the program does at start.
    void Load() { m.MainForm.RaiseLoad(); }
    bool Ended() const { return runtime.Ended(); }

    forms::Runtime runtime;
    MainModule m;
};

} // namespace pellomire
