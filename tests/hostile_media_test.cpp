// Media made to hurt: files that are no regular files, files and lines beyond
// their limits, links out of the program's folder, names and lines that a
// message must not quote whole or raw, lift steps that would lose a title, and
// the corners of names and encodings. Each is a clear start-up error that names
// the file, or is read as the rules say, and nothing blocks or eats memory.
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "app/menu_run.h"
#include "config/medium_limits.h"
#include "interaction/hover.h"
#include "interaction/launching.h"
#include "platform/system/process_starter.h"
#include "platform/system/text_encoding.h"
#include "platform/forms/twips.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

namespace fs = std::filesystem;

// A medium with one program in the folder `name` of a fixture, with its
// program file there (its root is the program's folder), and a fixture beside
// it for what lies outside.
struct Medium {
    explicit Medium(const std::string& name = "disc") {
        fixture.MakeFolder(name);
        root = fs::canonical(fixture.PathOf(name)).string();
        Setup({"[Pellomire]", "Info.txt", "1", "Shadow", "Title=One;", "Start=one.sh;"});
        File("Info.txt", "About this disc.\r\n");
        File("Help.dat", "Short help.\r\n");
        outside.Write("secret.txt", "A secret beside the medium.\n");
    }

    std::string PathOf(const std::string& relative) const { return root + "/" + relative; }
    void File(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(fs::path(PathOf(relative)).parent_path());
        std::ofstream(PathOf(relative), std::ios::binary) << bytes;
    }
    void Setup(std::initializer_list<std::string> lines) const { File("autorun.inf", Lines(lines)); }
    // A file of `size` bytes that takes no room on the disk.
    void Sparse(const std::string& relative, off_t size) const {
        const int fd = open(PathOf(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(ftruncate(fd, size), 0);
        close(fd);
    }
    void Link(const std::string& relative, const std::string& target) const {
        fs::remove(PathOf(relative));
        fs::create_symlink(target, PathOf(relative));
    }
    void Pipe(const std::string& relative) const {
        fs::remove(PathOf(relative));
        QCOMPARE(mkfifo(PathOf(relative).c_str(), 0644), 0);
    }

    MediumFixture fixture;
    MediumFixture outside;
    std::string root;
};

// How one run of the menu on a medium ended.
struct StartUp {
    explicit StartUp(const Medium& medium) : run(medium.root, medium.root) { run.Load(); }
    bool Started() const { return !run.Ended(); }
    QString Error() const { return QString::fromStdString(run.ReportedError()); }
    TestRun run;
};

// The medium as a case makes it.
using Make = std::function<void(Medium&)>;

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The pixels a control covers: what the user sees of it and where a click meets it.
QRect PixelRectangle(const forms::Control& c) {
    const int left = forms::PixelEdge(c.Left()), top = forms::PixelEdge(c.Top());
    return QRect(QPoint(left, top), QPoint(forms::PixelEdge(c.Left() + c.Width()) - 1,
                                           forms::PixelEdge(c.Top() + c.Height()) - 1));
}

// The section of one program, as the medium has it at first.
std::string Section() { return Lines({"[Pellomire]", "Info.txt", "1", "Shadow", "Title=One;", "Start=one.sh;"}); }

// UTF-16 with its byte-order mark, little or big endian.
std::string Utf16(const QString& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Make)

class HostileMediaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::PrepareFonts(); }

    void files_that_are_no_regular_files_data();
    void files_that_are_no_regular_files();
    void files_beyond_their_limits_data();
    void files_beyond_their_limits();
    void lines_outside_the_section_have_no_limit_data();
    void lines_outside_the_section_have_no_limit();
    void files_at_their_limits_start();
    void skin_colours_never_stop_the_menu_data();
    void skin_colours_never_stop_the_menu();
    void messages_quote_a_bounded_part_data();
    void messages_quote_a_bounded_part();
    void a_command_that_cannot_start_is_quoted_in_part();
    void messages_escape_the_medium_path();
    void lift_steps_data();
    void lift_steps();
    void texts_stay_in_the_program_folder_data();
    void texts_stay_in_the_program_folder();
    void utf8_byte_order_marks();
    void utf16_files_data();
    void utf16_files();
    void medium_in_a_folder_whose_name_holds_a_backslash();
};

