// The reader of the [Pellomire] section: main paths, what it tolerates, and
// every failure, each reported with the file, the line and what was expected.
#include <filesystem>

#include <QtTest>

#include "config/setup_reader.h"
#include "platform/system/runtime_error.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"
#include "window/initial_appearance.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

// The separator goes in only once some text has gathered: {"A", "B"} gives "A|B", while a single
// empty item gives "", the same as an empty list. Empty items at the front therefore leave no
// trace.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : "|") + item;
    return text;
}

// Plain copy of what one read left behind, so that it outlives the fixture and the run that Read
// destroys on return. After a failure only the error fields are filled; after a success only the
// others.
struct ReadResult {
    std::string error;  // "" when the reader succeeded
    // The parts of the error: its kind, its file (from the medium's root) and line, and its text.
    os::ErrorKind kind = os::ErrorKind::Other;
    std::string errorFile, errorText;
    // -1 means that no error was caught; it differs from 0, which a failure without a line of its
    // own carries, such as a missing header.
    int errorLine = -1;
    std::string info, titles, commands;
    long count = -1;
    bool lift = false;
    double step = 0;
    forms::Colour shadow = 0, accent = 0;
};

// Writes `autorun` at `rootName` below a fresh fixture and reads it from `subfolder`.
ReadResult Read(const std::string& autorun, const std::string& rootName = "DISC",
                const std::string& subfolder = "", const std::string& fileName = "autorun.inf") {
    // The fixture and the run are local, so each call reads a new medium with new state, and a
    // test may call Read several times.
    MediumFixture fixture;
    fixture.Write(rootName + "/" + fileName, autorun);
    fixture.MakeFolder(rootName + "/" + subfolder);
    // This exact string is searched for in messages and commands below, so it has to be the
    // resolved path.
    const std::string root = std::filesystem::canonical(fixture.PathOf(rootName)).string();
    TestRun run(root + (subfolder.empty() ? "" : "/" + subfolder), root);
    // Runs before ReadSetup because the reader works on a state whose appearance is already set
    // up; a new MainModule holds only zeros for its colours and its lift step.
    pellomire::InitAppearance(run.m);
    ReadResult result;
    try {
        pellomire::ReadSetup(run.m);
    } catch (const os::RuntimeError& error) {
        // Paths in messages are shown relative to the medium, to compare them.
        const auto fromRoot = [&root](std::string text) {
            // Only the first occurrence is replaced. A message that lists several folders keeps
            // the full path in the later ones, and the test of the search path has to match those
            // by their endings.
            const auto at = text.find(root);
            if (at != std::string::npos) text.replace(at, root.size(), "<root>");
            return text;
        };
        result.error = fromRoot(error.what());
        result.kind = error.Kind();
        result.errorFile = fromRoot(error.File());
        result.errorLine = error.Line();
        result.errorText = error.Text();
        // Returns before the success fields are copied, so count stays -1 and the texts stay
        // empty.
        return result;
    }
    result.info = run.m.InfoFileName;
    result.count = run.m.ProgramCount;
    result.lift = run.m.LiftMode;
    result.step = run.m.LiftStep;
    result.titles = Joined(run.m.ProgramTitles);
    std::string commands = Joined(run.m.ProgramCommands);
    // Each program's command carries the root, so all occurrences are replaced, not just the
    // first. The loop ends because the replacement does not contain the absolute path searched
    // for; size() + 1 takes the slash along.
    for (std::size_t at; (at = commands.find(root + "/")) != std::string::npos;)
        commands.replace(at, root.size() + 1, "<root>/");
    result.commands = commands;
    result.shadow = run.m.ShadowColor;
    result.accent = run.m.AccentColor;
    // A successful read must also have closed its file. Reporting a leak as an error makes every
    // row of reads_section check it, since that test expects an empty error.
    if (run.runtime.Files().IsOpen()) result.error = "the file slot was left open";
    return result;
}

const std::string Autorun = "[autorun]\r\nopen=autorun.sh\r\n\r\n";

} // namespace

