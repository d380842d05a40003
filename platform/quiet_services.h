#pragma once
// Services that show, start and request nothing, for a run of the menu that
// nobody watches (the author's checker, the fuzz target) and as the base of a
// test's recording doubles. The error stream keeps what it is told.
#include <cstdint>
#include <string>
#include <vector>

#include "power.h"
#include "process_starter.h"
#include "runtime_error.h"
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
    void Report(const RuntimeError& error, const std::string& line) override;

    std::vector<RuntimeError> failures;
    std::vector<std::string> lines;
};

// Leaves no event loop: the run has none of its own.
class NoEventLoopExit : public ProgramExit {
public:
    void Exit(int) override {}
};

// Starts nothing. With `failWith` set, a start fails as one that cannot be
// made, for that reason; otherwise it returns the task number 0.
class NoProcesses : public ProcessStarter {
public:
    double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) override;

    std::string failWith;
};

// Requests no shut-down and says so.
class NoPower : public PowerService {
public:
    bool ExitWindowsEx(std::int32_t, std::int32_t) override { return false; }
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
    NoProcesses processes;
    NoPower power;
    NoWindowManager windows;
};

} // namespace forms