// A pipe or a device where a file belongs never blocks the start-up and is
// never read: the configuration and the help text are start-up errors that name
// the file; an information text that is none loads nothing.
void HostileMediaTest::files_that_are_no_regular_files_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("error");  // after the file's path; empty when the menu starts
    QTest::addColumn<QString>("file");
    const auto pipe = [](const char* name) { return [name](Medium& m) { m.Pipe(name); }; };
    const auto link = [](const char* name, const char* target) { return [=](Medium& m) { m.Link(name, target); }; };
    const auto linkToPipe = [](const char* name) {
        return [name](Medium& m) {
            m.Pipe("pipe");
            m.Link(name, "pipe");
        };
    };
    QTest::newRow("Help.dat a pipe") << Make(pipe("Help.dat")) << "the file is a pipe, not a regular file"
                                     << "Help.dat";
    QTest::newRow("Help.dat a link to a pipe") << Make(linkToPipe("Help.dat"))
                                               << "the file is a pipe, not a regular file" << "Help.dat";
    // A device lies outside the medium too, and that is found first.
    const char* const outside = "the file leads out of the program's folder ROOT, where it must lie";
    QTest::newRow("Help.dat a link to /dev/zero") << Make(link("Help.dat", "/dev/zero")) << outside << "Help.dat";
    QTest::newRow("Help.dat a link to /dev/urandom") << Make(link("Help.dat", "/dev/urandom")) << outside
                                                     << "Help.dat";
    QTest::newRow("autorun.inf a pipe") << Make(pipe("autorun.inf")) << "the file is a pipe, not a regular file"
                                        << "autorun.inf";
    QTest::newRow("autorun.inf a link to a pipe") << Make(linkToPipe("autorun.inf"))
                                                  << "the file is a pipe, not a regular file" << "autorun.inf";
    QTest::newRow("autorun.inf a link to /dev/zero") << Make(link("autorun.inf", "/dev/zero"))
                                                     << "the file is a device, not a regular file" << "autorun.inf";
    QTest::newRow("Info.txt a pipe") << Make(pipe("Info.txt")) << "" << "Info.txt";
    QTest::newRow("Info.txt a link to /dev/zero") << Make(link("Info.txt", "/dev/zero")) << "" << "Info.txt";
}

void HostileMediaTest::files_that_are_no_regular_files() {
    QFETCH(Make, make);
    QFETCH(QString, error);
    QFETCH(QString, file);
    Medium medium;
    make(medium);
    const StartUp start(medium);
    if (error.isEmpty()) {
        QVERIFY2(start.Started(), qPrintable(start.Error()));
        QCOMPARE(start.run.m.MainForm("InfoText").Text(), std::string());
    } else {
        QVERIFY(!start.Started());
        QCOMPARE(start.Error(), "pellomire: " + QString::fromStdString(medium.PathOf(file.toStdString())) + ": " +
                                    error.replace("ROOT", QString::fromStdString(medium.root)));
    }
}

// A file or a line beyond its limit is a start-up error that names the file,
// the line where one is concerned, and the limit, at once: nothing of it is
// held in memory first.
void HostileMediaTest::files_beyond_their_limits_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("error");  // after "pellomire: " and the medium's root
    const std::string limit = " bytes, more than the limit of ";
    QTest::newRow("autorun.inf of a gigabyte")
        << Make([](Medium& m) { m.Sparse("autorun.inf", off_t{1} << 30); })
        << QString::fromStdString("/autorun.inf: the file has 1073741824" + limit + "1048576 bytes");
    QTest::newRow("autorun.inf a byte beyond its limit")
        << Make([](Medium& m) {
               const std::string section = Lines({"[Pellomire]", "None", "0", "Shadow"});
               const auto limit = static_cast<std::size_t>(pellomire::SetupFileLimits.bytes);
               m.File("autorun.inf", section + std::string(limit + 1 - section.size(), '\n'));
           })
        << QString::fromStdString("/autorun.inf: the file has 1048577" + limit + "1048576 bytes");
    QTest::newRow("count line beyond the line limit")
        << Make([](Medium& m) { m.Setup({"[Pellomire]", "None", std::string(40000, '1'), "Shadow"}); })
        << "/autorun.inf, line 3: the line is longer than the limit of 32768 bytes";
    QTest::newRow("title line beyond the line limit")
        << Make([](Medium& m) {
               m.Setup({"[Pellomire]", "None", "1", "Shadow", "Title=" + std::string(32763, 'x') + ";", "Start=a;"});
           })
        << "/autorun.inf, line 5: the line is longer than the limit of 32768 bytes";
    QTest::newRow("Help.dat of 5.6 million empty lines")
        << Make([](Medium& m) { m.File("Help.dat", std::string(5600000, '\n')); })
        << QString::fromStdString("/Help.dat: the file has 5600000" + limit + "2097152 bytes");
    QTest::newRow("information text beyond its limit")
        << Make([](Medium& m) { m.Sparse("Info.txt", 17 * pellomire::MiB); })
        << QString::fromStdString("/Info.txt: the file has 17825792" + limit + "16777216 bytes");
}

