#include "runtime.h"

#include <ctime>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "twips.h"

namespace forms {

void Runtime::SetTextFonts(TextFonts* fonts) {
    textFonts_ = fonts;
    if (!fonts) {
        files_.OnOpen({});
        return;
    }
    // A file read is what the controls are given next, a line or the whole
    // text at a time: the fonts get a look at all of it at once. A
    // Windows-1252 file is left to the lines: the program's fonts draw all of
    // that code page.
    files_.OnOpen([fonts](const os::FileSlot& slot) {
        if (slot.FileEncoding() != os::Encoding::Windows1252) fonts->Expect(slot.Held());
    });
}

Runtime::Runtime(std::string programName, const RuntimeServices& services)
    : programName_(std::move(programName)),
      messageBoxes_(services.MessageBoxes),
      errors_(services.Errors),
      exit_(services.Exit) {}

void Runtime::Dispatch(const std::function<void()>& handler) {
    if (ended_ || !handler) return;
    try {
        handler();
    } catch (const ProgramEnded&) {
        // The program has ended; every handler unwinds to here.
    } catch (const os::RuntimeError& error) {
        Fail(error);
    } catch (const std::exception& error) {
        Fail(os::RuntimeError(error.what()));
    }
}

std::string ReportLine(const std::string& programName, const std::string& what) { return programName + ": " + what; }

void Runtime::Fail(const os::RuntimeError& error) {
    if (ended_) return;
    ended_ = true;
    exitStatus_ = 1;
    files_.Close();
    // The one place where a failure's report is made.
    const std::string line = ReportLine(programName_, error.what());
    errors_.Report(error, line);
    ShowErrorBox(line);
    EndEventLoops(1);
}

void Runtime::EndProgram(int status) {
    if (!ended_) {
        ended_ = true;
        exitStatus_ = status;
        EndEventLoops(status);
    }
    throw ProgramEnded{exitStatus_};
}

void Runtime::EndEventLoops(int status) {
    for (QEventLoop* loop : waitingLoops_) loop->exit(status);
    exit_.Exit(status);
}

void Runtime::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ended_) throw ProgramEnded{exitStatus_};
}

void Runtime::RunEventsFor(double seconds) {
    if (ended_) throw ProgramEnded{exitStatus_};
    if (!(seconds > 0)) return;
    const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0 + 0.5), Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    waitingLoops_.push_back(&loop);
    // A nested wait ends before this one resumes; a timer that fired meanwhile
    // leaves this loop to end at once, and the deadline is checked again.
    while (!ended_ && !deadline.hasExpired()) {
        timer.start(std::max<qint64>(1, deadline.remainingTime()));
        loop.exec();
    }
    waitingLoops_.pop_back();
    if (ended_) throw ProgramEnded{exitStatus_};
}

std::string Runtime::CurrentDirectory() const {
    return currentDirectory_.empty() ? os::CurrentDirectory() : currentDirectory_;
}

double Runtime::Timer() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    struct timespec spec {};
    clock_gettime(CLOCK_REALTIME, &spec);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + spec.tv_nsec / 1e9;
}

double Runtime::ScreenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() * TwipsPerPixel : 0;
}

double Runtime::ScreenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() * TwipsPerPixel : 0;
}

} // namespace forms