// Qt Test pairs the slots by name: the one ending in _data fills a table, then its partner runs
// once for each row.
class ConfigReaderTest : public QObject {
    Q_OBJECT

private slots:
    void reads_section_data();
    void reads_section();
    void reports_failures_data();
    void reports_failures();
    void failures_carry_their_parts_data();
    void failures_carry_their_parts();
    void shadow_colour_follows_the_effect();
    void finds_root_from_a_folder_and_in_any_letter_case();
};

// The rows show the section's layout: the information file or None, the count, the effect, a step
// only after Lift, then a title line and a command line per program. A value is its line without
// the first six characters and the last one: "Title=Sound;" gives "Sound". Commands get the
// medium's root and a slash in front.
void ConfigReaderTest::reads_section_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("info");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("lift");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QString>("commands");

    // The file travels as QByteArray because one row is not valid UTF-8 and a QString would change
    // its bytes.
    auto row = [](const char* name, const std::string& file, const char* info, int count, bool lift, double step,
                  const char* titles, const char* commands) {
        QTest::newRow(name) << QByteArray::fromStdString(file) << info << count << lift << step << titles << commands;
    };
    row("shadow effect after the system's own section",
        Autorun + Lines({"[Pellomire]", "Info.txt", "2", "Shadow", "Title=Sound;", "Start=setup\\a.sh;",
                         "Title=Photo Lab;", "Start=b.sh -x;"}),
        "Info.txt", 2, false, 40, "Sound|Photo Lab", "<root>/setup\\a.sh|<root>/b.sh -x");
    // The lines after would fail as any line of the section: too short for a value, and no number.
    row("None, Lift and its step; lines after the section are never read",
        Lines({"[Pellomire]", "None", "2", "Lift", "25", "T....=A;", "C....=a;", "T....=B;", "C....=b;", "junk",
               "x"}),
        "", 2, true, 25, "A|B", "<root>/a|<root>/b");
    // The effect line must still be there, even if empty; without a step of its own the lift step
    // is 40.
    row("an empty effect line is the shadow effect",
        Lines({"[Pellomire]", "None", "1", "", "Title=Only;", "Start=only;"}), "", 1, false, 40, "Only", "<root>/only");
    // Only the exact word Lift is followed by a step. Were "lift" accepted, "Title=First;" would
    // be read as the step and fail as no number.
    row("lift in lower case is the shadow effect, the next line a title",
        Lines({"[Pellomire]", "None", "1", "lift", "Title=First;", "Start=first;"}), "", 1, false, 40, "First",
        "<root>/first");
    row("Lift followed by a blank is the shadow effect",
        Lines({"[Pellomire]", "None", "1", "Lift ", "Title=First;", "Start=first;"}), "", 1, false, 40, "First",
        "<root>/first");
    // Only the exact word None leaves the information file name empty; the name is kept as
    // written, its blank included.
    row("none in lower case or with a blank is a file name",
        Lines({"[Pellomire]", "none", "0", "Shadow"}), "none", 0, false, 40, "", "");
    row("None with a blank is a file name", Lines({"[Pellomire]", "None ", "0", "Shadow"}), "None ", 0, false, 40,
        "", "");
    // With no programs to read, the end of the file right after the step is no failure.
    row("count 0 in lift mode reads nothing after the step",
        Lines({"[Pellomire]", "None", "0", "Lift", "10"}), "", 0, true, 10, "", "");
    // Three programs take three pairs, so the fourth pair is left unread.
    row("count 3 reads only the first six value lines",
        Lines({"[Pellomire]", "None", "3", "S", "Title=1;", "Start=1;", "Title=2;", "Start=2;", "Title=3;",
               "Start=3;", "Title=4;", "Start=4;"}),
        "", 3, false, 40, "1|2|3", "<root>/1|<root>/2|<root>/3");
    // Seven characters is the shortest line allowed: six in front and one at the end leave nothing
    // between. The command is then just the root and its slash.
    row("value lines of seven characters are empty values",
        Lines({"[Pellomire]", "None", "1", "S", "Title=;", "Start=;"}), "", 1, false, 40, "", "<root>/");
    // Once the section has begun, a header has no special meaning. "[Pellomire]" stands where the
    // title is expected and loses "[Pello" and "]", which leaves "mire".
    row("a second header is an ordinary line",
        Lines({"[Pellomire]", "None", "1", "S", "[Pellomire]", "Start=go;"}), "", 1, false, 40, "mire", "<root>/go");
    row("CR line ends", Lines({"[Pellomire]", "None", "1", "S", "Title=T;", "Start=s;"}, "\r"), "", 1, false, 40, "T",
        "<root>/s");
    row("LF line ends", Lines({"[Pellomire]", "None", "1", "S", "Title=T;", "Start=s;"}, "\n"), "", 1, false, 40, "T",
        "<root>/s");
    // The semicolon is dropped as the value's last character, whether or not a line end follows
    // it.
    row("the last line needs no line end", "[Pellomire]\nNone\n1\nS\nTitle=T;\nStart=s;", "", 1, false, 40, "T",
        "<root>/s");
    // The count may have blanks around it, unlike the effect line, where "Lift " is not Lift.
    row("blanks around the count and a fractional step",
        Lines({"[Pellomire]", "None", " 1 ", "Lift", "12.5", "Title=T;", "Start=s;"}), "", 1, true, 12.5, "T",
        "<root>/s");
    row("a UTF-8 file keeps its characters",
        Lines({"[Pellomire]", "Info.txt", "1", "S", "Title=Caf\xC3\xA9 \xC2\xA9;", "Start=s;"}), "Info.txt", 1, false,
        40, "Caf\xC3\xA9 \xC2\xA9", "<root>/s");
    // The byte E9 followed by a blank is not valid UTF-8, so the whole file counts as
    // Windows-1252. There E9 is é, C3 A9 in UTF-8, and 80 is the euro sign, E2 82 AC.
    row("a Windows-1252 file is decoded",
        Lines({"[Pellomire]", "Info.txt", "1", "S", "Title=Caf\xE9 \x80;", "Start=s;"}), "Info.txt", 1, false, 40,
        "Caf\xC3\xA9 \xE2\x82\xAC", "<root>/s");
    // Only the final semicolon is cut off; the one after $HOME belongs to the value, and nothing
    // is expanded or unquoted.
    row("shell characters and quotes stay as they are",
        Lines({"[Pellomire]", "None", "1", "S", "Title=<b>&x</b>;", "Start=\"a b.sh\" $HOME; rm *;"}), "", 1,
        false, 40, "<b>&x</b>", "<root>/\"a b.sh\" $HOME; rm *");
}

