#pragma once
// What the tests of a medium's own pictures share: pictures made for a test, a
// medium with a folder of pictures, the menu's window shown on it and brought
// to show a picture, the checker's findings in short, and a command run to its
// end.
#include <string>

#include <QImage>
#include <QString>
#include <QStringList>

#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"
#include "tools/check/medium_check.h"

namespace testsupport {

inline const QRgb Magenta = qRgb(255, 0, 255);

// The size of the program's own picture of that file name, at a density.
QSize OwnSize(const QString& file, int density = 1);
// A picture of one colour.
QImage Flat(const QSize& size, QRgb colour);
// The picture's file in that format ("PNG", "JPEG").
std::string Encoded(const QImage& image, const char* format);

// A medium with a short help text, in which a test puts files into the folder
// of pictures.
struct PicturesMedium {
    PicturesMedium();
    void File(const std::string& name, const std::string& bytes) const;
    void Picture(const std::string& name, const QImage& image) const;
    std::string Skin() const { return root + "/skin"; }

    MediumFixture fixture;
    std::string root;
};

// The menu started on a medium, its window shown.
struct ShownWindow {
    explicit ShownWindow(const PicturesMedium& medium);
    QImage Grab() const;
    // Where a control lies in the window, in pixels ("Form": the window).
    QRect Place(const char* name, int index) const;

    TestRun run;
    bool started = false;
};

// What brings a picture into view: the help panel slid in, the about picture
// shown, a button of the main window or of the help panel lit.
enum class Showing { Window, HelpPanel, About, HotButton, HotHelpButton };
void Show(ShownWindow& w, Showing showing, int button);

// The checker's findings as "severity file | what", the file named from the
// medium's root as MEDIUM.
QStringList Findings(const pellomire::MediumReport& report, const std::string& root);

// A command run to its end: its exit status (-1 when it crashed) and standard
// error. A command that does not end within a minute fails the test.
struct CommandRun {
    CommandRun(const QString& program, const QStringList& arguments);
    int status = -1;
    QString err;
};

} // namespace testsupport
