#pragma once
// One run of the menu as the checker makes it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_run.h"
#include "platform/forms/quiet_services.h"
#include "platform/forms/window_picture.h"
#include "platform/system/runtime_error.h"

namespace pellomire {

// One run of the menu from the medium's root, with its program file there, as
// a user of `languages` (most wanted first; none: the plain section) starts
// it: nothing is shown, started or requested; the error that ends it is kept.
struct CheckRun : forms::QuietServices, MenuRun {
    explicit CheckRun(const std::string& root, std::vector<std::string> languages = {})
        : MenuRun(ForRuntime(), SystemServices{processes, power, windows}, root, root, std::move(languages)) {
        processes.failWith = "the checker starts no program";
    }

    // Loads the main window as the program does at start and shows it. Returns
    // the error that ended the run, when it ended.
    std::optional<os::RuntimeError> Start() {
        Load();
        if (!Ended()) exposed = forms::ShowUntilExposed(m.MainForm);
        if (!Ended()) return std::nullopt;
        if (errors.failures.empty()) return os::RuntimeError("the menu ended while it started");
        return errors.failures.front();
    }

    bool exposed = false; // the window was shown and exposed
};

} // namespace pellomire
