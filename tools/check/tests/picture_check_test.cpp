// The checker's findings of a medium's own pictures, and its preview at the
// scale of a screen.
#include <filesystem>
#include <functional>

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "tools/check/medium_check.h"
#include "tests/support/medium_pictures.h"
#include "tests/support/test_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::Encoded;
using testsupport::Findings;
using testsupport::Flat;
using testsupport::Magenta;
using testsupport::OwnSize;
using Medium = testsupport::PicturesMedium;

} // namespace

// Tests the checker in two ways: in this process through CheckMedium, whose findings about the
// pictures are compared one by one, and as a program of its own, judged by its exit status, its
// standard error and the preview it draws. Both tests are table-driven: Qt fills the table from
// the slot ending in _data, then runs the test once per row, which reads its columns with QFETCH.
// In the first table a row carries the function that puts its pictures on the medium, so that each
// row starts from a medium of its own. Fonts are prepared once, before the first row.
class PictureCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::PrepareFonts(); }
    void the_checker_names_what_is_wrong_with_the_pictures_data();
    void the_checker_names_what_is_wrong_with_the_pictures();
    void preview_takes_the_scale_of_a_screen_data();
    void preview_takes_the_scale_of_a_screen();
};

void PictureCheckTest::the_checker_names_what_is_wrong_with_the_pictures_data() {
    QTest::addColumn<std::function<void(const Medium&)>>("make");
    QTest::addColumn<QStringList>("findings");  // "severity file | words of what", after autorun.inf's
    using Make = std::function<void(const Medium&)>;
    const auto both = [](const Medium& m, const std::string& file) {
        m.Picture(file + ".png", Flat(OwnSize(QString::fromStdString(file)), Magenta));
        m.Picture(file + "@2x.png", Flat(OwnSize(QString::fromStdString(file), 2), Magenta));
    };
    QTest::newRow("pictures at both densities")
        << Make([both](const Medium& m) {
               both(m, "background");
               both(m, "button-run");
           })
        << QStringList{"note MEDIUM/skin | the medium brings 2 of the window's 13 pictures: background, button-run; "
                       "the others are the program's own"};
    // The picture has its design size, 268 x 216, so the absent twin is the one thing left to warn
    // about.
    QTest::newRow("a picture without its twin")
        << Make([](const Medium& m) { m.Picture("about.png", Flat(QSize(268, 216), Magenta)); })
        << QStringList{"note MEDIUM/skin | brings 1 of the window's 13 pictures: about;",
                       "warning MEDIUM/skin/about.png | no twin at twice the design's size, about@2x.png, so a "
                       "screen of twice the pixel density shows this one blown up"};
    QTest::newRow("pictures of another size")
        << Make([](const Medium& m) {
               m.Picture("button-run.png", Flat(QSize(100, 50), Magenta));
               // Exactly twice 64 x 32, so the twin draws no warning and the row expects one for
               // the smaller file alone.
               m.Picture("button-run@2x.png", Flat(QSize(128, 64), Magenta));
           })
        << QStringList{"note MEDIUM/skin | brings 1 of the window's 13 pictures: button-run;",
                       "warning MEDIUM/skin/button-run.png | it is 100 x 50 pixels, not 64 x 32: the window shows it "
                       "at 64 x 32, cut off or stretched"};
    QTest::newRow("a file the menu cannot decode")
        << Make([both](const Medium& m) {
               both(m, "about");
               // Must follow both, whose good about.png it replaces. The twin stays, so about
               // still counts as brought and is what the window falls back on.
               m.File("about.png", "");
               // No other button-quit file is there, so this picture is not counted and the
               // fallback is the program's own.
               m.File("button-quit@2x.png", "GIF89a");
           })
        << QStringList{"note MEDIUM/skin | brings 1 of the window's 13 pictures: about;",
                       "warning MEDIUM/skin/about.png | cannot show it: it is empty, so the window shows "
                       "about@2x.png scaled down in its place",
                       "warning MEDIUM/skin/button-quit@2x.png | cannot show it: it is no PNG or JPEG picture, so "
                       "the window shows the program's own button-quit picture"};
    QTest::newRow("files that name no picture, or are not used")
        << Make([both](const Medium& m) {
               both(m, "icon");
               // A sound JPEG under a name the window knows, passed over because icon.png is there
               // too.
               m.File("icon.jpg", Encoded(Flat(QSize(16, 16), Magenta), "JPEG"));
               m.File("logo.png", Encoded(Flat(QSize(16, 16), Magenta), "PNG"));
           })
        << QStringList{"note MEDIUM/skin | brings 1 of the window's 13 pictures: icon;",
                       "warning MEDIUM/skin/icon.jpg | the menu does not use it, but icon.png",
                       "warning MEDIUM/skin/logo.png | names none of the window's pictures"};
    QTest::newRow("a link that leads out of the medium")
        << Make([](const Medium& m) {
               // A good picture of the right size, so that only the place it lies in can be the
               // reason for the warning.
               m.fixture.Write("elsewhere.png", Encoded(Flat(OwnSize("about"), Magenta), "PNG"));
               // No Picture or File call comes before the link in this row, and create_symlink
               // throws when the folder is not there.
               fs::create_directories(m.Skin());
               fs::create_symlink(fs::path(m.root).parent_path() / "elsewhere.png", m.Skin() + "/about.png");
           })
        << QStringList{"note MEDIUM/skin | brings 0 of the window's 13 pictures;",
                       "warning MEDIUM/skin/about.png | the menu does not use it: it is a link that leads out of "
                       "the medium"};
}