void HostileMediaTest::files_beyond_their_limits() {
    QFETCH(Make, make);
    QFETCH(QString, error);
    Medium medium;
    make(medium);
    const StartUp start(medium);
    QVERIFY(!start.Started());
    QCOMPARE(start.Error(), "pellomire: " + QString::fromStdString(medium.root) + error);
    const os::ErrorKind kind = start.run.errors.failures.front().Kind();
    QVERIFY(kind == os::ErrorKind::TooLarge || kind == os::ErrorKind::LineTooLong);
}

// Only the section's lines are held to the line limit: the lines before it
// (another section, a comment) and after it are passed whatever they hold,
// within the file's own limit.
void HostileMediaTest::lines_outside_the_section_have_no_limit_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const std::string section = Section();
    const auto fileLimit = static_cast<std::size_t>(pellomire::SetupFileLimits.bytes);
    const std::size_t lineLimit = pellomire::SetupFileLimits.lineLength;
    QTest::newRow("a label in [autorun] a byte beyond the line limit")
        << QByteArray::fromStdString(Lines({"[autorun]", "label=" + std::string(lineLimit - 5, 'x')})) << QByteArray();
    QTest::newRow("a comment as long as the file may be")
        << QByteArray::fromStdString("; " + std::string(fileLimit - section.size() - 4, 'c') + "\r\n")
        << QByteArray();
    QTest::newRow("a line after the section beyond the line limit")
        << QByteArray() << QByteArray(static_cast<qsizetype>(lineLimit + 1), 'a');
}

void HostileMediaTest::lines_outside_the_section_have_no_limit() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    Medium medium;
    medium.File("autorun.inf", before.toStdString() + Section() + after.toStdString());
    const StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    QCOMPARE(start.run.m.ProgramTitles, std::vector<std::string>{"One"});
}

// What the limits let through starts: a file of exactly its limit and a line
// of exactly the longest length.
void HostileMediaTest::files_at_their_limits_start() {
    Medium medium;
    const std::string title = "Title=" + std::string(pellomire::SetupFileLimits.lineLength - 7, 'T') + ";";
    const std::string section = Lines({"[Pellomire]", "Info.txt", "1", "Shadow", title, "Start=one.sh;"});
    medium.File("autorun.inf",
                section + std::string(static_cast<std::size_t>(pellomire::SetupFileLimits.bytes) - section.size(),
                                      '\n'));
    medium.File("Help.dat", std::string(static_cast<std::size_t>(pellomire::HelpTextLimits.bytes), '\n'));
    StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    QCOMPARE(start.run.m.ProgramTitles.at(0).size(), pellomire::SetupFileLimits.lineLength - 7);
    // The help text's scroll bar reaches the end of the longest help text,
    // which then stands at the bottom of its frame.
    const forms::Control& bar = start.run.m.MainForm("HelpScroll");
    QVERIFY(bar.Visible());
    QVERIFY(bar.Max() > 0);
    const TestRun::HelpBottom bottom = start.run.HelpBottomAtTheBarsEnd();
    QCOMPARE(bottom.text, bottom.frame);
}

