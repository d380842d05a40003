#pragma once
// The start service: starts a command line as a program, detached, without a
// shell. The command line is split by the Windows command-line rules; its first
// `prefixLength` bytes (the root of the medium) always belong whole to the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime_error.h"

namespace os {

// How a command line is to be started, worked out from the files on disk.
struct StartPlan {
    std::string program;                // the file that exec runs
    std::vector<std::string> arguments; // argv[1..]
    std::string commandFile;            // the program part of the command, resolved
    enum class Via { Direct, Interpreter, DynamicLoader, DesktopOpen } via = Via::Direct;
};

// Splits `text` by the Windows command-line rules: blanks and tabs separate words,
// double quotes group (also in the middle of a word), \" is a quote and so is ""
// inside quotes, 2n backslashes before a quote are n backslashes, other
// backslashes are literal.
std::vector<std::string> SplitCommandLine(const std::string& text);

// Works out how to start `commandLine`, of which the first `prefixLength` bytes
// are the prefix that belongs whole to the program path, used as it is.
// Backslashes in the program part are folder separators; each part is resolved
// exactly, else ignoring letter case. Throws RuntimeError naming the command
// and the reason when it cannot be started (no such file, a folder, an empty
// file, no permission, no interpreter, a program for another system, no
// application to open it). A script's relative interpreter is looked for in
// `currentDirectory`, the one the program will start in (empty: the process's).
StartPlan PlanStart(const std::string& commandLine, std::size_t prefixLength, const std::string& currentDirectory = {});

// The error of a command line that cannot be started:
// cannot start "COMMAND LINE": reason, with a bounded part of a long command.
RuntimeError StartFailure(const std::string& commandLine, const std::string& reason,
                          ErrorKind kind = ErrorKind::StartFailed);

class ProcessStarter {
public:
    // Told of a start that fails after Shell has returned: a document that no
    // application opens. It is called from the event loop.
    using LateFailureReceiver = std::function<void(const RuntimeError&)>;

    virtual ~ProcessStarter() = default;
    // Starts the command line with a normal window and returns the task number
    // (the process id). Throws RuntimeError when it cannot be started.
    virtual double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) = 0;

    // Where the failures that come after Shell has returned go; an empty
    // receiver drops them.
    void ReceiveLateFailures(LateFailureReceiver receiver) { lateFailures_ = std::move(receiver); }

protected:
    void ReportLateFailure(const RuntimeError& error) const {
        if (lateFailures_) lateFailures_(error);
    }

private:
    LateFailureReceiver lateFailures_;
};

// The real one: PlanStart, then a process that inherits the current directory
// and the environment, in a session of its own; the caller does not wait for
// it. A program is started detached. The opener of a document (xdg-open) is
// watched from the event loop until it ends: its exit status 3 (no application
// for the file) or 4 (the opening failed) is reported as a late failure, any
// other is none of the menu's business. An opener still running when the
// starter goes is left to run.
class SystemProcessStarter : public ProcessStarter {
public:
    SystemProcessStarter();
    ~SystemProcessStarter() override;
    SystemProcessStarter(const SystemProcessStarter&) = delete;
    SystemProcessStarter& operator=(const SystemProcessStarter&) = delete;

    double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) override;

private:
    struct OpenerWatch;
    struct Openers;
    // Reads the status of an opener whose end its descriptor shows.
    void OpenerEnded(OpenerWatch* watched);
    std::unique_ptr<Openers> openers_;
};

} // namespace os
