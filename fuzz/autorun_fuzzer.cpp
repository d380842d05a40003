// The fuzz target of the configuration reader and the text loaders: each input
// becomes a medium (autorun.inf, Info.txt, Help.dat; see medium_input.h) in a
// folder of a memory file system, and a fresh run of the program starts up from
// it as the real program does, with doubles for the system services.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/event_wiring.h"
#include "state/main_module.h"
#include "app/start_up.h"
#include "fuzz/medium_input.h"
#include "fuzz/start_up_check.h"
#include "platform/application.h"
#include "platform/runtime.h"
#include "platform/runtime_error.h"
#include "platform/services.h"
#include "platform/text_encoding.h"
#include "window/window_design.h"

namespace pellomire_fuzz {

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "autorun_fuzzer: FINDING: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(stderr, "autorun_fuzzer:   %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The doubles of one run. Start-up shows no message box, starts no program,
// asks for no shut-down and drags no window; the error stream records.
struct QuietMessageBoxes : forms::MessageBoxService {
    void ShowError(const std::string&) override {}
    void ShowInformation(const std::string&) override {}
};
struct RecordingErrors : forms::ErrorStream {
    std::vector<std::string> lines;
    void WriteLine(const std::string& line) override { lines.push_back(line); }
};
struct NoExit : forms::ProgramExit {
    void Exit(int) override {}
};
struct NoProcesses : forms::ProcessStarter {
    double Shell(const std::string& commandLine, std::size_t, int) override {
        Finding("start-up tried to start a program", commandLine);
    }
};
struct NoPower : forms::PowerService {
    bool ExitWindowsEx(std::int32_t, std::int32_t) override { Finding("start-up asked to shut down"); }
};
struct NoWindows : forms::WindowManager {
    void ReleaseCapture() override {}
    std::int32_t SendMessageA(std::uintptr_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }
};

// The folder that every input is written to, removed when the process ends.
std::string mediumFolder;

void RemoveMedium() {
    if (mediumFolder.empty()) return;
    for (const char* name : {"autorun.inf", "Info.txt", "Help.dat"}) unlink((mediumFolder + "/" + name).c_str());
    rmdir(mediumFolder.c_str());
}

std::string MakeMediumFolder() {
    // A memory file system where there is one: one input is three small writes.
    std::vector<std::string> bases = {"/dev/shm"};
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.emplace_back(tmp);
    bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string pattern = base + "/pellomire-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) continue;
        char resolved[PATH_MAX];
        if (!realpath(pattern.c_str(), resolved)) {
            rmdir(pattern.c_str());
            continue;
        }
        return resolved;
    }
    Finding("cannot make a folder for the medium", std::strerror(errno));
}

void WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = mediumFolder + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Finding("cannot write " + path, std::strerror(errno));
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + at, bytes.size() - at);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) Finding("cannot write " + path, std::strerror(errno));
        at += static_cast<std::size_t>(count);
    }
    close(fd);
}

void WriteMedium(const MediumInput& input) {
    WriteFile("autorun.inf", input.autorun);
    if (input.info) WriteFile("Info.txt", *input.info);
    else unlink((mediumFolder + "/Info.txt").c_str());
    WriteFile("Help.dat", input.help);
}

// A clear error names the file of the medium that is wrong, then says what is
// wrong with it, as valid text.
void CheckClearError(const std::string& message) {
    const std::string folder = mediumFolder + "/";
    if (message.compare(0, folder.size(), folder) != 0)
        Finding("the start-up error does not name a file of the medium", message);
    const std::size_t colon = message.find(": ", folder.size());
    if (colon == std::string::npos || colon + 2 >= message.size())
        Finding("the start-up error does not say what is wrong", message);
    if (forms::DecodeToUtf8(message, forms::Encoding::Utf8) != message)
        Finding("the start-up error is not valid UTF-8", message);
}

// After a start-up: a scroll bar that is shown goes to its end and back, as the
// user can move it, and each position is taken without an error.
void ScrollToBothEnds(forms::Runtime& runtime, const RecordingErrors& errors, forms::Control& bar) {
    if (!bar.Visible()) return;
    for (const double value : {static_cast<double>(bar.Max()), 0.0}) {
        bar.SetValue(value);
        if (runtime.Ended())
            Finding("scrolling " + bar.Name() + " to " + std::to_string(value) + " failed",
                    errors.lines.empty() ? std::string() : errors.lines.front());
    }
}

} // namespace

void Prepare() {
    // Made once and kept for the life of the process, as the program's own is.
    static forms::Application* application = nullptr;
    if (application) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to the arguments for the life of the application.
    static int argc = 1;
    static char name[] = "autorun_fuzzer";
    static char* argv[] = {name, nullptr};
    application = new forms::Application(argc, argv, "Pellomire");
    mediumFolder = MakeMediumFolder();
    std::atexit(RemoveMedium);
}

Outcome RunInput(const std::string& bytes, std::string* message) {
    Prepare();
    WriteMedium(SplitInput(bytes));

    QuietMessageBoxes boxes;
    RecordingErrors errors;
    NoExit exit;
    NoProcesses processes;
    NoPower power;
    NoWindows windows;
    forms::Runtime runtime(boxes, errors, exit);
    runtime.OverrideCurrentDirectory(mediumFolder);
    runtime.SetProgramDirectory(mediumFolder);
    pellomire::MainModule m(runtime, pellomire::SystemServices{processes, power, windows},
                            pellomire::MainFormDesign(), pellomire::MenusFormDesign());
    pellomire::WireEvents(m);

    try {
        pellomire::Form_Load(m);
    } catch (const forms::RuntimeError& error) {
        CheckClearError(error.what());
        if (message) *message = error.what();
        return Outcome::Rejected;
    } catch (const std::exception& error) {
        Finding("start-up failed with an exception that is not a RuntimeError", error.what());
    }
    if (runtime.Ended()) Finding("start-up ended the program without an error");
    ScrollToBothEnds(runtime, errors, m.MainForm("HelpScroll"));
    ScrollToBothEnds(runtime, errors, m.MainForm("ProgramsScroll"));
    return Outcome::Started;
}

} // namespace pellomire_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pellomire_fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pellomire_fuzz::RunInput(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
