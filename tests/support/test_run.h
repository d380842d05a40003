#pragma once
// One run of the program for a test: recording doubles of the system services,
// a runtime, and the shared state with both forms built from their designs.
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"
#include "state/main_module.h"

namespace testsupport {

struct RecordingMessageBoxes : forms::MessageBoxService {
    std::vector<std::string> errors;
    std::vector<std::string> informations;
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string& text) override { informations.push_back(text); }
};

struct RecordingErrorStream : forms::ErrorStream {
    std::vector<std::string> lines;
    void WriteLine(const std::string& line) override { lines.push_back(line); }
};

struct RecordingProcesses : forms::ProcessStarter {
    std::vector<std::string> started;  // each command line, with "|" after the prefix
    std::string failWith;              // when set, starting throws this reason
    double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) override;
};

struct RecordingPower : forms::PowerService {
    std::vector<int> flags;
    bool ExitWindowsEx(std::int32_t f, std::int32_t) override {
        flags.push_back(f);
        return true;
    }
};

struct RecordingWindows : forms::WindowManager {
    std::vector<std::string> calls;
    void ReleaseCapture() override { calls.push_back("ReleaseCapture"); }
    std::int32_t SendMessageA(std::uintptr_t, std::int32_t message, std::int32_t wParam, std::int32_t lParam) override {
        calls.push_back("SendMessageA " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                        std::to_string(lParam));
        return 0;
    }
};

struct RecordingExit : forms::ProgramExit {
    std::vector<int> statuses;
    void Exit(int status) override { statuses.push_back(status); }
};

// Registers the program's fonts once for the test process.
void PrepareFonts();

class TestRun {
public:
    // The current directory and the program's directory of the run.
    TestRun(const std::string& currentDirectory, const std::string& programDirectory);

    // Raises the main form's Load, as the program does at start.
    void Load();
    // Load, then show the window and wait until it is exposed.
    void LoadAndShow();
    bool Ended() const { return runtime.Ended(); }
    // The one error line reported, or "" when none was.
    std::string ReportedError() const;

    RecordingMessageBoxes boxes;
    RecordingErrorStream errors;
    RecordingExit exit;
    RecordingProcesses processes;
    RecordingPower power;
    RecordingWindows windows;
    forms::Runtime runtime;
    pellomire::MainModule m;
};

} // namespace testsupport
