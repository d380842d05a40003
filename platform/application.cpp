#include "application.h"

#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QResource>

#include "accessibility.h"
#include "desktop_services.h"
#include "form.h"
#include "paths.h"
#include "widgets.h"
#include "runtime.h"

namespace forms {

namespace {

// On an X server (also XWayland) the X11 platform, where a program can place
// its own window; elsewhere Qt's own choice.
void ChoosePlatform() {
    if (std::getenv("QT_QPA_PLATFORM")) return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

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

// Reading the system's font configuration (fontconfig) takes about as long as
// connecting to the display, and the first frame waits for both: on a machine
// with more than one processor a thread reads it while Qt starts, and Qt then
// finds it read. The thread keeps off the processor it was started from, where
// the scheduler would otherwise leave it to take turns with the main thread.
// Qt's desktop platforms have fontconfig loaded already.
class FontConfigurationReader {
public:
    FontConfigurationReader() {
        cpu_set_t others;
        CPU_ZERO(&others);
        const int here = sched_getcpu();
        if (here < 0 || sched_getaffinity(0, sizeof others, &others) != 0) return;
        CPU_CLR(here, &others);
        if (CPU_COUNT(&others) == 0) return;
        using Init = int (*)();
        const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
        if (!init) return;
        thread_ = std::thread(init);
        pthread_setaffinity_np(thread_.native_handle(), sizeof others, &others);
    }
    ~FontConfigurationReader() { Wait(); }
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// A font compiled into the program. It is stored uncompressed, so it is used in
// place: FreeType reads the tables it needs and nothing is copied.
void AddProgramFont(const QString& path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
    } else {
        QFontDatabase::addApplicationFont(path);
    }
}

} // namespace

void PrepareToolkit() {
    ApplyDarkLook();
    AddProgramFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    AddProgramFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    // The runtime's default font is the application's: the text box lays out
    // its first empty document with it, message boxes and menus show it, and
    // no engine for the desktop's own font is made.
    QApplication::setFont(FontOf(DefaultProperties(Kind::Form)));
    InstallAccessibility();
}

struct Application::Parts {
    Parts(int& argc, char** argv) : app(argc, argv) {}
    FontConfigurationReader fontConfiguration;  // first: it runs while the rest is made
    QApplication app;
    DesktopMessageBoxes messageBoxes;
    StandardError errors;
    EventLoopExit exit;
};

static int& PrepareArguments(int& argc) {
    ChoosePlatform();
    return argc;
}

Application::Application(int& argc, char** argv, const std::string& name)
    : parts_(std::make_unique<Parts>(PrepareArguments(argc), argv)),
      programDirectory_(forms::ProgramDirectory(argc > 0 ? argv[0] : "")) {
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    parts_->fontConfiguration.Wait();
    PrepareToolkit();
}

Application::~Application() = default;

RuntimeServices Application::Services() { return {parts_->messageBoxes, parts_->errors, parts_->exit}; }

int Application::Run(Form& startForm) {
    Runtime& runtime = startForm.GetRuntime();
    startForm.RaiseLoad();
    if (runtime.Ended()) return runtime.ExitStatus();
    startForm.Show();
    const int status = parts_->app.exec();
    return runtime.Ended() ? runtime.ExitStatus() : status;
}

} // namespace forms
