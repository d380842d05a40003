#include "desktop_services.h"

#include <cstdio>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/system/text_encoding.h"

namespace forms {

namespace {

bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void Show(QMessageBox::Icon icon, const std::string& text) {
    if (!HasDisplay()) return;
    // A box of bounded size, whatever a message holds: its OK stays on the screen.
    QMessageBox box(icon, QCoreApplication::applicationName(),
                    QString::fromStdString(os::Bounded(text, os::MessageLength)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void DesktopMessageBoxes::ShowError(const std::string& text) { Show(QMessageBox::Critical, text); }
void DesktopMessageBoxes::ShowInformation(const std::string& text) { Show(QMessageBox::Information, text); }

void StandardError::Report(const os::RuntimeError&, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void EventLoopExit::Exit(int status) { QCoreApplication::exit(status); }

} // namespace forms
