#include "desktop_services.h"

#include <cstdio>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/system/text_encoding.h"
#include "translation.h"

namespace forms {

namespace {

// The fixed texts of the boxes, in English; translations/ has them in context "MessageBox".
const char ErrorLead[] = "An error occurred.";
const char OkButton[] = "OK";

bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The fixed words of a box in the user's language; the report itself, which
// quotes the medium and names its files, as it was made.
void Build(QMessageBox& box, QMessageBox::Icon icon, const std::string& text) {
    box.setIcon(icon);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    // A box of bounded size, whatever a message holds: its OK stays on the screen.
    const QString report = QString::fromStdString(os::Bounded(text, os::MessageLength));
    // An error box in English is the report alone, as it always was; in
    // another language a lead in that language stands above the report.
    const QString lead = Translated(MessageBoxContext, ErrorLead);
    if (icon == QMessageBox::Critical && lead != QLatin1String(ErrorLead)) {
        box.setText(lead);
        box.setInformativeText(report);
    } else {
        box.setText(report);
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(Translated(MessageBoxContext, OkButton));
}

void Show(QMessageBox::Icon icon, const std::string& text) {
    if (!HasDisplay()) return;
    QMessageBox box;
    Build(box, icon, text);
    box.exec();
}

} // namespace

std::vector<std::string> MessageBoxTexts() { return {ErrorLead, OkButton}; }

void BuildErrorBox(QMessageBox& box, const std::string& text) { Build(box, QMessageBox::Critical, text); }

void DesktopMessageBoxes::ShowError(const std::string& text) { Show(QMessageBox::Critical, text); }
void DesktopMessageBoxes::ShowInformation(const std::string& text) { Show(QMessageBox::Information, text); }

void StandardError::Report(const os::RuntimeError&, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void EventLoopExit::Exit(int status) { QCoreApplication::exit(status); }

} // namespace forms
