// pellomire-skin, run from the source tree on the build's rectangles: the
// pictures it draws are what the checker accepts and the window shows, without
// choices they are the program's own, and it refuses texts that do not fit and
// logos it cannot take.
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <QImage>
#include <QtTest>

#include "tests/support/medium_pictures.h"
#include "tests/support/test_run.h"
#include "tools/check/medium_check.h"
#include "window/picture_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::Encoded;
using testsupport::Findings;
using testsupport::Flat;
using testsupport::Magenta;
using testsupport::Show;
using testsupport::Showing;
using Medium = testsupport::PicturesMedium;
using Window = testsupport::ShownWindow;

// pellomire-skin, run on a medium with the build's design rectangles.
struct SkinCommand : CommandRun {
    SkinCommand(const std::string& medium, const QStringList& arguments)
        : CommandRun(PELLOMIRE_SKIN_COMMAND, QStringList(arguments) << "--design" << PELLOMIRE_DESIGN_RECTANGLES
                                                                    << QString::fromStdString(medium)) {}
};

const QStringList GermanSkin{"--name", "Klangstudio", "--tagline", "Installations-CD für Klangstudio 4",
                             "--accent", "#d0761c", "--label", "run=Installieren", "--label", "info=Hinweise",
                             "--label", "about=Über", "--label", "quit=Beenden", "--label",
                             "help-close=Schließen", "--help-title", "Hilfe", "--about", "Klangstudio 4.2",
                             "--about", "© 2025 Beispiel GmbH"};

} // namespace

class SkinCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::PrepareFonts(); }
    void skin_command_draws_what_the_checker_accepts_and_the_window_shows();
    void skin_command_without_choices_draws_the_program_own_pictures();
    void skin_command_reports_texts_that_do_not_fit_data();
    void skin_command_reports_texts_that_do_not_fit();
    void skin_command_refuses_a_logo_it_cannot_take_data();
    void skin_command_refuses_a_logo_it_cannot_take();
};

void SkinCommandTest::skin_command_draws_what_the_checker_accepts_and_the_window_shows() {
    Medium medium;
    const SkinCommand command(medium.root, GermanSkin);
    QVERIFY2(command.status == 0, qPrintable(command.err));
    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);
    QVERIFY(report.menuStarts);
    const QStringList found = Findings(report, medium.root).filter("MEDIUM/skin");
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().startsWith("note MEDIUM/skin | the medium brings all 13 of the window's pictures"),
             qPrintable(found.first()));

    // The window shows the drawn pictures: the lit Run button as it was drawn.
    Window w(medium);
    QVERIFY(w.started);
    Show(w, Showing::HotButton, 2);
    const QImage drawn(QString::fromStdString(medium.Skin() + "/button-run.png"));
    QCOMPARE(w.Grab().copy(w.Place("MainButtons", 2)), drawn.convertToFormat(QImage::Format_RGB32));
}

void SkinCommandTest::skin_command_without_choices_draws_the_program_own_pictures() {
    Medium medium;
    const SkinCommand command(medium.root, {});
    QVERIFY2(command.status == 0, qPrintable(command.err));
    // The pictures the program keeps without loss, at both densities.
    for (const forms::PictureName& name : pellomire::PictureFiles()) {
        const QString file = QString::fromStdString(name.file);
        if (file.endsWith("background")) continue;  // JPEG in the program
        for (const QString& density : {QString(), QString("@2x")}) {
            // As the screen composes them: the icon file keeps the colour of a
            // half-transparent pixel in other words than a PNG.
            const auto shown = QImage::Format_ARGB32_Premultiplied;
            const QImage own = QImage(":/pictures/" + file + density).convertToFormat(shown);
            const QImage drawn =
                QImage(QString::fromStdString(medium.Skin()) + "/" + file + density + ".png").convertToFormat(shown);
            QVERIFY2(!own.isNull() && own == drawn, qPrintable(file + density));
        }
    }
}

void SkinCommandTest::skin_command_reports_texts_that_do_not_fit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("report");  // words of the line that names the text and its place
    QTest::newRow("a label too long for its button")
        << QStringList{"--label", "info=Informationen"} << "\"Informationen\", the label of the Info button";
    QTest::newRow("a label too long for the help screen's button")
        << QStringList{"--label", "help-close=Schließen und zurück"}
        << "\"Schließen und zurück\", the label of the help screen's Close button";
    QTest::newRow("a name too long for the frame")
        << QStringList{"--name", "The Complete Sound Studio Collection"} << "the name in the window's frame";
    QTest::newRow("characters the font lacks")
        << QStringList{"--name", "Studio \xE8\xA3\xBD\xE5\x93\x81 \xF0\x9F\x98\x80"}
        << "the name in the window's frame, has characters that its font (LiberationSans-Bold.ttf) lacks: "
           "\xE8\xA3\xBD (U+88FD), \xE5\x93\x81 (U+54C1), \xF0\x9F\x98\x80 (U+1F600)";
    QTest::newRow("more lines than the about picture holds")
        << QStringList{"--about", "One", "--about", "Two", "--about", "Three", "--about", "Four"}
        << "the about picture holds 3 lines under the name, not 4";
}

void SkinCommandTest::skin_command_reports_texts_that_do_not_fit() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, report);
    Medium medium;
    const SkinCommand command(medium.root, arguments);
    QCOMPARE(command.status, 1);
    QVERIFY2(command.err.contains(report), qPrintable(command.err));
    QVERIFY2(!fs::exists(medium.Skin()), "pictures were written");
}

// A logo that is no regular file, or is larger than any window needs, is
// refused before it is read or decoded.
void SkinCommandTest::skin_command_refuses_a_logo_it_cannot_take_data() {
    QTest::addColumn<std::function<std::string(const Medium&)>>("make");  // the logo's path
    QTest::addColumn<QString>("report");
    using Make = std::function<std::string(const Medium&)>;
    QTest::newRow("a named pipe") << Make([](const Medium& m) {
        const std::string path = m.fixture.PathOf("logo.png");
        mkfifo(path.c_str(), 0600);
        return path;
    }) << "it is no regular file";
    QTest::newRow("a picture wider than any window needs") << Make([](const Medium& m) {
        m.fixture.Write("logo.png", Encoded(Flat(QSize(4097, 2), Magenta), "PNG"));
        return m.fixture.PathOf("logo.png");
    }) << "is 4097 x 2 pixels, more than the 4096 x 4096 it may have";
}

void SkinCommandTest::skin_command_refuses_a_logo_it_cannot_take() {
    QFETCH(std::function<std::string(const Medium&)>, make);
    QFETCH(QString, report);
    Medium medium;
    const SkinCommand command(medium.root, {"--logo", QString::fromStdString(make(medium))});
    QCOMPARE(command.status, 2);
    QVERIFY2(command.err.contains(report), qPrintable(command.err));
    QVERIFY2(!fs::exists(medium.Skin()), "pictures were written");
}

QTEST_MAIN(SkinCommandTest)
#include "skin_command_test.moc"
