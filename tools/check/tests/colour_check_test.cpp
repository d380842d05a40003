// The checker's findings of the skin's colours file: each line the menu
// ignores, with its line, a file it does not read, and titles that would not
// light up; the file and pellomire-skin's record are no stray pictures.
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <QtTest>

#include "tools/check/medium_check.h"
#include "tests/support/medium_pictures.h"
#include "tests/support/test_run.h"

namespace {

namespace fs = std::filesystem;
using Medium = testsupport::PicturesMedium;
using Make = std::function<void(const Medium&)>;

// The findings of the folder of pictures's files, as "severity FILE:LINE | what",
// FILE the name in the folder.
QStringList SkinFindings(const pellomire::MediumReport& report) {
    // Only files directly in the folder "skin" are kept. That drops findings about autorun.inf and
    // also the note on the pictures the medium brings, since its file is the folder itself, whose
    // parent is the medium.
    QStringList lines;
    for (const pellomire::Finding& f : report.findings) {
        const fs::path path(f.file);
        if (path.parent_path().filename() != "skin") continue;
        const char* severity = f.severity == pellomire::Finding::Severity::Error     ? "error"
                               : f.severity == pellomire::Finding::Severity::Warning ? "warning"
                                                                                     : "note";
        // The four texts go in with one arg call, so a percent sign and digit inside a finding are
        // not taken for a place marker.
        lines << QString("%1 %2:%3 | %4")
                     .arg(severity, QString::fromStdString(path.filename().string()), QString::number(f.line),
                          QString::fromStdString(f.what));
    }
    return lines;
}

// The name is shared by the cases that write the file and those that put a pipe or a link in its
// place.
const std::string Colours = "colours.txt";

} // namespace

// Lets a std::function travel through a QTest column, so that each row carries the code that
// builds its medium.
Q_DECLARE_METATYPE(Make)

class ColourCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::PrepareFonts(); }
    void the_checker_names_the_lines_the_menu_ignores_data();
    void the_checker_names_the_lines_the_menu_ignores();
};

void ColourCheckTest::the_checker_names_the_lines_the_menu_ignores_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QStringList>("findings");  // "severity FILE:LINE | words of what", in order
    QTest::newRow("every colour, and pellomire-skin's record")
        << Make([](const Medium& m) {
               // The first line begins with # and must not be reported as a line that gives no
               // colour.
               m.File(Colours, "# drawn by pellomire-skin\ntitle = #5aa6a6\nhot-title = #e0ffff\n"
                               "shadow = #003040\ninfo-text = #45a0a0\n");
               m.File("pellomire-skin.sha256", "0123  colours.txt\n");
           })
        << QStringList{};
    QTest::newRow("lines that give no colour")
        << Make([](const Medium& m) {
               m.File(Colours, "title = #5aa6a6\r\n"
                               "\r\n"
                               "hot-title = e0ffff\r\n"
                               "glow = #ffffff\r\n"
                               "shadow #003040\r\n"
                               "title = #000000\r\n"
                               "info-text = #45a0a0 \x1b[31m\r\n");
           })
        << QStringList{"warning colours.txt:3 | the menu ignores the line \"hot-title = e0ffff\": \"e0ffff\" is no "
                       "colour #rrggbb",
                       "warning colours.txt:4 | \"glow\" is none of the colours title, hot-title, shadow, info-text",
                       "warning colours.txt:5 | the line \"shadow #003040\": it is not of the form name = #rrggbb",
                       "warning colours.txt:6 | title is given on line 1 already",
                       "warning colours.txt:7 | \"#45a0a0 \\x1B[31m\" is no colour #rrggbb"};
    // The file gives title alone, so hot-title stays at the design's colour. The case depends on
    // that colour being #2a4364: when the design changes, this value has to follow.
    QTest::newRow("titles of one colour at rest and under the pointer")
        << Make([](const Medium& m) { m.File(Colours, "title = #2a4364\n"); })
        << QStringList{"warning colours.txt:0 | a title under the pointer keeps its colour (title and hot-title "
                       "are one colour), so it does not light up"};
    // The first line has 16 bytes with its line end, and 5000 empty lines follow, which makes the
    // 5016 bytes the finding names.
    QTest::newRow("a file beyond its limit")
        << Make([](const Medium& m) { m.File(Colours, "title = #5aa6a6\n" + std::string(5000, '\n')); })
        << QStringList{"warning colours.txt:0 | the menu does not read it (the file has 5016 bytes, more than the "
                       "limit of 4096 bytes), so the window shows the design's colours"};
    QTest::newRow("a pipe")
        << Make([](const Medium& m) {
               // Writing a file first makes the folder of pictures exist; mkfifo makes no folders
               // and would fail.
               m.File("keep", "");
               QCOMPARE(mkfifo((m.Skin() + "/" + Colours).c_str(), 0600), 0);
           })
        << QStringList{"warning colours.txt:0 | the menu does not read it (the file is a pipe, not a regular file)"};
    QTest::newRow("a link out of the medium")
        << Make([](const Medium& m) {
               // The target exists and holds a valid line, so the refusal can only come from where
               // the link leads.
               m.fixture.Write("elsewhere.txt", "title = #ff0000\n");
               m.File("keep", "");
               fs::create_symlink(m.fixture.PathOf("elsewhere.txt"), m.Skin() + "/" + Colours);
           })
        << QStringList{"warning colours.txt:0 | the menu does not read it (it leads out of the program's folder"};
}

// Builds the row's medium, checks it in this process and compares the findings in order. The
// medium is new for each row, so a pipe or link of one case cannot reach the next.
void ColourCheckTest::the_checker_names_the_lines_the_menu_ignores() {
    QFETCH(Make, make);
    QFETCH(QStringList, findings);
    Medium medium;
    make(medium);
    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);
    QVERIFY(report.menuStarts);
    // "keep" holds the folder of pictures open for a file that is none; it
    // names no picture, and the checker says so.
    const QStringList found = SkinFindings(report).filter(QRegularExpression("^(?!warning keep:)"));
    // The counts must agree before the loop, which uses one index for both lists.
    QVERIFY2(found.size() == findings.size(), qPrintable(found.join('\n')));
    for (int i = 0; i < findings.size(); ++i) {
        const QStringList expected = findings[i].split(" | ");
        QVERIFY2(found[i].startsWith(expected[0] + " | "), qPrintable(found[i]));
        QVERIFY2(found[i].contains(expected[1]), qPrintable(found[i]));
    }
}

QTEST_MAIN(ColourCheckTest)
#include "colour_check_test.moc"