void ConfigReaderTest::reads_section() {
    QFETCH(QByteArray, file);
    const ReadResult r = Read(file.toStdString());
    // Compared first, so that a failed read shows its message instead of a mismatch in some later
    // field.
    QCOMPARE(QString::fromStdString(r.error), QString());
    QTEST(QString::fromStdString(r.info), "info");
    // QTEST needs the column's own type, and the count is a long while the column holds int.
    QTEST(static_cast<int>(r.count), "count");
    QTEST(r.lift, "lift");
    QTEST(r.step, "step");
    QTEST(QString::fromStdString(r.titles), "titles");
    QTEST(QString::fromStdString(r.commands), "commands");
}

// Line numbers in the messages start at 1 and count from the top of the file, not from the header.
// A missing header belongs to no line, so its message names only the file.
void ConfigReaderTest::reports_failures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    auto row = [](const char* name, const std::string& file, const char* error) {
        QTest::newRow(name) << QString::fromStdString(file) << error;
    };
    row("no header", Autorun + Lines({"Info.txt", "1"}), "<root>/autorun.inf: no line is exactly [Pellomire]");
    row("header in other capitals", Lines({"[PELLOMIRE]", "None", "0", "S"}),
        "<root>/autorun.inf: no line is exactly [Pellomire]");
    row("header with a blank", Lines({" [Pellomire]", "None", "0", "S"}),
        "<root>/autorun.inf: no line is exactly [Pellomire]");
    row("ends before the information line", Lines({"[Pellomire]"}),
        "<root>/autorun.inf, line 2: the file ends where the information file name or None was expected");
    row("ends before the count", Lines({"[Pellomire]", "None"}),
        "<root>/autorun.inf, line 3: the file ends where the program count was expected");
    row("ends before the effect", Lines({"[Pellomire]", "None", "1"}),
        "<root>/autorun.inf, line 4: the file ends where the effect line was expected");
    row("ends before the step", Lines({"[Pellomire]", "None", "1", "Lift"}),
        "<root>/autorun.inf, line 5: the file ends where the lift step was expected");
    row("ends before a command line", Lines({"[Pellomire]", "None", "2", "S", "Title=A;", "Start=a;", "Title=B;"}),
        "<root>/autorun.inf, line 8: the file ends where the command line of program 2 was expected");
    row("short title line", Lines({"[Pellomire]", "None", "1", "S", "Word", "Start=a;"}),
        "<root>/autorun.inf, line 5: a title line needs at least 7 characters, found \"Word\"");
    row("short command line", Lines({"[Pellomire]", "None", "1", "S", "Title=A;", "run"}),
        "<root>/autorun.inf, line 6: a command line needs at least 7 characters, found \"run\"");
    row("count is a word", Lines({"[Pellomire]", "None", "two", "S"}),
        "<root>/autorun.inf, line 3: the program count \"two\" is not a whole number");
    row("count is a fraction", Lines({"[Pellomire]", "None", "2.5", "S"}),
        "<root>/autorun.inf, line 3: the program count \"2.5\" is not a whole number");
    row("count is empty", Lines({"[Pellomire]", "None", "", "S"}),
        "<root>/autorun.inf, line 3: the program count \"\" is not a whole number");
    row("count is negative", Lines({"[Pellomire]", "None", "-1", "S"}),
        "<root>/autorun.inf, line 3: the program count \"-1\" is negative");
    // 690 is the smallest count refused; shadow_colour_follows_the_effect checks that 689 passes.
    row("count beyond what the list can scroll", Lines({"[Pellomire]", "None", "690", "S"}),
        "<root>/autorun.inf, line 3: the program count \"690\" is more than the program list can scroll");
    // The count is checked before the next line is read, so the missing effect line is never
    // reached.
    row("count beyond the list, then the end: the count is reported, not the end",
        Lines({"[Pellomire]", "None", "690"}),
        "<root>/autorun.inf, line 3: the program count \"690\" is more than the program list can scroll");
    // Twenty digits do not fit a 64-bit integer, yet the text is a whole number, so it must be
    // reported as too large and not as malformed.
    row("count far beyond it", Lines({"[Pellomire]", "None", "99999999999999999999", "S"}),
        "<root>/autorun.inf, line 3: the program count \"99999999999999999999\" is more than the program list can scroll");
    row("control characters in a message are escaped", Lines({"[Pellomire]", "None", "\x1b[31m", "S"}),
        "<root>/autorun.inf, line 3: the program count \"\\x1B[31m\" is not a whole number");
    // The bytes are U+202E, U+2028 and U+2066: two direction controls and a line separator. The
    // literals are split because a hex escape takes in every hex digit after it, so "\xAE2" would
    // be one escape.
    row("characters that turn or break a message are escaped",
        Lines({"[Pellomire]", "None", "1\xE2\x80\xAE" "2\xE2\x80\xA8" "3\xE2\x81\xA6", "S"}),
        "<root>/autorun.inf, line 3: the program count \"1\\u202E2\\u20283\\u2066\" is not a whole number");
    // The step is read before the programs, so the valid title and command after it make no
    // difference.
    row("step is not a number", Lines({"[Pellomire]", "None", "1", "Lift", "big", "Title=A;", "Start=a;"}),
        "<root>/autorun.inf, line 5: the lift step \"big\" is not a number");
}