void PictureCheckTest::the_checker_names_what_is_wrong_with_the_pictures() {
    QFETCH(std::function<void(const Medium&)>, make);
    QFETCH(QStringList, findings);
    Medium medium;
    make(medium);
    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);
    // Asked of every row: faults in the pictures must not keep the menu from starting.
    QVERIFY(report.menuStarts);
    // The fixture's autorun.inf lies in the medium's root, its commands are
    // not on it: only the findings of the pictures are compared.
    QStringList found = Findings(report, medium.root);
    found = found.filter(QRegularExpression("^\\w+ MEDIUM/skin"));
    // Catches surplus findings as well as absent ones, and returns on failure, so found[i] below
    // stays in range.
    QVERIFY2(found.size() == findings.size(), qPrintable(found.join('\n')));
    for (int i = 0; i < findings.size(); ++i) {
        const QStringList expected = findings[i].split(" | ");
        // Findings must come in the row's order. The separator is put back so that "note
        // MEDIUM/skin" cannot match a finding about a file inside that folder.
        QVERIFY2(found[i].startsWith(expected[0] + " | "), qPrintable(found[i]));
        QVERIFY2(found[i].contains(expected[1]), qPrintable(found[i]));
    }
}

void PictureCheckTest::preview_takes_the_scale_of_a_screen_data() {
    QTest::addColumn<QStringList>("arguments");  // before the preview's file and the medium
    QTest::addColumn<int>("status");            // 1 where the preview is drawn: the fixture's programs are not on it
    QTest::addColumn<QSize>("pixels");          // of the preview, when there is one
    QTest::addColumn<QString>("message");       // words of the standard error
    QTest::newRow("no scale") << QStringList{} << 1 << QSize(400, 260) << "";
    QTest::newRow("twice the density") << QStringList{"--scale", "2"} << 1 << QSize(800, 520) << "";
    // 400 x 1.5 = 600 and 260 x 1.5 = 390.
    QTest::newRow("1.5") << QStringList{"--scale", "1.5"} << 1 << QSize(600, 390) << "";
    QTest::newRow("no number") << QStringList{"--scale", "two"} << 2 << QSize() << "--scale needs a number";
    QTest::newRow("no screen") << QStringList{"--scale", "0"} << 2 << QSize() << "--scale needs a number";
    QTest::newRow("a number Qt would read as 1") << QStringList{"--scale", "0x4"} << 2 << QSize()
                                                 << "--scale needs a number from 0.25 to 4, such as 2, not 0x4";
    // 400 x 0.001 is 0.4 and 260 x 0.001 is 0.26, both less than one pixel.
    QTest::newRow("a window of no pixels") << QStringList{"--scale", "0.001"} << 2 << QSize()
                                           << "--scale needs a number from 0.25 to 4";
    // Here --no-preview is a mark for the test itself, which takes it out before the program runs.
    QTest::newRow("without a preview") << QStringList{"--scale", "2", "--no-preview"} << 2 << QSize()
                                       << "give --preview";
}

void PictureCheckTest::preview_takes_the_scale_of_a_screen() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QSize, pixels);
    QFETCH(QString, message);
    Medium medium;
    const QString preview = QString::fromStdString(medium.fixture.PathOf("preview.png"));
    // removeAll returns how many it took out: 0 means an ordinary row, which gets --preview and
    // its file; otherwise the mark is gone and no preview is asked for.
    if (arguments.removeAll("--no-preview") == 0) arguments << "--preview" << preview;
    const CommandRun run(PELLOMIRE_CHECK_BINARY, arguments << QString::fromStdString(medium.root));
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused row holds QSize(), which counts as empty: there is no preview to look at.
    if (pixels.isEmpty()) return;
    const QImage shown(preview);
    // Also fails when no preview was written, since an image that cannot be loaded has the size 0
    // x 0.
    QCOMPARE(shown.size(), pixels);
    // The frame's corner, where only the window's own picture lies: at a
    // scale of 2 that of twice the size, pixel for pixel.
    if (pixels.width() == 800) {
        QImage own = QImage(":/pictures/background@2x").convertToFormat(QImage::Format_RGB32);
        // The name ends in @2x, so Qt gives the image a ratio of 2, while preview.png loads with
        // 1; QCOMPARE would report that difference even for equal pixels.
        own.setDevicePixelRatio(1);  // which Qt reads from the name
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32).copy(0, 0, 24, 24), own.copy(0, 0, 24, 24));
    }
}

QTEST_MAIN(PictureCheckTest)
#include "picture_check_test.moc"
