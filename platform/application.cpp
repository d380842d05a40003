#include "application.h"

#include <cstdlib>

#include <QApplication>
#include <QFontDatabase>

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

void PrepareToolkit() {
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    InstallAccessibility();
}

struct Application::Parts {
    Parts(int& argc, char** argv) : app(argc, argv), runtime(messageBoxes, errors, exit) {}
    QApplication app;
    DesktopMessageBoxes messageBoxes;
    StandardError errors;
    EventLoopExit exit;
    Runtime runtime;
};

static int& PrepareArguments(int& argc) {
    ChoosePlatform();
    return argc;
}

Application::Application(int& argc, char** argv, const std::string& name)
    : parts_(std::make_unique<Parts>(PrepareArguments(argc), argv)), argv0_(argc > 0 ? argv[0] : "") {
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    PrepareToolkit();
    parts_->runtime.SetProgramDirectory(ProgramDirectory(argv0_));
}

Application::~Application() = default;

Runtime& Application::GetRuntime() { return parts_->runtime; }

int Application::Run(Form& startForm) {
    Runtime& runtime = parts_->runtime;
    startForm.RaiseLoad();
    if (runtime.Ended()) return runtime.ExitStatus();
    startForm.Show();
    const int status = parts_->app.exec();
    return runtime.Ended() ? runtime.ExitStatus() : status;
}

} // namespace forms
