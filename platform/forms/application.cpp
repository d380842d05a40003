#include "application.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <signal.h>

#include <QApplication>
#include <QPalette>

#include "accessibility.h"
#include "desktop_services.h"
#include "font_setup.h"
#include "form.h"
#include "platform/system/paths.h"
#include "runtime.h"
#include "translation.h"
#include "widgets.h"

namespace forms {

namespace {

// Ends the program before its window exists: one line of its own on standard
// error and status 1. Qt may be half made, so nothing of it is torn down.
[[noreturn]] void EndWithoutDisplay(const std::string& programName, const std::string& why) {
    const std::string line = ReportLine(programName, "cannot connect to a display: " + why);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// What keeps Qt's platform from starting, said of the display it was to use.
std::string DisplayFailure() {
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    const std::string x = qEnvironmentVariable("DISPLAY").toStdString();
    const std::string wayland = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    if (platform.rfind("xcb", 0) == 0 || (platform.empty() && wayland.empty()))
        return x.empty() ? "no DISPLAY is set" : "cannot open display " + x;
    if (platform.rfind("wayland", 0) == 0 || platform.empty())
        return wayland.empty() ? "no WAYLAND_DISPLAY is set" : "cannot open the Wayland display " + wayland;
    return "Qt's platform " + platform + " does not start";
}

// The medium's launcher, when it runs the bundled Qt from a copy in memory,
// names the copy's plugin folder in PELLOMIRE_QT_PLUGINS: Qt loads its plugins
// from there alone. The variable is removed before anything is started, so the
// programs the menu starts never see it.
void UseLauncherPlugins() {
    const QByteArray folder = qgetenv("PELLOMIRE_QT_PLUGINS");
    if (!qEnvironmentVariableIsSet("PELLOMIRE_QT_PLUGINS")) return;
    qunsetenv("PELLOMIRE_QT_PLUGINS");
    if (!folder.isEmpty()) QCoreApplication::setLibraryPaths({QString::fromLocal8Bit(folder)});
}

// The variables that would lead the bundled Qt to the desktop's plugins, or
// the bundled loader to a library of the desktop's: the launcher hands each
// one that was set to the menu as PELLOMIRE_KEEP_NAME instead. They are taken
// out of the environment while Qt starts and given back once it has, so the
// programs the menu starts get them as the launcher did.
class KeptVariables {
public:
    KeptVariables() {
        for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "LD_PRELOAD"}) {
            const QByteArray kept = QByteArray("PELLOMIRE_KEEP_") + name;
            if (!qEnvironmentVariableIsSet(kept.constData())) continue;
            kept_.push_back({name, qgetenv(kept.constData())});
            qunsetenv(kept.constData());
        }
    }
    void GiveBack() {
        for (const auto& [name, value] : kept_) qputenv(name.constData(), value);
        kept_.clear();
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> kept_;
};

// Every signal to its default disposition and none blocked, for this program
// and the programs it starts, which inherit both across exec: a launcher that
// runs the menu in the background of sh leaves SIGINT and SIGQUIT ignored,
// and Ctrl+C would not reach a program started from the menu in a terminal.
void DefaultSignalDispositions() {
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction current {};
        if (number == SIGKILL || number == SIGSTOP || sigaction(number, nullptr, &current) != 0) continue;
        if (current.sa_flags & SA_SIGINFO || current.sa_handler != SIG_IGN) continue;
        current.sa_handler = SIG_DFL;
        sigaction(number, &current, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

// Qt's platform of the run, chosen before Qt starts: on an X server (also
// XWayland) the X11 platform, where a program can place its own window;
// elsewhere Qt's own choice. While it starts, Qt's messages are held back:
// a platform that cannot start ends the program with Qt's fatal message,
// which the program then says in its own words.
class PlatformStart {
public:
    // `programName` begins the line that reports a display it cannot use.
    explicit PlatformStart(const std::string& programName) : programName_(programName) {
        DefaultSignalDispositions();
        UseLauncherPlugins();
        const bool given = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
        const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
        if (!given && !x && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            EndWithoutDisplay(programName_, "no DISPLAY or WAYLAND_DISPLAY is set");
        chosen_ = !given && x;
        if (chosen_) qputenv("QT_QPA_PLATFORM", "xcb");
        failure_ = DisplayFailure();
        active_ = this;
        previous_ = qInstallMessageHandler(Hold);
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // Qt's platform has started. The choice was the program's own: the
    // programs it starts get the environment it was started with. Qt's
    // messages go on as Qt would have given them.
    void Started() {
        if (chosen_) qunsetenv("QT_QPA_PLATFORM");
        chosen_ = false;
        kept_.GiveBack();
        qInstallMessageHandler(previous_);
        active_ = nullptr;
        std::vector<Held> held;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            started_ = true;
            held.swap(held_);
        }
        for (const Held& message : held) Pass(message);
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        PlatformStart& start = *active_;
        if (type == QtFatalMsg) EndWithoutDisplay(start.programName_, start.failure_);
        Held message{type, context.category, text};
        {
            const std::lock_guard<std::mutex> lock(start.mutex_);
            if (!start.started_) {
                start.held_.push_back(std::move(message));
                return;
            }
        }
        // A message of another thread that came as the start ended.
        Pass(message);
    }

    static void Pass(const Held& message) {
        const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
        const QByteArray text = message.text.toLocal8Bit();
        switch (message.type) {
        case QtDebugMsg: logger.debug("%s", text.constData()); break;
        case QtInfoMsg: logger.info("%s", text.constData()); break;
        case QtWarningMsg: logger.warning("%s", text.constData()); break;
        default: logger.critical("%s", text.constData()); break;
        }
    }

    // Qt's message handler is a plain function: it finds the start here, only
    // while Qt's platform starts.
    static inline PlatformStart* active_ = nullptr;
    std::string programName_;
    bool chosen_ = false;
    KeptVariables kept_;
    std::string failure_;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    bool started_ = false;
    std::vector<Held> held_;
};

} // namespace

namespace {

// The scroll bars, the text box's menu and the message boxes in the skin's
// charcoal and teal, the same on every desktop.
void ApplyDarkLook() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette palette;
    const QColor window(46, 46, 46), raised(72, 72, 72), text(220, 228, 228), accent(0, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(36, 36, 36));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, QColor(96, 96, 96));
    palette.setColor(QPalette::Midlight, QColor(84, 84, 84));
    palette.setColor(QPalette::Mid, QColor(56, 56, 56));
    palette.setColor(QPalette::Dark, QColor(30, 30, 30));
    palette.setColor(QPalette::Shadow, QColor(16, 16, 16));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    QApplication::setPalette(palette);
}

} // namespace

void PrepareToolkit() {
    ApplyDarkLook();
    AddProgramFonts();
    // The runtime's default font is the application's: the text box lays out
    // its first empty document with it, message boxes and menus show it, and
    // no engine for the desktop's own font is made.
    QApplication::setFont(FontOf(DefaultProperties(Kind::Form)));
    InstallAccessibility();
    InstallUserTranslation();
}

struct Application::Parts {
    Parts(int& argc, char** argv, const std::string& programName) : platformStart(programName), app(argc, argv) {}
    PlatformStart platformStart; // before Qt reads its platform
    FontSetup fonts;             // next: its configuration is made while Qt starts
    QApplication app;
    DesktopMessageBoxes messageBoxes;
    StandardError errors;
    EventLoopExit exit;
};

Application::Application(int& argc, char** argv, const std::string& name, const std::string& programName)
    : parts_(std::make_unique<Parts>(argc, argv, programName)),
      programDirectory_(os::ProgramDirectory(argc > 0 ? argv[0] : "")) {
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    parts_->fonts.UseOwnConfiguration();
    // With no other thread of ours reading the environment any more.
    parts_->platformStart.Started();
    PrepareToolkit();
}

Application::~Application() = default;

RuntimeServices Application::Services() { return {parts_->messageBoxes, parts_->errors, parts_->exit}; }

int Application::Run(Form& startForm) {
    Runtime& runtime = startForm.GetRuntime();
    // The medium's titles and texts, which Load gives the controls, may need
    // faces of the desktop's beyond the program's fonts.
    runtime.SetTextFonts(&parts_->fonts);
    runtime.Files().Offer(parts_->fonts.TakeReadAhead());
    startForm.RaiseLoad();
    if (runtime.Ended()) return runtime.ExitStatus();
    startForm.Show();
    // A window manager gives the new window the input focus; without one
    // (a bare X server) the window asks for it itself, once it is mapped, so
    // that the keys reach it, and its first control, from the start.
    startForm.Widget()->activateWindow();
    const int status = parts_->app.exec();
    return runtime.Ended() ? runtime.ExitStatus() : status;
}

} // namespace forms
