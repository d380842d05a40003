// The fuzz target of the configuration reader and the text loaders: each input
// becomes a medium (autorun.inf, Info.txt, Help.dat; see medium_input.h) in a
// folder of a memory file system, and a fresh run of the program starts up from
// it as the real program does, with quiet services.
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

#include "app/menu_run.h"
#include "app/start_up.h"
#include "fuzz/medium_input.h"
#include "fuzz/start_up_check.h"
#include "platform/application.h"
#include "platform/quiet_services.h"
#include "platform/runtime_error.h"
#include "platform/text_encoding.h"

namespace pellomire_fuzz {

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "autorun_fuzzer: FINDING: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(stderr, "autorun_fuzzer:   %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Start-up starts no program and asks for no shut-down: a request is a finding.
struct StartIsAFinding : forms::NoProcesses {
    double Shell(const std::string& commandLine, std::size_t, int) override {
        Finding("start-up tried to start a program", commandLine);
    }
};
struct ShutDownIsAFinding : forms::NoPower {
    bool ExitWindowsEx(std::int32_t, std::int32_t) override { Finding("start-up asked to shut down"); }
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
void CheckClearError(const forms::RuntimeError& error) {
    const std::string message = error.what();
    const std::string folder = mediumFolder + "/";
    if (error.File().compare(0, folder.size(), folder) != 0 || error.File().size() == folder.size())
        Finding("the start-up error does not name a file of the medium", message);
    if (error.Text().empty()) Finding("the start-up error does not say what is wrong", message);
    if (forms::DecodeToUtf8(message, forms::Encoding::Utf8) != message)
        Finding("the start-up error is not valid UTF-8", message);
}

// After a start-up: a scroll bar that is shown goes to its end and back, as the
// user can move it, and each position is taken without an error.
void ScrollToBothEnds(forms::Runtime& runtime, const forms::KeptErrors& errors, forms::Control& bar) {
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
    application = new forms::Application(argc, argv, "Pellomire", pellomire::ProgramName);
    mediumFolder = MakeMediumFolder();
    std::atexit(RemoveMedium);
}

Outcome RunInput(const std::string& bytes, std::string* message) {
    Prepare();
    WriteMedium(SplitInput(bytes));

    forms::QuietServices quiet;
    StartIsAFinding processes;
    ShutDownIsAFinding power;
    pellomire::MenuRun run(quiet.ForRuntime(), {processes, power, quiet.windows}, mediumFolder, mediumFolder);
    try {
        pellomire::Form_Load(run.m);
    } catch (const forms::RuntimeError& error) {
        CheckClearError(error);
        if (message) *message = error.what();
        return Outcome::Rejected;
    } catch (const std::exception& error) {
        Finding("start-up failed with an exception that is not a RuntimeError", error.what());
    }
    if (run.Ended()) Finding("start-up ended the program without an error");
    ScrollToBothEnds(run.runtime, quiet.errors, run.m.MainForm("HelpScroll"));
    ScrollToBothEnds(run.runtime, quiet.errors, run.m.MainForm("ProgramsScroll"));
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
