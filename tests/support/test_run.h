#pragma once
// One run of the program for a test: the quiet services with recording on top,
// and the run of the menu over them.
#include <string>
#include <vector>

#include "app/menu_run.h"
#include "platform/forms/quiet_services.h"

namespace testsupport {

struct RecordingMessageBoxes : forms::QuietMessageBoxes {
    std::vector<std::string> errors;
    std::vector<std::string> informations;
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string& text) override { informations.push_back(text); }
};

// The quiet error stream keeps every report already.
using RecordingErrorStream = forms::KeptErrors;

// With `failWith` set, starting throws that reason. FailLater reports a
// failure as the real service does once a start has begun.
struct RecordingProcesses : os::NoProcesses {
    std::vector<std::string> started;  // each command line, with "|" after the prefix
    double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) override;
    void FailLater(const os::RuntimeError& error) const { ReportLateFailure(error); }
};

struct RecordingPower : os::NoPower {
    std::vector<int> flags;
    bool ExitWindowsEx(std::int32_t f, std::int32_t) override {
        flags.push_back(f);
        return true;
    }
};

struct RecordingWindows : forms::NoWindowManager {
    std::vector<std::string> calls;
    void ReleaseCapture() override { calls.push_back("ReleaseCapture"); }
    std::int32_t SendMessageA(std::uintptr_t, std::int32_t message, std::int32_t wParam, std::int32_t lParam) override {
        calls.push_back("SendMessageA " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                        std::to_string(lParam));
        return 0;
    }
};

struct RecordingExit : forms::NoEventLoopExit {
    std::vector<int> statuses;
    void Exit(int status) override { statuses.push_back(status); }
};

// Registers the program's fonts once for the test process.
void PrepareFonts();

struct RecordingServices {
    RecordingMessageBoxes boxes;
    RecordingErrorStream errors;
    RecordingExit exit;
    RecordingProcesses processes;
    RecordingPower power;
    RecordingWindows windows;
};

class TestRun : public RecordingServices, public pellomire::MenuRun {
public:
    // The current directory and the program's directory of the run.
    TestRun(const std::string& currentDirectory, const std::string& programDirectory);

    // Load, then show the window and wait until it is exposed. False when
    // start-up ended the run (ReportedError says why) or the window was never
    // exposed: the caller checks, since a check in here would only leave here.
    [[nodiscard]] bool LoadAndShow();
    // The one error line reported, or "" when none was.
    std::string ReportedError() const;

    // Moves the help text's scroll bar to one unit before its end and to its
    // end, and tells where the text's end stands each time and where the
    // frame's bottom does, in the frame's pixel rows as the runtime places the
    // text: `text` is `frame` when the end of the text shows at the bottom of
    // its frame, and `textUnitBefore` not above it.
    struct HelpBottom {
        int textUnitBefore, text, frame;
    };
    HelpBottom HelpBottomAtTheBarsEnd();
};

} // namespace testsupport