// The skin's colours file is read only as a regular file in the program's
// folder, within its limit; one that is not gives no colour and never stops
// the menu, as the medium's pictures do not.
void HostileMediaTest::skin_colours_never_stop_the_menu_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("read");
    const std::string colours = "skin/colours.txt";
    const std::string line = "title = #ff0000\n";
    const auto limit = static_cast<std::size_t>(pellomire::SkinColoursLimits.bytes);
    QTest::newRow("a pipe") << Make([=](Medium& m) {
        m.File("skin/keep", "");
        m.Pipe(colours);
    }) << false;
    QTest::newRow("a link to /dev/zero") << Make([=](Medium& m) {
        m.File("skin/keep", "");
        m.Link(colours, "/dev/zero");
    }) << false;
    QTest::newRow("a folder") << Make([=](Medium& m) { fs::create_directories(m.PathOf(colours)); }) << false;
    QTest::newRow("a link out of the program's folder") << Make([=](Medium& m) {
        m.outside.Write("colours.txt", line);
        m.File("skin/keep", "");
        m.Link(colours, m.outside.PathOf("colours.txt"));
    }) << false;
    QTest::newRow("a byte beyond its limit")
        << Make([=](Medium& m) { m.File(colours, line + std::string(limit + 1 - line.size(), '\n')); }) << false;
    QTest::newRow("of a gigabyte") << Make([=](Medium& m) {
        m.File("skin/keep", "");
        m.Sparse(colours, off_t{1} << 30);
    }) << false;
    QTest::newRow("at its limit")
        << Make([=](Medium& m) { m.File(colours, line + std::string(limit - line.size(), '\n')); }) << true;
    QTest::newRow("a line of many thousand characters") << Make([=](Medium& m) {
        m.File(colours, std::string(limit - line.size() - 1, 'x') + "\n" + line);
    }) << true;
}

void HostileMediaTest::skin_colours_never_stop_the_menu() {
    QFETCH(Make, make);
    QFETCH(bool, read);
    Medium medium;
    make(medium);
    const StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    QVERIFY(!start.run.m.Runtime.Files().IsOpen());
    const forms::Colour title = read ? forms::RGB(255, 0, 0) : forms::RGB(32, 84, 80);
    QCOMPARE(start.run.m.ProgramTextColor, title);
    QCOMPARE(start.run.m.MainForm("MainPrograms", 0).ForeColor(), title);
}

// A start-up error shows a bounded part of a long line: its beginning and its
// end, and never more than a message may hold.
void HostileMediaTest::messages_quote_a_bounded_part_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("beginning");  // of the message, after the medium's root
    QTest::addColumn<QString>("quoted");     // how the line is quoted
    const std::string digits = std::string(30000, '1') + "2";
    const std::string word = "s" + std::string(30000, 'x') + "e";
    QTest::newRow("count of 30000 digits")
        << Make([=](Medium& m) { m.Setup({"[Pellomire]", "None", digits, "Shadow"}); })
        << "/autorun.inf, line 3: the program count "
        << "\"" + QString(58, '1') + QString::fromUtf8(" \u2026 ") + QString(58, '1') + "2\"";
    QTest::newRow("count that is a word of 30000 letters")
        << Make([=](Medium& m) { m.Setup({"[Pellomire]", "None", word, "Shadow"}); })
        << "/autorun.inf, line 3: the program count "
        << "\"s" + QString(57, 'x') + QString::fromUtf8(" \u2026 ") + QString(58, 'x') + "e\"";
    QTest::newRow("lift step of 30000 letters")
        << Make([=](Medium& m) { m.Setup({"[Pellomire]", "None", "0", "Lift", word}); })
        << "/autorun.inf, line 5: the lift step "
        << "\"s" + QString(57, 'x') + QString::fromUtf8(" \u2026 ") + QString(58, 'x') + "e\"";
}

void HostileMediaTest::messages_quote_a_bounded_part() {
    QFETCH(Make, make);
    QFETCH(QString, beginning);
    QFETCH(QString, quoted);
    Medium medium;
    make(medium);
    const StartUp start(medium);
    QVERIFY(!start.Started());
    const QString error = start.Error();
    QVERIFY2(error.startsWith("pellomire: " + QString::fromStdString(medium.root) + beginning + quoted),
             qPrintable(error.left(400)));
    QVERIFY2(static_cast<std::size_t>(error.size()) <= os::MessageLength, qPrintable(error.left(400)));
    QVERIFY(start.run.boxes.errors.front().size() <= os::MessageLength);
}

