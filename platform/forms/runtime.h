#pragma once
// The runtime of one run of the program: the dispatcher that runs every event
// handler and reports a failing operation at one place, the end of the program,
// waiting while events are dispatched, the clock, the screen, the file slot,
// the pictures.
#include <functional>
#include <string>
#include <vector>

#include "pictures.h"
#include "platform/system/file_slot.h"
#include "services.h"

class QEventLoop;

namespace os {
class RuntimeError;
}

namespace forms {

// "PROGRAM: what failed": how the program reports a failure, on standard error
// and in a message box.
std::string ReportLine(const std::string& programName, const std::string& what);

// Thrown by EndProgram to unwind every handler that is still running, also those
// that wait in a nested event loop. It is not an error.
struct ProgramEnded {
    int exitCode;
};

class Runtime {
public:
    // `programName` begins every report of a failure.
    Runtime(std::string programName, const RuntimeServices& services);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Runs an event handler. A RuntimeError (or any other exception) is reported
    // as "PROGRAM: what failed" on the error stream and in a message box, and
    // ends the program with status 1. Once the program has ended, nothing runs.
    void Dispatch(const std::function<void()>& handler);

    // Ends the program at once: unwinds every running handler and ends the event
    // loop with `status`. No further event of any form runs.
    [[noreturn]] void EndProgram(int status);
    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

    // Processes the pending events once.
    void DoEvents();
    // Runs the event loop for `seconds` on a monotonic clock, so pending events are
    // dispatched and the processor sleeps when there are none. Returns at once,
    // dispatching nothing, for 0 or less.
    void RunEventsFor(double seconds);

    // Seconds since midnight, local time.
    double Timer() const;
    // Screen size in twips.
    double ScreenWidth() const;
    double ScreenHeight() const;

    // The current directory, and the directory of the program's own file.
    std::string CurrentDirectory() const;
    const std::string& ProgramDirectory() const { return programDirectory_; }
    void SetProgramDirectory(std::string directory) { programDirectory_ = std::move(directory); }
    // Replaces the process's current directory for this run (tests of media).
    void OverrideCurrentDirectory(std::string directory) { currentDirectory_ = std::move(directory); }

    os::FileSlot& Files() { return files_; }
    forms::Pictures& Pictures() { return pictures_; }
    MessageBoxService& MessageBoxes() { return messageBoxes_; }
    // The fonts that draw the controls' texts, while an application runs; a
    // caption or text is given to them before it is laid out.
    void SetTextFonts(TextFonts* fonts);
    void CoverText(const std::string& text) {
        if (textFonts_) textFonts_->Cover(text);
    }
    // Shows an error box, whose text (which may quote the medium's titles) the
    // fonts take in first.
    void ShowErrorBox(const std::string& text) {
        CoverText(text);
        messageBoxes_.ShowError(text);
    }

private:
    void Fail(const os::RuntimeError& error);
    void EndEventLoops(int status);

    std::string programName_;
    MessageBoxService& messageBoxes_;
    ErrorStream& errors_;
    ProgramExit& exit_;
    TextFonts* textFonts_ = nullptr;
    os::FileSlot files_;
    forms::Pictures pictures_;
    std::string programDirectory_ = "/";
    std::string currentDirectory_;
    std::vector<QEventLoop*> waitingLoops_; // RunEventsFor's loops, innermost last
    bool ended_ = false;
    int exitStatus_ = 0;
};

} // namespace forms
