// pellomire-bench-probe: measures one run of a window program from outside, on
// an X server where nothing else creates windows.
//
//   pellomire-bench-probe [OPTION...] -- PROGRAM [ARG...]
//
// It watches the root window for new top-level windows and asks the DAMAGE
// extension about each one: the first damage of a mapped window (of the size
// given with --window-size) is the program's first painted frame. Times run on
// CLOCK_MONOTONIC from just before the fork. After the first frame, in this
// order and as asked: peak resident memory after a settling time, processor time
// over an idle interval, processor time while the help panel slides in and out
// (pointer and clicks through the XTEST extension), and processor time from an
// Esc key to the end of the process. The process is killed at the end unless it
// ended itself. Results are printed as key=value lines on standard output.
//
// Options:
//   --cwd DIR              the program's current directory
//   --log FILE             the program's standard output and error (default /dev/null)
//   --fail-on-log TEXT     give up at once when a line of the log starts with TEXT
//                          (the program's report of a failed start-up)
//   --window-size WxH      only a window of this size counts (default: any)
//   --timeout S            seconds to wait for the first frame (default 60)
//   --settle MS            milliseconds between the first frame and the memory
//                          reading (default 500)
//   --idle S               seconds of idle time to measure (default: none)
//   --slides N             slide the help panel in and out N times (default: none)
//   --help-button X,Y      the Help button in window pixels (needed by --slides)
//   --close-button X,Y     the help screen's Close button (needed by --slides)
//   --quit                 end the run with Esc and measure the quit pause
//   --block-device NAME    report the bytes read from /sys/block/NAME until the
//                          first frame
//   --drop-caches          write back and drop the page cache before the start
//   --cgroup DIR           start the program in this control group (its
//                          cgroup.procs file), e.g. a blkio group that throttles
//                          the medium's device
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// Milliseconds on the monotonic clock.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The program under measurement, killed when the probe gives up.
pid_t runningChild = -1;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "pellomire-bench-probe: %s\n", message.c_str());
    if (runningChild > 0) {
        kill(-runningChild, SIGKILL);
        kill(runningChild, SIGKILL);
    }
    std::exit(1);
}

[[noreturn]] void Usage(const std::string& message) {
    std::fprintf(stderr, "pellomire-bench-probe: %s\nusage: pellomire-bench-probe [OPTION...] -- PROGRAM [ARG...]\n",
                 message.c_str());
    std::exit(2);
}

struct Point {
    int x = 0;
    int y = 0;
};

Point ParsePoint(const std::string& text) {
    Point p;
    if (std::sscanf(text.c_str(), "%d,%d", &p.x, &p.y) != 2) Usage("not a point X,Y: " + text);
    return p;
}

struct Options {
    std::string cwd = ".";
    std::string log = "/dev/null";
    std::string failOnLog;
    int width = 0;
    int height = 0;
    double timeoutSeconds = 60;
    double settleMs = 500;
    double idleSeconds = 0;
    int slides = 0;
    std::optional<Point> helpButton;
    std::optional<Point> closeButton;
    bool quit = false;
    std::string blockDevice;
    bool dropCaches = false;
    std::string cgroup;
    std::vector<char*> command;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    int i = 1;
    auto value = [&](const char* name) -> std::string {
        if (i + 1 >= argc) Usage(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--cwd") o.cwd = value("--cwd");
        else if (arg == "--log") o.log = value("--log");
        else if (arg == "--fail-on-log") o.failOnLog = value("--fail-on-log");
        else if (arg == "--window-size") {
            const std::string size = value("--window-size");
            if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2) Usage("not a size WxH: " + size);
        } else if (arg == "--timeout") o.timeoutSeconds = std::atof(value("--timeout").c_str());
        else if (arg == "--settle") o.settleMs = std::atof(value("--settle").c_str());
        else if (arg == "--idle") o.idleSeconds = std::atof(value("--idle").c_str());
        else if (arg == "--slides") o.slides = std::atoi(value("--slides").c_str());
        else if (arg == "--help-button") o.helpButton = ParsePoint(value("--help-button"));
        else if (arg == "--close-button") o.closeButton = ParsePoint(value("--close-button"));
        else if (arg == "--quit") o.quit = true;
        else if (arg == "--block-device") o.blockDevice = value("--block-device");
        else if (arg == "--drop-caches") o.dropCaches = true;
        else if (arg == "--cgroup") o.cgroup = value("--cgroup");
        else Usage("unknown option " + arg);
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty()) Usage("no program given");
    if (o.slides > 0 && (!o.helpButton || !o.closeButton)) Usage("--slides needs --help-button and --close-button");
    o.command.push_back(nullptr);
    return o;
}