// A click on a title whose command cannot start shows a box that quotes a
// bounded part of the command, and the menu goes on: with the real start
// service, which plans the start and fails before anything runs.
void HostileMediaTest::a_command_that_cannot_start_is_quoted_in_part() {
    Medium medium;
    const std::string words = Repeated(" a", 16000);  // 32000 bytes of arguments
    medium.Setup({"[Pellomire]", "None", "1", "Shadow", "Title=One;", "Start=missing.sh" + words + ";"});
    testsupport::RecordingServices services;
    os::SystemProcessStarter starter;
    pellomire::MenuRun run({services.boxes, services.errors, services.exit},
                           {starter, services.power, services.windows}, medium.root, medium.root);
    run.Load();
    QVERIFY(!run.Ended());
    pellomire::MainPrograms_Click(run.m, 0);
    QVERIFY(!run.Ended());
    QCOMPARE(services.boxes.errors.size(), std::size_t{1});
    const std::string& box = services.boxes.errors.front();
    QVERIFY2(box.size() <= os::MessageLength, box.c_str());
    QVERIFY2(box.rfind("cannot start \"" + medium.root + "/missing.sh a a", 0) == 0, box.c_str());
    QVERIFY2(box.find(" a a\": ") != std::string::npos, box.c_str());
    QVERIFY2(box.find(medium.root + "/missing.sh: no such file") != std::string::npos, box.c_str());
}

// The medium's own path, where the menu's messages quote it, reaches the
// terminal and the box without its control characters.
void HostileMediaTest::messages_escape_the_medium_path() {
    Medium medium("disc \x1B[31mred\n");
    fs::remove(medium.PathOf("Help.dat"));
    const StartUp start(medium);
    QVERIFY(!start.Started());
    const std::string shown = medium.root.substr(0, medium.root.size() - 9) + "\\x1B[31mred\\x0A";
    QCOMPARE(start.Error(),
             QString::fromStdString("pellomire: " + shown + "/Help.dat: cannot open the file (No such file or directory)"));
    QCOMPARE(start.run.boxes.errors.front(), start.run.ReportedError());
}

// A lift step beyond its limit is a start-up error at its line; one within it
// lifts each title and brings it back to its pixels, where a click meets it.
void HostileMediaTest::lift_steps_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1e11") << "100000000000" << false;
    QTest::newRow("1e308") << "1" + QString(308, '0') << false;
    QTest::newRow("just beyond the limit downwards") << "-10000.5" << false;
    QTest::newRow("the limit") << "10000" << true;
    QTest::newRow("the limit downwards") << "-10000" << true;
    QTest::newRow("a fraction") << "12.3" << true;
    QTest::newRow("the default") << "40" << true;
}

void HostileMediaTest::lift_steps() {
    QFETCH(QString, step);
    QFETCH(bool, accepted);
    Medium medium;
    medium.Setup({"[Pellomire]", "None", "9", "Lift", step.toStdString(), "Title=1;", "Start=1;", "Title=2;",
                  "Start=2;", "Title=3;", "Start=3;", "Title=4;", "Start=4;", "Title=5;", "Start=5;", "Title=6;",
                  "Start=6;", "Title=7;", "Start=7;", "Title=8;", "Start=8;", "Title=9;", "Start=9;"});
    StartUp start(medium);
    if (!accepted) {
        QVERIFY(!start.Started());
        QVERIFY2(start.Error().contains("/autorun.inf, line 5: the lift step \""), qPrintable(start.Error()));
        QVERIFY2(start.Error().endsWith("\" is beyond the limit of 10000 twips up or down"),
                 qPrintable(start.Error()));
        return;
    }
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    pellomire::MainModule& m = start.run.m;
    for (int i = 0; i < m.ProgramCount; ++i) {
        forms::Control& title = m.MainForm("MainPrograms", i);
        const QRect before = PixelRectangle(title);
        pellomire::MainPrograms_MouseMove(m, i, 0, 0, 10, 10);
        QVERIFY(m.LabelLifted);
        pellomire::Form_MouseMove(m, 0, 0, 10, 10);
        QCOMPARE(PixelRectangle(title), before);
    }
}