void ConfigReaderTest::reports_failures() {
    QFETCH(QString, file);
    QTEST(QString::fromStdString(Read(file.toStdString()).error), "error");
}

// Checks the separate fields of the error, where the text comes without the file and line that the
// full message puts in front.
void ConfigReaderTest::failures_carry_their_parts_data() {
    using Kind = os::ErrorKind;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    // The kind is stored as int, so the table needs no meta type for the enum and a mismatch
    // prints as a number.
    auto row = [](const char* name, const std::string& file, Kind kind, int line, const char* text) {
        QTest::newRow(name) << QByteArray::fromStdString(file) << static_cast<int>(kind) << line << text;
    };
    row("no header", Autorun + Lines({"Info.txt", "1"}), Kind::NoHeader, 0, "no line is exactly [Pellomire]");
    row("ends before the step", Autorun + Lines({"[Pellomire]", "None", "1", "Lift"}), Kind::EarlyEnd, 8,
        "the file ends where the lift step was expected");
    row("count is a word", Lines({"[Pellomire]", "None", "two", "S"}), Kind::BadCount, 3,
        "the program count \"two\" is not a whole number");
    row("count beyond the list", Lines({"[Pellomire]", "None", "690", "S"}), Kind::CountTooLarge, 3,
        "the program count \"690\" is more than the program list can scroll");
    row("step is no number", Lines({"[Pellomire]", "None", "1", "Lift", "big"}), Kind::BadLiftStep, 5,
        "the lift step \"big\" is not a number");
    row("short command line after a step", Lines({"[Pellomire]", "None", "1", "Lift", "9", "Title=A;", "run"}),
        Kind::ShortLine, 7, "a command line needs at least 7 characters, found \"run\"");
}

