/*
 * Supplies the steps that tests of pictures on a medium share, from making a picture to looking at
 * the result. A test writes files through PicturesMedium, starts the menu on its root with
 * ShownWindow, uses Show to bring a picture into view, and then compares Grab at the rectangle
 * from Place. The files must be written before ShownWindow is built, since its constructor already
 * loads the medium.
 */
#include "tests/support/medium_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include "interaction/help_panel.h"
#include "interaction/hover.h"
#include "interaction/main_buttons.h"
#include "tests/support/started_menu.h"
#include "window/window_design.h"

namespace testsupport {

// Density 2 reads the name with "@2x" added, and other values read the plain name. A picture that
// cannot be read gives an invalid QSize.
QSize OwnSize(const QString& file, int density) {
    return QImageReader(":/pictures/" + file + (density == 2 ? "@2x" : "")).size();
}

QImage Flat(const QSize& size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// `fixture` is declared before `root`, so it exists when the medium is written into it. The folder
// keeps its default, "My Disc", on which File relies.
PicturesMedium::PicturesMedium() : root(WriteMenuMedium(fixture, {3, false, false})) {}

void PicturesMedium::File(const std::string& name, const std::string& bytes) const {
    fixture.Write("My Disc/skin/" + name, bytes);
}

void PicturesMedium::Picture(const std::string& name, const QImage& image) const {
    File(name, Encoded(image, "PNG"));
}

ShownWindow::ShownWindow(const PicturesMedium& medium) : run(medium.root, medium.root) {
    started = run.LoadAndShow();
    QCoreApplication::processEvents();
}

// RGB32 is the format of Flat as well, so pixels compare without an alpha channel.
QImage ShownWindow::Grab() const {
    return run.m.MainForm.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect ShownWindow::Place(const char* name, int index) const {
    const QWidget* window = run.m.MainForm.Widget();
    const QWidget* widget = std::string(name) == "Form" ? window : run.m.MainForm(name, index).Widget();
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

void Show(ShownWindow& w, Showing showing, int button) {
    pellomire::MainModule& m = w.run.m;
    // The panel is slid in before the pointer moves, so a button on it is lit while the panel is
    // out.
    if (showing == Showing::HelpPanel || showing == Showing::HotHelpButton) pellomire::SlideHelpPanel(m);
    if (showing == Showing::About) pellomire::MainButtons_MouseDown(m, pellomire::AboutButton, 1, 0, 0, 0);
    if (showing == Showing::HotButton || showing == Showing::HotHelpButton)
        pellomire::UnderButton_MouseMove(m, button, 0, 0, 0, 0);
    QCoreApplication::processEvents();
}

QStringList Findings(const pellomire::MediumReport& report, const std::string& root) {
    QStringList lines;
    for (const pellomire::Finding& f : report.findings) {
        // With the root "/t/My Disc", "/t/My Disc/skin/a.png" becomes "MEDIUM/skin/a.png"; a path
        // that does not begin with the root stays whole.
        std::string file = f.file.rfind(root, 0) == 0 ? "MEDIUM" + f.file.substr(root.size()) : f.file;
        const char* severity = f.severity == pellomire::Finding::Severity::Error     ? "error"
                               : f.severity == pellomire::Finding::Severity::Warning ? "warning"
                                                                                     : "note";
        lines << QString("%1 %2 | %3").arg(severity, QString::fromStdString(file), QString::fromStdString(f.what));
    }
    return lines;
}

CommandRun::CommandRun(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // QFAIL ends the constructor here, so `status` keeps its -1 and `err` stays empty.
    if (!process.waitForFinished(60000)) QFAIL(qPrintable(program + " did not finish"));
    status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    err = QString::fromUtf8(process.readAllStandardError());
}

} // namespace testsupport