// A number from a "Key: value" line of a /proc file, or -1.
long long ProcField(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':')
            return std::atoll(line.c_str() + key.size() + 1);
    }
    return -1;
}

// What a block device has read since it appeared: its stat file's read
// requests (field 1) and bytes (field 3 counts 512-byte sectors); -1 each when
// unknown.
struct DeviceReads {
    long long requests = -1;
    long long bytes = -1;
};

DeviceReads DeviceReadsOf(const std::string& name) {
    if (name.empty()) return {};
    std::ifstream in("/sys/block/" + name + "/stat");
    long long ios = 0, merges = 0, sectors = -1;
    if (!(in >> ios >> merges >> sectors)) return {};
    return {ios, sectors * 512};
}

// Moves the calling process into a control group; false when it cannot.
bool JoinCgroup(const std::string& dir) {
    std::FILE* f = std::fopen((dir + "/cgroup.procs").c_str(), "w");
    if (!f) return false;
    const bool written = std::fprintf(f, "%d\n", static_cast<int>(getpid())) > 0;
    return std::fclose(f) == 0 && written;
}

bool DropCaches() {
    sync();
    std::FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!f) return false;
    const bool written = std::fputs("3\n", f) >= 0;
    return std::fclose(f) == 0 && written;
}

double RusageMs(const rusage& r) {
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

void Print(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }
void Print(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }

struct TopLevel {
    int width = 0;
    int height = 0;
    bool mapped = false;
};

class Probe {
public:
    explicit Probe(const Options& options) : o_(options) {}

    int Run() {
        Connect();
        if (o_.dropCaches) Print("caches_dropped", static_cast<long long>(DropCaches() ? 1 : 0));
        const DeviceReads deviceBefore = DeviceReadsOf(o_.blockDevice);
        Start();

        std::string reported;
        double nextLogCheck = 0;
        Pump(start_ + o_.timeoutSeconds * 1e3, [&] {
            if (firstFrame_ >= 0 || exited_) return true;
            if (o_.failOnLog.empty() || Now() < nextLogCheck) return false;
            nextLogCheck = Now() + 20;
            reported = ReportedLine();
            return !reported.empty();
        });
        if (firstFrame_ < 0) {
            Finish();
            if (!reported.empty()) Fail("the program reported: " + reported);
            Fail(exited_ ? "the program ended before its first frame (see its log)"
                         : "no frame within " + std::to_string(o_.timeoutSeconds) + " s");
        }
        // The monotonic clock at the start, to line up with the program's own log.
        Print("start_clock_ms", start_);
        Print("first_map_ms", firstMap_ - start_);
        Print("first_frame_ms", firstFrame_ - start_);
        const std::string io = "/proc/" + std::to_string(child_) + "/io";
        Print("read_bytes", ProcField(io, "read_bytes"));
        Print("rchar", ProcField(io, "rchar"));
        if (!o_.blockDevice.empty()) {
            const DeviceReads after = DeviceReadsOf(o_.blockDevice);
            Print("device_read_bytes", after.bytes - deviceBefore.bytes);
            Print("device_read_requests", after.requests - deviceBefore.requests);
        }

        Pump(Now() + o_.settleMs, [] { return false; });
        const std::string status = "/proc/" + std::to_string(child_) + "/status";
        Print("hwm_kb", ProcField(status, "VmHWM"));
        Print("rss_kb", ProcField(status, "VmRSS"));

        if (o_.idleSeconds > 0) MeasureIdle();
        if (o_.slides > 0) MeasureSlides();
        if (o_.quit) MeasureQuit();
        Finish();
        return 0;
    }

private:
    void Connect() {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_)) Fail("cannot connect to the X server (DISPLAY)");
        fcntl(xcb_get_file_descriptor(c_), F_SETFD, FD_CLOEXEC);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
        root_ = it.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (!damage || !damage->present) Fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
        hasTest_ = test && test->present;

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        Sync();
    }

    // The first line of the program's log that starts with --fail-on-log's text.
    std::string ReportedLine() const {
        std::ifstream in(o_.log);
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, o_.failOnLog.size(), o_.failOnLog) == 0) return line;
        return {};
    }

    void Sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    void Start() {
        start_ = Now();
        child_ = fork();
        if (child_ < 0) Fail(std::string("fork: ") + std::strerror(errno));
        if (child_ == 0) {
            setpgid(0, 0);
            const int in = open("/dev/null", O_RDONLY);
            const int out = open(o_.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in >= 0) dup2(in, 0);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            if (!o_.cgroup.empty() && !JoinCgroup(o_.cgroup)) {
                std::fprintf(stderr, "pellomire-bench-probe: cannot join the control group %s: %s\n", o_.cgroup.c_str(),
                             std::strerror(errno));
                _exit(127);
            }
            if (chdir(o_.cwd.c_str()) != 0) {
                std::fprintf(stderr, "pellomire-bench-probe: cannot enter %s: %s\n", o_.cwd.c_str(),
                             std::strerror(errno));
                _exit(127);
            }
            execvp(o_.command[0], o_.command.data());
            std::fprintf(stderr, "pellomire-bench-probe: cannot start %s: %s\n", o_.command[0], std::strerror(errno));
            _exit(127);
        }
        setpgid(child_, child_);
        runningChild = child_;
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
        if (pidfd_ < 0) Fail(std::string("pidfd_open: ") + std::strerror(errno));
        if (clock_getcpuclockid(child_, &cpuClock_) != 0) Fail("no processor clock for the program");
    }

    // Processor time of the whole process (all its threads, ended ones too), ms.
    double Cpu() const {
        timespec t{};
        if (clock_gettime(cpuClock_, &t) != 0) return -1;
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    void Handle(xcb_generic_event_t* event, double now) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == 0) return; // an error: a window that went before we asked about it
        switch (type) {
        case XCB_CREATE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent != root_) break;
            windows_[e->window] = TopLevel{e->width, e->height, false};
            xcb_damage_create(c_, xcb_generate_id(c_), e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(c_);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            const auto found = windows_.find(e->window);
            if (found != windows_.end()) {
                found->second.width = e->width;
                found->second.height = e->height;
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const auto found = windows_.find(e->window);
            if (found != windows_.end() && Counts(found->second)) {
                found->second.mapped = true;
                if (firstMap_ < 0) firstMap_ = now;
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            const auto found = windows_.find(e->window);
            if (found != windows_.end()) found->second.mapped = false;
            if (e->window == frameWindow_ && unmapped_ < 0) unmapped_ = now;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            windows_.erase(e->window);
            break;
        }
        default:
            if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                const auto found = windows_.find(e->drawable);
                if (found == windows_.end() || !found->second.mapped) break;
                if (firstFrame_ < 0) {
                    firstFrame_ = now;
                    frameWindow_ = e->drawable;
                }
                if (e->drawable == frameWindow_) {
                    lastDamage_ = now;
                    ++damageCount_;
                }
            }
            break;
        }
    }

    bool Counts(const TopLevel& w) const { return o_.width == 0 || (w.width == o_.width && w.height == o_.height); }

    // Handles events until `done` holds (true) or the deadline passes (false).
    bool Pump(double deadline, const std::function<bool()>& done) {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                Handle(event, Now());
                free(event);
            }
            if (xcb_connection_has_error(c_)) Fail("the connection to the X server broke");
            if (done()) return true;
            const double left = deadline - Now();
            if (left <= 0) return false;
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {pidfd_, POLLIN, 0}};
            const int nfds = exited_ ? 1 : 2;
            // Short slices, so that quiet periods are seen to within a few ms.
            poll(fds, nfds, static_cast<int>(std::min(left, 5.0)) + 1);
            if (nfds == 2 && (fds[1].revents & POLLIN) && !exited_) {
                exited_ = true;
                exitTime_ = Now();
            }
        }
    }

    // Waits until the window has shown no damage for `quietMs`; false when that
    // did not happen within `maxMs`.
    bool WaitQuiet(double quietMs, double maxMs) {
        const double begin = Now();
        return Pump(begin + maxMs, [&] { return Now() - std::max(lastDamage_, begin) >= quietMs; });
    }

    void MeasureIdle() {
        const double c0 = Cpu(), t0 = Now();
        const long long d0 = damageCount_;
        Pump(t0 + o_.idleSeconds * 1e3, [] { return false; });
        Print("idle_wall_ms", Now() - t0);
        Print("idle_cpu_ms", Cpu() - c0);
        Print("idle_damage", damageCount_ - d0);
    }

    Point WindowOrigin() {
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, frameWindow_, root_, 0, 0), nullptr);
        if (!r) Fail("the window is gone");
        const Point p{r->dst_x, r->dst_y};
        free(r);
        return p;
    }

    void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0) {
        xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(c_);
    }

    // Hovers a button until its lit picture has been painted, then clicks it and
    // waits for the window to be still again. Adds the processor time from the
    // click to that moment and the wall time from the click to the last paint.
    bool SlideOnce(Point button, double& cpu, double& wall, long long& paints) {
        const Point origin = WindowOrigin();
        const long long before = damageCount_;
        Fake(XCB_MOTION_NOTIFY, 0, origin.x + button.x, origin.y + button.y);
        Pump(Now() + 500, [&] { return damageCount_ > before; });
        WaitQuiet(50, 2000);

        const double c0 = Cpu(), t0 = Now();
        const long long d0 = damageCount_;
        Fake(XCB_BUTTON_PRESS, 1);
        Fake(XCB_BUTTON_RELEASE, 1);
        // The slide's steps are 8 ms apart: 200 ms without a paint is its end.
        WaitQuiet(200, 10000);
        if (damageCount_ == d0) return false;
        cpu += Cpu() - c0;
        wall += lastDamage_ - t0;
        paints = damageCount_ - d0;
        return true;
    }

    void MeasureSlides() {
        if (!hasTest_) Fail("the X server has no XTEST extension");
        double cpu = 0, wall = 0;
        long long done = 0, fewest = -1;
        for (int i = 0; i < o_.slides; ++i) {
            for (const Point button : {*o_.helpButton, *o_.closeButton}) {
                long long paints = 0;
                if (!SlideOnce(button, cpu, wall, paints)) break;
                ++done;
                fewest = fewest < 0 ? paints : std::min(fewest, paints);
            }
        }
        Print("slides", done);
        Print("slide_paints_min", fewest);
        Print("slide_wall_ms", wall);
        Print("slide_cpu_ms", cpu);
    }

    uint8_t EscapeKeycode() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const uint8_t first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, first, static_cast<uint8_t>(count)), nullptr);
        if (!r) Fail("no keyboard mapping");
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        uint8_t code = 0;
        for (int k = 0; k < count && code == 0; ++k)
            for (int s = 0; s < r->keysyms_per_keycode; ++s)
                if (syms[k * r->keysyms_per_keycode + s] == 0xff1b) code = static_cast<uint8_t>(first + k);
        free(r);
        if (code == 0) Fail("no key for Escape");
        return code;
    }

    void MeasureQuit() {
        if (!hasTest_) Fail("the X server has no XTEST extension");
        const uint8_t escape = EscapeKeycode();
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, frameWindow_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        Pump(Now() + 200, [] { return false; });
        WaitQuiet(50, 2000);

        const double c0 = Cpu(), t0 = Now();
        Fake(XCB_KEY_PRESS, escape);
        Fake(XCB_KEY_RELEASE, escape);
        if (!Pump(t0 + 10000, [&] { return exited_; })) Fail("the program did not end within 10 s of Esc");
        int status = 0;
        rusage usage{};
        if (wait4(child_, &status, 0, &usage) == child_) {
            reaped_ = true;
            runningChild = -1;
            Print("quit_wall_ms", exitTime_ - t0);
            Print("quit_unmap_ms", unmapped_ >= 0 ? unmapped_ - t0 : -1.0);
            Print("quit_cpu_ms", RusageMs(usage) - c0);
            Print("exit_status",
                  static_cast<long long>(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        }
    }

    // Kills the program (and whatever it started) unless it has ended.
    void Finish() {
        if (reaped_ || child_ <= 0) return;
        kill(-child_, SIGKILL);
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
        reaped_ = true;
        runningChild = -1;
    }

    const Options& o_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    bool hasTest_ = false;
    std::map<xcb_window_t, TopLevel> windows_;
    xcb_window_t frameWindow_ = 0;
    pid_t child_ = -1;
    int pidfd_ = -1;
    clockid_t cpuClock_{};
    bool exited_ = false;
    bool reaped_ = false;
    double start_ = 0;
    double exitTime_ = -1;
    double firstMap_ = -1;
    double firstFrame_ = -1;
    double lastDamage_ = -1;
    double unmapped_ = -1;
    long long damageCount_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    Probe probe(options);
    return probe.Run();
}