// The texts are read only below the program's folder, also after symbolic
// links are followed; a name with a leading separator names a file in that
// folder, and names are found by Unicode case folding.
void HostileMediaTest::texts_stay_in_the_program_folder_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("info");   // the text the information box holds
    QTest::addColumn<QString>("error");  // the start-up error after the medium's root; empty when it starts
    QTest::newRow("information text a link to /etc/passwd")
        << Make([](Medium& m) { m.Link("Info.txt", "/etc/passwd"); }) << "" << "";
    QTest::newRow("information text a link to the environment")
        << Make([](Medium& m) { m.Link("Info.txt", "/proc/self/environ"); }) << "" << "";
    QTest::newRow("information text a link beside the medium")
        << Make([](Medium& m) { m.Link("Info.txt", m.outside.PathOf("secret.txt")); }) << "" << "";
    QTest::newRow("information text through a folder link")
        << Make([](Medium& m) {
               m.Link("docs", m.outside.Root());
               m.Setup({"[Pellomire]", "docs\\secret.txt", "0", "Shadow"});
           })
        << "" << "";
    QTest::newRow("a folder link and .. past the rule")
        << Make([](Medium& m) {
               m.outside.MakeFolder("deep");
               m.Link("docs", m.outside.PathOf("deep"));
               m.Setup({"[Pellomire]", "docs\\..\\secret.txt", "0", "Shadow"});
           })
        << "" << "";
    QTest::newRow("a link that stays in the folder")
        << Make([](Medium& m) {
               m.File("texts/about.txt", "Linked inside.");
               m.Link("Info.txt", "texts/about.txt");
           })
        << "Linked inside." << "";
    QTest::newRow("leading backslash names the program's folder")
        << Make([](Medium& m) { m.Setup({"[Pellomire]", "\\Info.txt", "0", "Shadow"}); }) << "About this disc.\r\n"
        << "";
    QTest::newRow("leading separators, then a folder")
        << Make([](Medium& m) {
               m.File("docs/more.txt", "More.");
               m.Setup({"[Pellomire]", "\\/docs\\more.txt", "0", "Shadow"});
           })
        << "More." << "";
    QTest::newRow("leading backslash does not climb out")
        << Make([](Medium& m) { m.Setup({"[Pellomire]", "\\..\\Info.txt", "0", "Shadow"}); }) << "" << "";
    QTest::newRow("a capital umlaut found from a small one")
        << Make([](Medium& m) {
               m.File("\xC3\x9C" "berblick.txt", "Overview.");
               m.Setup({"[Pellomire]", "\xC3\xBC" "berblick.txt", "0", "Shadow"});
           })
        << "Overview." << "";
    QTest::newRow("Help.dat a link to /etc/passwd")
        << Make([](Medium& m) { m.Link("Help.dat", "/etc/passwd"); }) << ""
        << "/Help.dat: the file leads out of the program's folder ROOT, where it must lie";
    QTest::newRow("Help.dat a link beside the medium")
        << Make([](Medium& m) { m.Link("Help.dat", m.outside.PathOf("secret.txt")); }) << ""
        << "/Help.dat: the file leads out of the program's folder ROOT, where it must lie";
}

void HostileMediaTest::texts_stay_in_the_program_folder() {
    QFETCH(Make, make);
    QFETCH(QString, info);
    QFETCH(QString, error);
    Medium medium;
    make(medium);
    const StartUp start(medium);
    const QString root = QString::fromStdString(medium.root);
    if (!error.isEmpty()) {
        QVERIFY(!start.Started());
        QCOMPARE(start.Error(), "pellomire: " + root + error.replace("ROOT", root));
        return;
    }
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    QCOMPARE(QString::fromStdString(start.run.m.MainForm("InfoText").Text()), info);
    QCOMPARE(QString::fromStdString(start.run.m.MainForm("HelpLabel").Caption()), QString("Short help.\r\n"));
}

