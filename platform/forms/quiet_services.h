#pragma once
// Services that show, start and request nothing, for a run of the menu that
// nobody watches (the author's checker, the fuzz target) and as the base of a
// test's recording doubles: the runtime's and the window manager's here, the
// system's in platform/system/quiet_services.h. The error stream keeps what it
// is told.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/quiet_services.h"
#include "platform/system/runtime_error.h"
#include "services.h"
#include "window_manager.h"

namespace forms {

class QuietMessageBoxes : public MessageBoxService {
public:
    void ShowError(const std::string&) override {}
    void ShowInformation(const std::string&) override {}
};

// Keeps each error that ended a run, and its report line.
class KeptErrors : public ErrorStream {
public:
    void Report(const os::RuntimeError& error, const std::string& line) override;

    std::vector<os::RuntimeError> failures;
    std::vector<std::string> lines;
};

// Leaves no event loop: the run has none of its own.
class NoEventLoopExit : public ProgramExit {
public:
    void Exit(int) override {}
};

class NoWindowManager : public WindowManager {
public:
    void ReleaseCapture() override {}
    std::int32_t SendMessageA(std::uintptr_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }
};

// One of each quiet service.
struct QuietServices {
    RuntimeServices ForRuntime() { return {boxes, errors, exit}; }

    QuietMessageBoxes boxes;
    KeptErrors errors;
    NoEventLoopExit exit;
    os::NoProcesses processes;
    os::NoPower power;
    NoWindowManager windows;
};

} // namespace forms
