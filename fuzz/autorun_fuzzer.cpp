// The fuzz target of the configuration reader and the text loaders: each input
// becomes a medium (autorun.inf, Info.txt, Help.dat; see medium_input.h) in a
// folder of a memory file system, and a fresh run of the program starts up from
// it as the real program does, with quiet services.
#include <cerrno>
#include <climits>
#include <cmath>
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
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/pointer.h"
#include "platform/forms/quiet_services.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_picture.h"
#include "platform/system/process_starter.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"

namespace pellomire_fuzz {

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& detail = "") {
    std::fprintf(stderr, "autorun_fuzzer: FINDING: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(stderr, "autorun_fuzzer:   %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The folder that every input is written to, and one beside it for the files
// that the medium's links lead out to; both removed when the process ends.
std::string mediumFolder;
std::string outsideFolder;

// Start-up starts no program and asks for no shut-down: a request is a finding.
// After start-up a click on a title plans its start as the real start service
// does, and fails before anything runs, so that the menu shows its box; the
// command is kept, to see which title the click met.
struct StartIsAFinding : os::NoProcesses {
    double Shell(const std::string& commandLine, std::size_t prefixLength, int) override {
        if (startingUp) Finding("start-up tried to start a program", commandLine);
        started.push_back(commandLine);
        os::PlanStart(commandLine, prefixLength, mediumFolder);
        throw os::StartFailure(commandLine, "the fuzz target starts no program");
    }
    bool startingUp = true;
    std::vector<std::string> started;
};
struct ShutDownIsAFinding : os::NoPower {
    bool ExitWindowsEx(std::int32_t, std::int32_t) override { Finding("start-up asked to shut down"); }
};
// Keeps the message boxes' texts.
struct KeptBoxes : forms::QuietMessageBoxes {
    void ShowError(const std::string& text) override { texts.push_back(text); }
    void ShowInformation(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

const char* const MediumFiles[] = {"autorun.inf",    "Info.txt",         "Help.dat", "skin/background.png",
                                   "skin/about.jpg", "skin/colours.txt", "skin"};

// Removes a file of the medium, whatever it is (a folder of an earlier input too).
void RemoveFile(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) rmdir(path.c_str());
    else unlink(path.c_str());
}

void RemoveMedium() {
    if (mediumFolder.empty()) return;
    for (const std::string& folder : {mediumFolder, outsideFolder}) {
        for (const char* name : MediumFiles) RemoveFile(folder + "/" + name);
        RemoveFile(folder + "/inside-target");
        rmdir(folder.c_str());
    }
}

// The first report of a run that ended, for a finding.
std::string FirstLine(const forms::KeptErrors& errors) { return errors.lines.empty() ? "" : errors.lines.front(); }

std::string MakeFolder(const char* purpose) {
    // A memory file system where there is one: one input is three small writes.
    std::vector<std::string> bases = {"/dev/shm"};
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.emplace_back(tmp);
    bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string pattern = base + "/pellomire-fuzz-" + purpose + "-XXXXXX";
        if (!mkdtemp(pattern.data())) continue;
        char resolved[PATH_MAX];
        if (!realpath(pattern.c_str(), resolved)) {
            rmdir(pattern.c_str());
            continue;
        }
        return resolved;
    }
    Finding(std::string("cannot make a folder for the ") + purpose, std::strerror(errno));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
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

void MakeLink(const std::string& target, const std::string& path) {
    if (symlink(target.c_str(), path.c_str()) != 0) Finding("cannot make the link " + path, std::strerror(errno));
}

// Writes one file of the medium in its shape.
void WriteFile(const std::string& name, const FileInput& file) {
    const std::string path = mediumFolder + "/" + name;
    RemoveFile(path);
    switch (file.shape) {
    case Shape::Regular: WriteBytes(path, file.bytes); break;
    case Shape::Pipe:
        if (mkfifo(path.c_str(), 0644) != 0) Finding("cannot make the pipe " + path, std::strerror(errno));
        break;
    case Shape::Device: MakeLink("/dev/zero", path); break;
    case Shape::Folder:
        if (mkdir(path.c_str(), 0755) != 0) Finding("cannot make the folder " + path, std::strerror(errno));
        break;
    case Shape::Outside:
        WriteBytes(outsideFolder + "/" + name, file.bytes);
        MakeLink(outsideFolder + "/" + name, path);
        break;
    case Shape::Inside:
        WriteBytes(mediumFolder + "/inside-target", file.bytes);
        MakeLink("inside-target", path);
        break;
    }
}

// Writes the file of the medium where the input has one, else removes it.
void WriteOptional(const std::string& name, const std::optional<FileInput>& file) {
    if (file) WriteFile(name, *file);
    else RemoveFile(mediumFolder + "/" + name);
}

void WriteMedium(const MediumInput& input) {
    WriteFile("autorun.inf", input.autorun);
    WriteOptional("Info.txt", input.info);
    WriteFile("Help.dat", input.help);
    for (const std::string& folder : {mediumFolder, outsideFolder}) mkdir((folder + "/skin").c_str(), 0755);
    WriteOptional("skin/background.png", input.background);
    WriteOptional("skin/about.jpg", input.about);
    WriteOptional("skin/colours.txt", input.colours);
}

// A message that the menu shows or writes quotes a bounded part of what the
// medium holds, without control characters, as valid UTF-8.
void CheckMessage(const std::string& message, const char* where) {
    if (os::DecodeToUtf8(message, os::Encoding::Utf8) != message)
        Finding(std::string(where) + " is not valid UTF-8", message);
    if (os::EscapeControls(message) != message)
        Finding(std::string(where) + " holds control characters", os::EscapeControls(message));
    if (os::CharacterCount(message) > os::MessageLength)
        Finding(std::string(where) + " is longer than " + std::to_string(os::MessageLength) + " characters",
                os::Bounded(message, 400));
}

// A clear error names the file of the medium that is wrong, then says what is
// wrong with it, as valid text. The skin's colours never stop the menu.
void CheckClearError(const os::RuntimeError& error) {
    const std::string message = error.what();
    const std::string folder = mediumFolder + "/";
    if (error.File() == folder + "skin/colours.txt") Finding("the skin's colours file stopped the start-up", message);
    if (error.File().compare(0, folder.size(), folder) != 0 || error.File().size() == folder.size())
        Finding("the start-up error does not name a file of the medium", message);
    if (error.Text().empty()) Finding("the start-up error does not say what is wrong", message);
    CheckMessage(message, "the start-up error");
}

// What a medium supplies in a shape other than a regular file is refused or
// left alone: a start-up with such a help text, or with an information text
// read from outside the medium, is a finding.
void CheckShapes(const MediumInput& input, const pellomire::MainModule& m) {
    if (input.help.shape != Shape::Regular && input.help.shape != Shape::Inside)
        Finding("start-up read a help text that is no regular file on the medium");
    const bool infoElsewhere = input.info && input.info->shape != Shape::Regular && input.info->shape != Shape::Inside;
    if (infoElsewhere && !m.MainForm("InfoText").Text().empty())
        Finding("the information text was read from a file that is no regular file on the medium",
                os::Bounded(m.MainForm("InfoText").Text()));
}

// The pixels a control covers.
std::string PixelsOf(const forms::Control& c) {
    return std::to_string(forms::PixelEdge(c.Left())) + "," + std::to_string(forms::PixelEdge(c.Top())) + " to " +
           std::to_string(forms::PixelEdge(c.Left() + c.Width())) + "," +
           std::to_string(forms::PixelEdge(c.Top() + c.Height()));
}

// Each title that the list shows at `value` of its scroll bar: the pointer
// comes over it and goes away, and the title is back on its pixels; then a
// click at its middle meets it and starts its command, and the menu goes on.
void HoverAndClickTitles(pellomire::MenuRun& run, StartIsAFinding& processes, const forms::KeptErrors& errors) {
    pellomire::MainModule& m = run.m;
    forms::Form& f = m.MainForm;
    const forms::Place away{1, 1}; // the window's corner, on none of the titles
    for (long i = 0; i < m.ProgramCount; ++i) {
        forms::Control& title = f("MainPrograms", static_cast<int>(i));
        const forms::Place middle = forms::MiddleOf(title);
        if (forms::ControlAt(f, middle) != &title) continue; // scrolled out of view
        const std::string before = PixelsOf(title);
        const std::string which = "title " + std::to_string(i + 1);
        forms::MovePointer(f, middle);
        forms::MovePointer(f, away);
        if (run.Ended()) Finding("the pointer over " + which + " ended the menu", FirstLine(errors));
        if (PixelsOf(title) != before)
            Finding(which + " is not back on its pixels after the pointer left it",
                    "before " + before + ", after " + PixelsOf(title));
        processes.started.clear();
        forms::ClickPointer(f, middle);
        if (run.Ended()) Finding("a click on " + which + " ended the menu", FirstLine(errors));
        if (processes.started.size() != 1 || processes.started.front() != m.ProgramCommands[i])
            Finding("a click at the middle of " + which + " did not start its command once",
                    os::Bounded(m.ProgramCommands[i]));
    }
}

// Clicks every title of the list, at a number of positions of its scroll bar
// from the top to the end; the boxes the clicks show are checked as messages.
void ClickEveryTitle(pellomire::MenuRun& run, StartIsAFinding& processes, const KeptBoxes& boxes,
                     const forms::KeptErrors& errors) {
    if (run.m.ProgramCount == 0) return;
    if (!forms::ShowUntilExposed(run.m.MainForm)) Finding("the window is not exposed");
    if (run.Ended()) Finding("showing the window ended the menu", FirstLine(errors));
    processes.startingUp = false;
    forms::Control& bar = run.m.MainForm("ProgramsScroll");
    const int positions = 24;
    const double last = bar.Visible() ? bar.Max() : 0;
    for (int p = 0; p <= positions && (p == 0 || last > 0); ++p) {
        if (last > 0) bar.SetValue(std::round(last * p / positions));
        HoverAndClickTitles(run, processes, errors);
    }
    for (const std::string& text : boxes.texts) CheckMessage(text, "a message box");
}

// After a start-up: a scroll bar that is shown goes to its end and back, as the
// user can move it, and each position is taken without an error.
void ScrollToBothEnds(forms::Runtime& runtime, const forms::KeptErrors& errors, forms::Control& bar) {
    if (!bar.Visible()) return;
    for (const double value : {static_cast<double>(bar.Max()), 0.0}) {
        bar.SetValue(value);
        if (runtime.Ended())
            Finding("scrolling " + bar.Name() + " to " + std::to_string(value) + " failed", FirstLine(errors));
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
    mediumFolder = MakeFolder("medium");
    outsideFolder = MakeFolder("outside");
    std::atexit(RemoveMedium);
}

Outcome RunInput(const std::string& bytes, std::string* message) {
    Prepare();
    const MediumInput input = SplitInput(bytes);
    WriteMedium(input);

    forms::QuietServices quiet;
    KeptBoxes boxes;
    StartIsAFinding processes;
    ShutDownIsAFinding power;
    // A German user, whatever the environment: a medium without a German
    // section reads its plain one, and one with it goes the language's way.
    pellomire::MenuRun run({boxes, quiet.errors, quiet.exit}, {processes, power, quiet.windows}, mediumFolder,
                           mediumFolder, {"de_AT", "de"});
    try {
        pellomire::Form_Load(run.m);
    } catch (const os::RuntimeError& error) {
        CheckClearError(error);
        if (message) *message = error.what();
        return Outcome::Rejected;
    } catch (const std::exception& error) {
        Finding("start-up failed with an exception that is not a RuntimeError", error.what());
    }
    if (run.Ended()) Finding("start-up ended the program without an error");
    CheckShapes(input, run.m);
    ScrollToBothEnds(run.runtime, quiet.errors, run.m.MainForm("HelpScroll"));
    ScrollToBothEnds(run.runtime, quiet.errors, run.m.MainForm("ProgramsScroll"));
    ClickEveryTitle(run, processes, boxes, quiet.errors);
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