// A file that starts with a UTF-16 byte-order mark is UTF-16, and the
// positions of its lines count characters.
void HostileMediaTest::utf16_files_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little endian") << false;
    QTest::newRow("big endian") << true;
}

void HostileMediaTest::utf8_byte_order_marks() {
    Medium medium;
    const std::string mark = "\xEF\xBB\xBF";
    medium.File("autorun.inf", mark + Lines({"[Pellomire]", "Info.txt", "1", "Shadow", "Title=Caf\xC3\xA9;",
                                             "Start=one.sh;"}));
    medium.File("Info.txt", mark + "About this disc.");
    medium.File("Help.dat", mark + "Short help.");
    const StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    const pellomire::MainModule& m = start.run.m;
    QCOMPARE(m.ProgramTitles, std::vector<std::string>{"Caf\xC3\xA9"});
    QCOMPARE(m.MainForm("InfoText").Text(), std::string("About this disc."));
    QCOMPARE(m.MainForm("HelpLabel").Caption(), std::string("Short help."));
}

void HostileMediaTest::utf16_files() {
    QFETCH(bool, bigEndian);
    Medium medium;
    // Keys of six characters that are more than six bytes in UTF-8.
    const QString setup = QString::fromUtf8("[autorun]\r\nopen=autorun.sh\r\n\r\n[Pellomire]\r\n\u00dcbersicht.txt\r\n"
                                            "1\r\nShadow\r\nT\u00eftl\u00e9=Caf\u00e9 \u20ac\u00bb\r\n"
                                            "St\u00e4rt=setup\\\u00e4.sh;\r\n");
    medium.File("autorun.inf", Utf16(setup, bigEndian));
    medium.File("\xC3\x9C" "bersicht.txt", Utf16(QString::fromUtf8("\u00dcber die CD\r\n"), bigEndian));
    medium.File("Help.dat", Utf16(QString::fromUtf8("Hilfe f\u00fcr alle"), bigEndian));
    const StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    const pellomire::MainModule& m = start.run.m;
    QCOMPARE(QString::fromStdString(m.InfoFileName), QString::fromUtf8("\u00dcbersicht.txt"));
    QCOMPARE(QString::fromStdString(m.ProgramTitles.at(0)), QString::fromUtf8("Caf\u00e9 \u20ac"));
    QCOMPARE(QString::fromStdString(m.ProgramCommands.at(0)),
             QString::fromStdString(medium.root) + QString::fromUtf8("/setup\\\u00e4.sh"));
    QCOMPARE(QString::fromStdString(m.MainForm("InfoText").Text()), QString::fromUtf8("\u00dcber die CD\r\n"));
    QCOMPARE(QString::fromStdString(m.MainForm("HelpLabel").Caption()), QString::fromUtf8("Hilfe f\u00fcr alle"));
}

// Only names from the configuration turn backslashes into separators: a
// medium in a folder whose own name holds one starts, reads its texts and
// starts its commands from that folder.
void HostileMediaTest::medium_in_a_folder_whose_name_holds_a_backslash() {
    Medium medium("back\\slash");
    medium.Setup({"[Pellomire]", "docs\\Info.txt", "1", "Shadow", "Title=One;", "Start=tools\\one.sh -x;"});
    medium.File("docs/Info.txt", "In a folder.");
    medium.File("tools/one.sh", "#!/bin/sh\n");
    fs::permissions(medium.PathOf("tools/one.sh"), fs::perms::owner_all);
    const StartUp start(medium);
    QVERIFY2(start.Started(), qPrintable(start.Error()));
    const pellomire::MainModule& m = start.run.m;
    QCOMPARE(m.MainForm("InfoText").Text(), std::string("In a folder."));
    QCOMPARE(m.MainForm("HelpLabel").Caption(), std::string("Short help.\r\n"));
    const std::string command = m.ProgramCommands.at(0);
    const os::StartPlan plan = os::PlanStart(command, medium.root.size() + 1, medium.root);
    QCOMPARE(plan.commandFile, medium.PathOf("tools/one.sh"));
    QCOMPARE(plan.via, os::StartPlan::Via::Direct);
}

QTEST_MAIN(HostileMediaTest)
#include "hostile_media_test.moc"