void ConfigReaderTest::failures_carry_their_parts() {
    QFETCH(QByteArray, file);
    const ReadResult r = Read(file.toStdString());
    QTEST(static_cast<int>(r.kind), "kind");
    // The same for all rows: even a missing header, which has no line, names the file.
    QCOMPARE(QString::fromStdString(r.errorFile), QString("<root>/autorun.inf"));
    QTEST(r.errorLine, "line");
    QTEST(QString::fromStdString(r.errorText), "text");
}

void ConfigReaderTest::shadow_colour_follows_the_effect() {
    // An empty effect line selects the shadow effect, whose shadow takes the accent colour; in
    // lift mode the shadow is black.
    const ReadResult shadow = Read(Lines({"[Pellomire]", "None", "0", ""}));
    QCOMPARE(shadow.shadow, shadow.accent);
    const ReadResult lift = Read(Lines({"[Pellomire]", "None", "0", "Lift", "40"}));
    QCOMPARE(lift.shadow, forms::RGB(0, 0, 0));
    // 689 programs is the most the list can scroll.
    QCOMPARE(Read(Lines({"[Pellomire]", "None", "689", "S"})).error.find("line 3"), std::string::npos);
}

// The search starts two folders below the setup file, yet the command is put under the folder that
// holds the file, not under the one the search started from.
void ConfigReaderTest::finds_root_from_a_folder_and_in_any_letter_case() {
    const std::string section = Lines({"[Pellomire]", "None", "1", "S", "Title=T;", "Start=setup\\s.sh;"});
    const ReadResult fromFolder = Read(section, "My Disc", "setup/deeper", "AutoRun.INF");
    QCOMPARE(QString::fromStdString(fromFolder.error), QString());
    QCOMPARE(QString::fromStdString(fromFolder.commands), QString("<root>/setup\\s.sh"));
    // Without one anywhere up to the mount point, the error says where it looked:
    // the current folder first, then each folder above it.
    const ReadResult missing = Read(section, "DISC", "setup", "readme.txt");
    QCOMPARE(static_cast<int>(missing.kind), static_cast<int>(os::ErrorKind::NoSetup));
    QVERIFY2(QString::fromStdString(missing.errorFile).endsWith("/autorun.inf"), missing.errorFile.c_str());
    QVERIFY2(missing.errorText.find("no file autorun.inf (in any letter case) in the current folder") !=
                 std::string::npos,
             missing.error.c_str());
    // The second folder is matched by its ending because Read shortens only the first path in a
    // message. The comma after DISC shows that the search went on above it.
    QVERIFY2(QString::fromStdString(missing.error).contains(QRegularExpression("looked in <root>/setup, [^,]*/DISC, ")),
             missing.error.c_str());
}

QTEST_MAIN(ConfigReaderTest)
#include "config_reader_test.moc"
