#include "process_starter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

extern char** environ;

#include "paths.h"
#include "runtime_error.h"
#include "text_encoding.h"

namespace os {
namespace {

// The kernel reads no more than this of a file to find its "#!" line.
constexpr std::size_t kHeaderSize = 256;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void Fail(const std::string& commandLine, const std::string& reason,
                       ErrorKind kind = ErrorKind::StartFailed) {
    throw StartFailure(commandLine, reason, kind);
}

// A path that exec and the dynamic loader take as a file, not a name to search
// for: one without a slash is made explicit as relative to the current directory.
std::string AsFile(const std::string& path) { return path.find('/') == std::string::npos ? "./" + path : path; }

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
std::string ReadAt(int fd, off_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, &bytes[done], size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// What the header of an ELF file says about the machine it is for and the
// dynamic loader it names.
struct ElfFile {
    bool readable = false;      // of this machine's byte order, with headers that could be read
    unsigned char elfClass = 0; // ELFCLASS32 or ELFCLASS64
    unsigned machine = 0;       // e_machine
    std::string interpreter;    // PT_INTERP; empty when it names none

    bool SameMachineAs(const ElfFile& other) const {
        return readable && other.readable && elfClass == other.elfClass && machine == other.machine;
    }
};

// The machine and the program interpreter (PT_INTERP) of an ELF file of this
// machine's byte order, as far as its headers can be read.
template <typename Ehdr, typename Phdr>
void ReadElfHeaders(int fd, ElfFile& file) {
    const std::string header = ReadAt(fd, 0, sizeof(Ehdr));
    if (header.size() < sizeof(Ehdr)) return;
    Ehdr ehdr;
    std::memcpy(&ehdr, header.data(), sizeof ehdr);
    if (ehdr.e_phentsize != sizeof(Phdr)) return;
    file.machine = ehdr.e_machine;
    file.readable = true;
    for (unsigned i = 0; i < ehdr.e_phnum; ++i) {
        const std::string entry = ReadAt(fd, static_cast<off_t>(ehdr.e_phoff + i * sizeof(Phdr)), sizeof(Phdr));
        if (entry.size() < sizeof(Phdr)) return;
        Phdr phdr;
        std::memcpy(&phdr, entry.data(), sizeof phdr);
        if (phdr.p_type != PT_INTERP) continue;
        if (phdr.p_filesz == 0 || phdr.p_filesz > 4096) return;
        std::string name = ReadAt(fd, static_cast<off_t>(phdr.p_offset), phdr.p_filesz);
        const std::size_t end = name.find('\0');
        if (end != std::string::npos) name.resize(end);
        file.interpreter = name;
        return;
    }
}

ElfFile ReadElf(const std::string& path) {
    ElfFile file;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return file;
    const std::string ident = ReadAt(fd, 0, EI_NIDENT);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned char ownByteOrder = ELFDATA2LSB;
#else
    const unsigned char ownByteOrder = ELFDATA2MSB;
#endif
    const bool elf = ident.compare(0, SELFMAG, ELFMAG) == 0;
    if (ident.size() == EI_NIDENT && elf && static_cast<unsigned char>(ident[EI_DATA]) == ownByteOrder) {
        file.elfClass = static_cast<unsigned char>(ident[EI_CLASS]);
        if (file.elfClass == ELFCLASS64) ReadElfHeaders<Elf64_Ehdr, Elf64_Phdr>(fd, file);
        if (file.elfClass == ELFCLASS32) ReadElfHeaders<Elf32_Ehdr, Elf32_Phdr>(fd, file);
    }
    close(fd);
    return file;
}

std::string ElfInterpreter(const std::string& path) { return ReadElf(path).interpreter; }

// Whether the execute bits of the file system that holds `file` say nothing of
// what is a program: one with no permissions of its own (FAT, exFAT, NTFS) or
// any mounted through FUSE, which show the bits of their mount options; or one
// that marks every file so, as a disc without Rock Ridge or a mount mask does,
// which shows in the execute bit of the medium's own configuration file (in
// the folder `root`).
bool ExecuteBitsMeanNothing(const std::string& file, const std::string& root) {
    constexpr long kMsdos = 0x4d44, kExfat = 0x2011BAB0, kNtfs = 0x5346544e, kNtfs3 = 0x7366746e, kFuse = 0x65735546;
    struct statfs fs {};
    if (statfs(file.c_str(), &fs) == 0) {
        for (const long type : {kMsdos, kExfat, kNtfs, kNtfs3, kFuse}) {
            if (static_cast<long>(fs.f_type) == type) return true;
        }
    }
    const std::string setup = ResolveName(root, "autorun.inf");
    struct stat info {};
    return stat(setup.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

// Whether the system runs `program` when it is executed itself: one for this
// machine, or for the 32-bit machine that the kernel also runs.
bool KernelRuns(const ElfFile& program) {
    const ElfFile own = ReadElf("/proc/self/exe");
    if (program.SameMachineAs(own)) return true;
    if (!program.readable || !own.readable || program.elfClass != ELFCLASS32) return false;
    return (own.machine == EM_X86_64 && program.machine == EM_386) ||
           (own.machine == EM_AARCH64 && program.machine == EM_ARM);
}

// The dynamic loader for an ELF program: the one it names itself, as exec would
// use; else the one of this running program; else one at a usual place.
// Empty when there is none.
std::string DynamicLoaderFor(const std::string& program) {
    const std::string own = ElfInterpreter(program);
    if (!own.empty() && IsExecutableFile(own)) return own;
    const std::string ours = ElfInterpreter("/proc/self/exe");
    if (!ours.empty() && IsExecutableFile(ours)) return ours;
    for (const char* known : {"/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1", "/lib/ld-linux-armhf.so.3",
                              "/lib/ld-linux.so.2", "/lib/ld-musl-x86_64.so.1"}) {
        if (IsExecutableFile(known)) return known;
    }
    // Started through a loader ourselves, /proc/self/exe is that loader; it
    // comes last, as it may be the medium's own, meant for the menu alone.
    const std::string self = ReadLink("/proc/self/exe");
    if (IsDynamicLoader(self) && IsExecutableFile(self)) return self;
    return {};
}

// The first executable file `name` in a folder of PATH; an empty entry is the
// current directory. Empty when there is none.
std::string FindOnPath(const std::string& name) {
    const char* variable = std::getenv("PATH");
    const std::string path = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = path.find(':', start);
        std::string folder = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        if (colon == std::string::npos) return {};
        start = colon + 1;
    }
}

struct InterpreterLine {
    std::string interpreter;
    std::string argument; // empty when the line has none
};

// Parses a "#!" line the way the kernel does: the interpreter ends at the first
// blank; the rest of the line, without its surrounding blanks, is one optional
// argument. A carriage return before the line feed counts as a blank, for files
// written on systems with CRLF line ends.
InterpreterLine ParseInterpreterLine(const std::string& header) {
    const std::size_t end = header.find('\n');
    std::string line = header.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    auto isSpace = [](char c) { return IsBlank(c) || c == '\r'; };
    while (!line.empty() && isSpace(line.back())) line.pop_back();
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t interpreterStart = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    InterpreterLine result;
    result.interpreter = line.substr(interpreterStart, i - interpreterStart);
    while (i < line.size() && IsBlank(line[i])) ++i;
    result.argument = line.substr(i);
    return result;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a word has begun, possibly still empty ("")
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            std::size_t count = 0;
            while (i < text.size() && text[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                // 2n backslashes: n of them, and the quote groups; 2n+1: n and a quote.
                word.append(count / 2, '\\');
                if (count % 2 == 1) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(count, '\\');
            }
            inWord = true;
        } else if (c == '"') {
            // Inside a quoted part "" is one literal quote, and the part ends there.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                word += '"';
                ++i;
            }
            quoted = !quoted;
            inWord = true;
            ++i;
        } else if (IsBlank(c) && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            ++i;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

namespace {

// The file in a message: bounded, as everything a medium supplies.
std::string Named(const std::string& file) { return Bounded(file); }

// An ELF program that the system cannot run, through exec or its dynamic
// loader, fails here, with the reason, rather than in the loader of the
// started process, where nobody sees it.
void CheckElf(const std::string& commandLine, const std::string& file, const ElfFile& program, bool direct) {
    const std::string name = Named(file);
    if (direct ? !KernelRuns(program) : !program.SameMachineAs(ReadElf("/proc/self/exe"))) {
        const std::string machine =
            program.readable ? " (ELF machine " + std::to_string(program.machine) + ")" : " (of another byte order)";
        Fail(commandLine, name + ": a program for another kind of computer" + machine, ErrorKind::NotRunnable);
    }
    if (direct) {
        if (!program.interpreter.empty() && !IsExecutableFile(program.interpreter))
            Fail(commandLine,
                 name + ": its dynamic loader " + Named(program.interpreter) +
                     " is missing: a program for another system",
                 ErrorKind::NotRunnable);
        return;
    }
    if (program.interpreter.empty())
        Fail(commandLine,
             name +
                 ": a program that names no dynamic loader (built statically) and has no execute "
                 "bits, which only execute bits can start",
             ErrorKind::NotRunnable);
}

// The interpreter of a script, as the kernel will look for it: a relative one
// from the current directory of the program that is started.
void CheckInterpreter(const std::string& commandLine, const std::string& file, const InterpreterLine& line,
                      const std::string& currentDirectory) {
    const std::string name = Named(file);
    if (line.interpreter.empty())
        Fail(commandLine, name + ": no interpreter is named after #!", ErrorKind::NoInterpreter);
    const std::string interpreter =
        line.interpreter[0] == '/' ? line.interpreter : Joined(currentDirectory, line.interpreter);
    struct stat interpreterInfo {};
    if (stat(interpreter.c_str(), &interpreterInfo) != 0) {
        Fail(commandLine, name + ": its interpreter " + Named(line.interpreter) + " does not exist",
             ErrorKind::BadInterpreter);
    }
    if (!IsExecutableFile(interpreter)) {
        Fail(commandLine, name + ": its interpreter " + Named(line.interpreter) + " is not an executable file",
             ErrorKind::BadInterpreter);
    }
}

// A document: the desktop's default application opens it. The command's
// arguments are meant for a program, not for the opener, and are dropped.
StartPlan OpenOnDesktop(const std::string& commandLine, StartPlan plan, const std::string& runnable) {
    plan.via = StartPlan::Via::DesktopOpen;
    plan.program = FindOnPath("xdg-open");
    if (plan.program.empty())
        Fail(commandLine, Named(plan.commandFile) + ": no application to open it", ErrorKind::NoOpener);
    plan.arguments = {runnable};
    return plan;
}

} // namespace

StartPlan PlanStart(const std::string& commandLine, std::size_t prefixLength, const std::string& currentDirectory) {
    const std::size_t split = std::min(prefixLength, commandLine.size());
    std::vector<std::string> words = SplitCommandLine(commandLine.substr(split));
    StartPlan plan;
    // The first word of the value joins the prefix, which is used as it is; with
    // no word the command names the prefix itself, the root folder.
    plan.commandFile = ResolveName(commandLine.substr(0, split), words.empty() ? std::string() : words[0]);
    const std::vector<std::string> commandArguments(words.empty() ? words.end() : words.begin() + 1, words.end());
    const std::string& file = plan.commandFile;
    if (file.empty()) Fail(commandLine, "no program is named");
    const std::string name = Named(file);

    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) Fail(commandLine, name + ": no such file", ErrorKind::Missing);
        if (errno == EACCES) Fail(commandLine, name + ": permission denied", ErrorKind::Unreadable);
        Fail(commandLine, name + ": " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) Fail(commandLine, name + ": is a folder", ErrorKind::Folder);
    if (!S_ISREG(info.st_mode)) Fail(commandLine, name + ": is no regular file", ErrorKind::NotRunnable);
    if (info.st_size == 0) Fail(commandLine, name + ": the file is empty", ErrorKind::NotRunnable);
    const std::string runnable = AsFile(file);
    const std::string cwd = currentDirectory.empty() ? CurrentDirectory() : currentDirectory;

    // How the file begins decides what runs it. A file that may be executed but
    // not read is left to exec.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool executable = access(file.c_str(), X_OK) == 0;
    if (fd < 0 && !executable) {
        if (errno == EACCES) Fail(commandLine, name + ": permission denied", ErrorKind::Unreadable);
        Fail(commandLine, name + ": " + std::strerror(errno));
    }
    const std::string header = fd < 0 ? std::string() : ReadAt(fd, 0, kHeaderSize);
    if (fd >= 0) close(fd);
    const bool script = header.compare(0, 2, "#!") == 0;
    const bool elf = header.compare(0, SELFMAG, ELFMAG) == 0;
    if (script) CheckInterpreter(commandLine, file, ParseInterpreterLine(header), cwd);
    if (elf) CheckElf(commandLine, file, ReadElf(file), executable);

    // Where every file shows an execute bit, only a program or a script is run
    // as one; any other file is a document, as on a medium without the bits.
    const bool document = fd >= 0 && !script && !elf;
    if (executable && document && ExecuteBitsMeanNothing(file, commandLine.substr(0, split))) {
        return OpenOnDesktop(commandLine, plan, runnable);
    }
    if (executable) {
        if (document)
            Fail(commandLine, name + ": neither a program of this system nor a script: " + std::strerror(ENOEXEC),
                 ErrorKind::NotRunnable);
        plan.via = StartPlan::Via::Direct;
        plan.program = runnable;
        plan.arguments = commandArguments;
        return plan;
    }

    // Not executable for us (media are often mounted without execute bits).
    if (script) {
        const InterpreterLine line = ParseInterpreterLine(header);
        plan.via = StartPlan::Via::Interpreter;
        plan.program = AsFile(line.interpreter);
        if (!line.argument.empty()) plan.arguments.push_back(line.argument);
        plan.arguments.push_back(runnable);
    } else if (elf) {
        plan.via = StartPlan::Via::DynamicLoader;
        plan.program = DynamicLoaderFor(file);
        if (plan.program.empty()) Fail(commandLine, name + ": no dynamic loader to run it");
        plan.arguments.push_back(runnable);
    } else {
        return OpenOnDesktop(commandLine, plan, runnable);
    }
    plan.arguments.insert(plan.arguments.end(), commandArguments.begin(), commandArguments.end());
    return plan;
}

RuntimeError StartFailure(const std::string& commandLine, const std::string& reason, ErrorKind kind) {
    return RuntimeError("cannot start " + Quoted(commandLine) + ": " + reason, kind);
}

namespace {

// A descriptor that becomes readable when the process `pid` ends (Linux 5.3
// and later); -1 where the kernel has none.
int ProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Whether the kernel gives a descriptor for a process's end.
bool CanWatchProcesses() {
    const int fd = ProcessDescriptor(getpid());
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Starts the plan's program as QProcess::startDetached does: in a session of
// its own, with no signal blocked, in the current directory and environment;
// it stays a child of ours, so that its exit status can be read. Throws
// RuntimeError when it cannot be started.
pid_t SpawnChild(const std::string& commandLine, const StartPlan& plan) {
    std::vector<std::string> words{plan.program};
    words.insert(words.end(), plan.arguments.begin(), plan.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, plan.program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) Fail(commandLine, Named(plan.program) + ": " + std::strerror(error));
    return pid;
}

// What an exit status of xdg-open says of the document it was to open: 3, no
// application for it; 4, the opening failed (gio and the desktops' own
// openers end so when no application is set for the file's type). Empty for
// any other status: the document opened, or its application ended badly
// later, which is not the menu's business.
std::string OpenerFailureReason(int status) {
    const std::string ended = " (xdg-open ended with status " + std::to_string(status) + ")";
    if (status == 3) return "no application on this system opens this kind of file" + ended;
    if (status == 4) return "no application could open it" + ended;
    return {};
}

} // namespace

// An opener that runs: its process, the descriptor of its end, watched from
// the event loop, and what a failure names.
struct SystemProcessStarter::OpenerWatch {
    pid_t pid;
    int descriptor;
    std::string commandLine;
    std::string file;
    std::unique_ptr<QSocketNotifier> notifier;
};

struct SystemProcessStarter::Openers {
    std::vector<std::unique_ptr<OpenerWatch>> running;
};

SystemProcessStarter::SystemProcessStarter() : openers_(std::make_unique<Openers>()) {}

SystemProcessStarter::~SystemProcessStarter() {
    // The openers that still run go on without us.
    for (const auto& watch : openers_->running) {
        watch->notifier.reset();
        close(watch->descriptor);
    }
}

double SystemProcessStarter::Shell(const std::string& commandLine, std::size_t prefixLength, int /*windowStyle*/) {
    // The window style has no meaning here: the new program places and shows its
    // windows itself, and the window manager gives the focus to the new window.
    const StartPlan plan = PlanStart(commandLine, prefixLength);
    if (plan.via == StartPlan::Via::DesktopOpen && CanWatchProcesses()) {
        const pid_t pid = SpawnChild(commandLine, plan);
        const int descriptor = ProcessDescriptor(pid);
        // Without a descriptor (none left to this process) the opener runs unwatched.
        if (descriptor < 0) return static_cast<double>(pid);
        auto watch =
            std::make_unique<OpenerWatch>(OpenerWatch{pid, descriptor, commandLine, plan.commandFile, nullptr});
        OpenerWatch* watched = watch.get();
        watch->notifier = std::make_unique<QSocketNotifier>(watch->descriptor, QSocketNotifier::Read);
        QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, watch->notifier.get(),
                         [this, watched] { OpenerEnded(watched); });
        openers_->running.push_back(std::move(watch));
        return static_cast<double>(pid);
    }
    QStringList arguments;
    for (const std::string& argument : plan.arguments) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(plan.program));
    process.setArguments(arguments);
    // An empty working directory keeps the current one; the environment is
    // inherited. startDetached leaves no child of ours behind.
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        Fail(commandLine, Named(plan.program) + ": " + process.errorString().toStdString());
    }
    return static_cast<double>(pid);
}

void SystemProcessStarter::OpenerEnded(OpenerWatch* watched) {
    int status = 0;
    const pid_t ended = waitpid(watched->pid, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return; // not over yet: the descriptor shows again
    // Over, or reaped elsewhere (its status then unknown): the watch ends.
    auto& running = openers_->running;
    const auto it =
        std::find_if(running.begin(), running.end(), [watched](const auto& watch) { return watch.get() == watched; });
    std::unique_ptr<OpenerWatch> watch = std::move(*it);
    running.erase(it);
    // The notifier is in its own signal: it goes once that has returned.
    watch->notifier->setEnabled(false);
    watch->notifier.release()->deleteLater();
    close(watch->descriptor);
    if (ended != watch->pid || !WIFEXITED(status)) return;
    const std::string reason = OpenerFailureReason(WEXITSTATUS(status));
    if (!reason.empty())
        ReportLateFailure(StartFailure(watch->commandLine, Named(watch->file) + ": " + reason, ErrorKind::NoOpener));
}

} // namespace os
