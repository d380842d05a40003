// The author's checker: one medium per finding, the exit status of the program
// as a gate, its report as JSON, and its previews against the window the menu
// shows for the same medium.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "interaction/help_panel.h"
#include "interaction/main_buttons.h"
#include "platform/forms/pointer.h"
#include "platform/system/text_encoding.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/program_loader.h"
#include "tests/support/test_run.h"
#include "tools/check/medium_check.h"
#include "window/window_design.h"

using pellomire::Finding;
using testsupport::Lines;
using testsupport::MediumFixture;

namespace {

namespace fs = std::filesystem;

// A medium in the folder "medium" of a fixture, so that a test can also put
// files beside it. It starts as a medium with nothing to find: two programs
// with execute bits, an information text and a help text.
struct Medium {
    Medium() {
        fixture.MakeFolder("medium");
        // The path is made free of links, because Place and the BASE marker compare it as plain
        // text with the paths in the findings.
        base = fs::canonical(fixture.Root()).string();
        root = base + "/medium";
        Program("one.sh");
        Program("tools/two.sh");
        File("Info.txt", "About this disc.\r\n");
        File("Help.dat", "Short help.\r\n");
    }

    // The bytes are handed on as given, line ends included, so a case can write text that is not
    // valid in any encoding. An earlier file of the same name is replaced.
    void File(const std::string& relative, const std::string& bytes) const {
        fixture.Write("medium/" + relative, bytes);
    }
    void Program(const std::string& relative) const {
        File(relative, "#!/bin/sh\nexit 0\n");
        // Without these bits the plain medium would already have a warning about scripts that run
        // through their interpreter, and no case could expect an empty list.
        fs::permissions(root + "/" + relative, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    // A case calls this before it puts a pipe or a link at a name, since mkfifo and create_symlink
    // fail when the name is taken.
    void Remove(const std::string& relative) const { fs::remove(root + "/" + relative); }
    // The configuration: the system's own section, then `setup`.
    std::string SetupText() const {
        std::string text = Lines({"[autorun]", "open=autorun.sh", ""});
        for (const std::string& line : setup) text += line + "\r\n";
        return text;
    }

    // Lines 4 to 11 of autorun.inf.
    std::vector<std::string> setup{"[Pellomire]", "Info.txt", "2", "Shadow",
                                   "Title=One;",  "Start=one.sh;", "Title=Two;", "Start=tools\\two.sh --fast;"};
    bool writeSetup = true;  // false when a case writes autorun.inf itself
    MediumFixture fixture;
    std::string base;  // the fixture's folder, which holds the medium
    std::string root;
};

// "error medium/autorun.inf:9": the severity and place of a finding, the file
// named from the fixture's folder.
QString Place(const Finding& finding, const std::string& base) {
    std::string file = finding.file;
    // With start position 0, rfind tests for a prefix only. A file outside the fixture's folder
    // keeps its full path, so a wrong place shows up in the comparison.
    if (file.rfind(base + "/", 0) == 0) file = file.substr(base.size() + 1);
    const char* const severities[] = {"error", "warning", "note"}; // in the order of Finding::Severity
    QString place = QString(severities[static_cast<int>(finding.severity)]) + " " + QString::fromStdString(file);
    if (finding.line > 0) place += ":" + QString::number(finding.line);
    return place;
}

// Puts an executable xdg-open on PATH for the life of the object, so that a
// document on the medium has an opener on every test machine.
class OpenerOnPath {
public:
    // PATH is read in the initializer, before the body changes it, so the destructor has the old
    // value to put back.
    OpenerOnPath() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        folder_.Write("xdg-open", "#!/bin/sh\nexit 0\n");
        fs::permissions(folder_.PathOf("xdg-open"), fs::perms::owner_all);
        // The folder goes in front, so this xdg-open is found before one the machine may have. The
        // variable belongs to the process: it reaches CheckMedium called here as well as checker
        // processes started later.
        setenv("PATH", (folder_.Root() + ":" + saved_).c_str(), 1);
    }
    ~OpenerOnPath() { setenv("PATH", saved_.c_str(), 1); }

private:
    MediumFixture folder_;
    std::string saved_;
};

// One row of the findings test. `make` works on a medium with nothing to find, so whatever is
// reported comes from the change it makes; `starts` is what the report must say of the menu.
struct Case {
    const char* name;
    std::function<void(Medium&)> make;  // what differs from the medium with nothing to find
    // Apart from the findings, since an error does not always keep the menu from starting: a
    // program that will not start is an error while the menu itself still comes up.
    bool starts;
    // Each finding in order: "place | words of what | words of the advice";
    // BASE stands for the fixture's folder.
    QStringList findings;
};

const std::vector<Case>& Cases() {
    // Built once and kept for the whole run, so the data function can hand out an index and the
    // test can hold a reference to the entry.
    static const std::vector<Case> cases{
        {"nothing to find", [](Medium&) {}, true, {}},
        {"no section", [](Medium& m) { m.setup[0] = "[Other]"; }, false,
         {"error medium/autorun.inf | no line is exactly [Pellomire] | Add the section"}},
        {"header in other capitals", [](Medium& m) { m.setup[0] = "[pellomire]"; }, false,
         {"error medium/autorun.inf:4 | this line reads \"[pellomire]\" | Write the header exactly [Pellomire]"}},
        {"header with a blank after it", [](Medium& m) { m.setup[0] = "[Pellomire] "; }, false,
         {"error medium/autorun.inf:4 | no line is exactly [Pellomire] | with nothing before or after it"}},
        {"header after a byte-order mark",
         [](Medium& m) {
             std::string text = "\xEF\xBB\xBF";  // the header on line 1, after the mark
             for (const std::string& line : m.setup) text += line + "\r\n";
             m.File("autorun.inf", text);
             // Keeps the test from writing the usual configuration over the one just made.
             m.writeSetup = false;
         },
         true,
         {"note medium/autorun.inf:1 | starts with a UTF-8 byte-order mark, which the menu reads as the mark of "
          "UTF-8 text | "}},
        {"header after a byte-order mark in the middle of the file",
         [](Medium& m) {
             // The mark is harmless at the very start of a file, as the case before shows. In the
             // middle it becomes part of the line, which is then no longer exactly the header.
             m.setup[0] = "\xEF\xBB\xBF[Pellomire]";  // as a file pasted after another leaves it
         },
         false,
         {"error medium/autorun.inf:4 | no line is exactly [Pellomire]; this line holds it after a byte-order mark | "
          "without a byte-order mark"}},
        // A section of a language, lines 12 on: checked as its users start the
        // menu, its findings named by its header.
        {"language section with a count that is no number",
         [](Medium& m) { m.setup.insert(m.setup.end(), {"[Pellomire.de]", "Info.txt", "zwei"}); }, true,
         {"error medium/autorun.inf:14 | [Pellomire.de]: the program count \"zwei\" is not a whole number | "
          "number of programs"}},
        {"language section before the plain one, its own info file and program",
         [](Medium& m) {
             m.setup.insert(m.setup.begin(), {"[Pellomire.pt_BR]", "Info.pt_BR.txt", "1", "Shadow", "Title=Um;",
                                              "Start=um.sh;"});
         },
         true,
         {"warning medium/autorun.inf:5 | [Pellomire.pt_BR]: the information file \"Info.pt_BR.txt\" is missing | "
          "Put the file",
          "error medium/autorun.inf:9 | [Pellomire.pt_BR]: program \"Um\" will not start | Put the program"}},
        {"language headers that no user's language names",
         [](Medium& m) {
             m.setup.insert(m.setup.end(), {"[Pellomire.DE]", "None", "0", "Shadow", "[Pellomire.de.UTF-8]",
                                            "[Pellomire.pt_br]", "None", "0", "Shadow"});
         },
         true,
         {"warning medium/autorun.inf:12 | the header \"[Pellomire.DE]\" names no language | [Pellomire.pt_BR]",
          "warning medium/autorun.inf:16 | the header \"[Pellomire.de.UTF-8]\" names no language | small letters",
          "warning medium/autorun.inf:17 | the header \"[Pellomire.pt_br]\" names no language | capitals"}},
        {"language section whose help text is empty",
         [](Medium& m) {
             // The section itself is in order and uses files the medium has, so the empty help
             // text of that language is the one thing to find.
             m.setup.insert(m.setup.end(), {"[Pellomire.de]", "Info.txt", "1", "Shadow", "Title=Eins;", "Start=one.sh;"});
             m.File("Help.de.dat", "");
         },
         true, {"warning medium/Help.de.dat | Help.de.dat is empty | Write the help text"}},
        {"language section that names the plain one's files, each finding once",
         [](Medium& m) {
             // Both sections name Info.txt, so it is looked at for the plain user and again for
             // the German one. Its one bad byte must still give a single finding, and without the
             // section's header before it.
             m.setup.insert(m.setup.end(), {"[Pellomire.de]", "Info.txt", "1", "Shadow", "Title=Eins;", "Start=one.sh;"});
             m.File("Info.txt", "Caf\x81.\r\n");
         },
         true, {"warning medium/Info.txt:1 | no printable character | UTF-8"}},
        {"count that is no number", [](Medium& m) { m.setup[2] = "two"; }, false,
         {"error medium/autorun.inf:6 | the program count \"two\" is not a whole number | number of programs"}},
        {"negative count", [](Medium& m) { m.setup[2] = "-1"; }, false,
         {"error medium/autorun.inf:6 | the program count \"-1\" is negative | number of programs"}},
        {"count beyond the list", [](Medium& m) { m.setup[2] = "700"; }, false,
         {"error medium/autorun.inf:6 | more than the program list can scroll | fewer programs"}},
        {"lift step that is no number",
         [](Medium& m) {
             m.setup[3] = "Lift";
             m.setup.insert(m.setup.begin() + 4, "fast");
         },
         false, {"error medium/autorun.inf:8 | the lift step \"fast\" is not a number | step in twips"}},
        {"short title line", [](Medium& m) { m.setup[4] = "Word"; }, false,
         {"error medium/autorun.inf:8 | a title line needs at least 7 characters, found \"Word\" | "
          "six key characters"}},
        {"short command line", [](Medium& m) { m.setup[7] = "Run"; }, false,
         {"error medium/autorun.inf:11 | a command line needs at least 7 characters | six key characters"}},
        {"section that ends early", [](Medium& m) { m.setup[2] = "3"; }, false,
         {"error medium/autorun.inf:12 | the file ends where the title line of program 3 was expected | "
          "a title line and a command line for each program"}},
        {"effect line in other capitals",
         [](Medium& m) {
             m.setup[3] = "lift";
             m.setup.insert(m.setup.begin() + 4, "25");
         },
         false,
         {"error medium/autorun.inf:8 | a title line needs at least 7 characters, found \"25\" | six key characters",
          "warning medium/autorun.inf:7 | the effect line reads \"lift\" | Write Lift exactly"}},
        {"command not on the medium", [](Medium& m) { m.setup[5] = "Start=setup.sh;"; }, true,
         {"error medium/autorun.inf:9 | program \"One\" will not start: cannot start | Put the program on the medium"}},
        {"command that names a folder", [](Medium& m) { m.setup[5] = "Start=tools;"; }, true,
         {"error medium/autorun.inf:9 | tools: is a folder | not the folder"}},
        {"command outside the medium",
         [](Medium& m) {
             // The program exists beside the medium and has its execute bits, so the command would
             // work here. What is left to report is that it does not lie on the medium, hence a
             // warning and no error.
             m.fixture.Write("outside.sh", "#!/bin/sh\n");
             fs::permissions(m.fixture.PathOf("outside.sh"), fs::perms::owner_all);
             m.setup[5] = "Start=..\\outside.sh;";
         },
         true,
         {"warning medium/autorun.inf:9 | starts BASE/outside.sh, which is not on the medium | "
          "Put the program on the medium"}},
        {"script without execute bits",
         [](Medium& m) { fs::permissions(m.root + "/one.sh", fs::perms::owner_read | fs::perms::owner_write); }, true,
         {"warning medium/autorun.inf:9 | through its interpreter /bin/sh: one.sh has no execute bits | chmod +x"}},
        {"program without execute bits",
         [](Medium& m) {
             // Overwriting must be allowed because the medium already has a script of this name.
             // The bits are taken away after the copy, since copy_file brings the permissions of
             // its source along.
             fs::copy_file("/bin/true", m.root + "/tools/two.sh", fs::copy_options::overwrite_existing);
             fs::permissions(m.root + "/tools/two.sh", fs::perms::owner_read | fs::perms::owner_write);
         },
         true, {"warning medium/autorun.inf:11 | through the dynamic loader | chmod +x"}},
        {"document",
         [](Medium& m) {
             // The xdg-open of OpenerOnPath makes this come out alike on every machine: the
             // document has something to open it, so the finding is a warning.
             m.File("readme.txt", "Read me.\r\n");
             m.setup[5] = "Start=readme.txt;";
         },
         true,
         {"warning medium/autorun.inf:9 | default application for its type: readme.txt is no program and no script | "
          "a program needs"}},
        {"document with arguments",
         [](Medium& m) {
             m.Remove("tools/two.sh");
             m.File("tools/two.sh", "Read me.\r\n");
         },
         true,
         {"warning medium/autorun.inf:11 | no program and no script; the command's arguments are dropped | "
          "Fine for a document"}},
        {"command in other capitals", [](Medium& m) { m.setup[7] = "Start=TOOLS\\Two.sh;"; }, true,
         {"warning medium/autorun.inf:11 | \"TOOLS\\Two.sh\" is found only by ignoring letter case, as tools/two.sh | "
          "as the medium spells it"}},
        {"information file in other capitals", [](Medium& m) { m.setup[1] = "INFO.TXT"; }, true,
         {"warning medium/autorun.inf:5 | \"INFO.TXT\" is found only by ignoring letter case, as Info.txt | "
          "spells it"}},
        {"Help.dat in other capitals",
         [](Medium& m) {
             // The first spelling has to go, or the exact name would be found and letter case
             // would not matter.
             m.Remove("Help.dat");
             m.File("HELP.DAT", "Short help.\r\n");
         },
         true,
         {"warning medium/HELP.DAT | \"Help.dat\" is found only by ignoring letter case, as HELP.DAT | spells it"}},
        {"missing information file", [](Medium& m) { m.setup[1] = "About.txt"; }, true,
         {"warning medium/autorun.inf:5 | \"About.txt\" is missing, so the information panel stays empty | "
          "Put the file in the program's folder"}},
        {"information file meant to be None", [](Medium& m) { m.setup[1] = "none"; }, true,
         {"warning medium/autorun.inf:5 | \"none\" is missing | Write None exactly"}},
        {"information file outside the medium",
         [](Medium& m) {
             // The file is really there, one folder up, so the finding must speak of the place and
             // not of a missing file.
             m.fixture.Write("Info.txt", "Beside the medium.");
             m.setup[1] = "..\\Info.txt";
         },
         true, {"warning medium/autorun.inf:5 | would lie outside the program's folder | or write None"}},
        {"missing Help.dat", [](Medium& m) { m.Remove("Help.dat"); }, false,
         {"error medium/Help.dat | cannot open the file | Put Help.dat"}},
        {"empty Help.dat", [](Medium& m) { m.File("Help.dat", ""); }, true,
         {"warning medium/Help.dat | Help.dat is empty | Write the help text"}},
        {"Windows-1252 byte that is no character", [](Medium& m) { m.setup[6] = "Title=T\x81wo;"; }, true,
         {"warning medium/autorun.inf:10 | reads it as Windows-1252, where character 8 of the line (byte 0x81) is no "
          "printable character | without control characters"}},
        {"control character in UTF-8", [](Medium& m) { m.File("Help.dat", "Short help.\r\nCaf\xC3\xA9\x07\r\n"); },
         true,
         {"warning medium/Help.dat:2 | character 5 of the line (byte 0x07) is a control character | "
          "without control characters"}},
        {"control character in the information text", [](Medium& m) { m.File("Info.txt", "A\r\n\r\n\x1b[1m\r\n"); },
         true, {"warning medium/Info.txt:3 | character 1 of the line (byte 0x1B) | without control characters"}},
        {"printable Windows-1252", [](Medium& m) { m.setup[4] = "Title=Caf\xE9;"; }, true, {}},
        {"escape sequence in the information file's name", [](Medium& m) { m.setup[1] = "\033[31mInfo.txt"; }, true,
         {"warning medium/autorun.inf:5 | (byte 0x1B) is a control character | without control characters",
          "warning medium/autorun.inf:5 | the information file \"\\x1B[31mInfo.txt\" is missing | or write None"}},
        {"escape sequence in a title",
         [](Medium& m) {
             m.setup[4] = "Title=\033[1mOne;";
             m.setup[5] = "Start=setup.sh;";
         },
         true,
         {"warning medium/autorun.inf:8 | (byte 0x1B) is a control character | without control characters",
          "error medium/autorun.inf:9 | program \"\\x1B[1mOne\" will not start | Put the program on the medium"}},
        {"Help.dat that is a pipe",
         [](Medium& m) {
             // Opening a pipe for reading can wait without end when nobody writes to it. That the
             // case comes back with an error shows that the checker does not wait on such a file.
             m.Remove("Help.dat");
             mkfifo((m.root + "/Help.dat").c_str(), 0644);
         },
         false, {"error medium/Help.dat | the file is a pipe, not a regular file | Put a regular file there"}},
        {"Help.dat that links out of the medium",
         [](Medium& m) {
             // The target is a regular file that every user may read, so neither a missing file
             // nor its permissions can be the reason; only where the link leads is left.
             m.Remove("Help.dat");
             fs::create_symlink("/etc/passwd", m.root + "/Help.dat");
         },
         false,
         {"error medium/Help.dat | the file leads out of the program's folder | Put the file itself in the program's "
          "folder"}},
        {"information file that links out of the medium",
         [](Medium& m) {
             // The same link as for Help.dat, but here the menu starts and the finding is a
             // warning, because the menu can do without an information text and not without its
             // help text.
             m.Remove("Info.txt");
             fs::create_symlink("/etc/passwd", m.root + "/Info.txt");
         },
         true,
         {"warning medium/autorun.inf:5 | \"Info.txt\" would lie outside the program's folder | not a link that "
          "leads out of it"}},
        {"information file that is a pipe",
         [](Medium& m) {
             m.Remove("Info.txt");
             mkfifo((m.root + "/Info.txt").c_str(), 0644);
         },
         true, {"warning medium/autorun.inf:5 | \"Info.txt\" is no regular file | Put the file"}},
        {"autorun.inf of a gigabyte",
         [](Medium& m) {
             // An empty file is made and then stretched to 2 to the power of 30 bytes, 1024 times
             // the limit of 1048576, without writing its contents. The limit must be noticed from
             // the size, before the menu looks for its section.
             m.writeSetup = false;
             std::ofstream(m.root + "/autorun.inf");
             fs::resize_file(m.root + "/autorun.inf", std::uintmax_t{1} << 30);
         },
         false, {"error medium/autorun.inf | more than the limit of 1048576 bytes | Shorten the file"}},
        {"line beyond its limit", [](Medium& m) { m.setup[4] = "Title=" + std::string(40000, 'x') + ";"; }, false,
         {"error medium/autorun.inf:8 | the line is longer than the limit of 32768 bytes | Shorten the line"}},
        {"empty program", [](Medium& m) { m.File("one.sh", ""); }, true,
         {"error medium/autorun.inf:9 | one.sh: the file is empty | Put a program for this kind of computer"}},
        {"program for another kind of computer",
         [](Medium& m) { m.File("one.sh", testsupport::TrueForAnotherMachine()); }, true,
         {"error medium/autorun.inf:9 | a program for another kind of computer | Put a program for this kind"}},
        {"program built statically without execute bits",
         [](Medium& m) {
             // Such a program names no loader that could run it in place of the execute bits. That
             // makes this an error, where the copy of /bin/true without its bits gets only a
             // warning.
             m.File("tools/two.sh", testsupport::TrueWithoutLoader());
             fs::permissions(m.root + "/tools/two.sh", fs::perms::owner_read | fs::perms::owner_write);
         },
         true, {"error medium/autorun.inf:11 | names no dynamic loader | needs execute bits"}},
        {"script whose interpreter lies on the medium",
         [](Medium& m) {
             // The interpreter is named relative to the medium and copied there below. Without
             // execute bits on the script the menu has to run that interpreter itself, so the name
             // must be resolved from the medium's folder.
             m.File("one.sh", "#!tools/sh\nexit 0\n");
             fs::permissions(m.root + "/one.sh", fs::perms::owner_read | fs::perms::owner_write);
             fs::copy_file("/bin/sh", m.root + "/tools/sh");
         },
         true, {"warning medium/autorun.inf:9 | through its interpreter tools/sh: one.sh has no execute bits | chmod +x"}},
        // What the menu reads otherwise than its author wrote.
        {"more title and command lines than the count names", [](Medium& m) { m.setup[2] = "1"; }, true,
         {"warning medium/autorun.inf:10 | after the 1 program that the count names, the section goes on with 1 more "
          "title line, from \"Title=Two;\": the menu never shows it | Raise the count on line 6 to 2"}},
        {"title without its closing character", [](Medium& m) { m.setup[4] = "Title=One"; }, true,
         {"warning medium/autorun.inf:8 | does not end in ;: the menu takes its last character, \"e\", as the closing "
          "one and shows the title \"On\" | End the line with ;"}},
        {"title with blanks around its key", [](Medium& m) { m.setup[4] = "Title = One;"; }, true,
         {"warning medium/autorun.inf:8 | the title line begins with \"Title \", not Title=: the menu takes its first "
          "six characters as the key and shows the title \"= One\" | Begin the line with Title= exactly"}},
        {"command without its closing character", [](Medium& m) { m.setup[7] = "Start=tools\\two.sh --fast"; }, true,
         {"warning medium/autorun.inf:11 | the command line does not end in ;: the menu takes its last character, "
          "\"t\", as the closing one and starts \"tools\\two.sh --fas\" | End the line with ;"}},
        {"command with another key", [](Medium& m) { m.setup[5] = "Run:  one.sh;"; }, true,
         {"warning medium/autorun.inf:9 | the command line begins with \"Run:  \", not Start=: the menu takes its "
          "first six characters as the key and starts \"one.sh\" | Begin the line with Start= exactly"}},
        {"UTF-16 configuration",
         [](Medium& m) {
             // The mark FF FE stands for UTF-16 with the low byte first, so each character is
             // followed by a zero byte: "[" becomes 5B 00. This simple widening is right because
             // the text holds ASCII characters only.
             std::string text = "\xFF\xFE";
             // The braces build a string of two bytes; a zero byte taken from a C string would end
             // the text instead of being added.
             for (const char c : m.SetupText()) text += std::string{c, '\0'};
             m.File("autorun.inf", text);
             m.writeSetup = false;
         },
         true, {}},
        {"command too long to quote whole",
         [](Medium& m) {
             // The line comes to 20015 bytes: 14 at the start, 20000 of arguments and the closing
             // character. That stays under the line limit of 32768, so the command is really
             // tried, and the finding about it has to be cut.
             m.setup[5] = "Start=setup.sh";
             for (int i = 0; i < 10000; ++i) m.setup[5] += " a";
             m.setup[5] += ";";
         },
         true, {"error medium/autorun.inf:9 | will not start: cannot start \"BASE/medium/setup.sh a a | on the medium"}},
        {"configuration above the medium",
         [](Medium& m) {
             // The configuration is written beside the medium's folder and none inside it, so the
             // menu finds the one in the folder above. It names no programs and no information
             // file, which leaves nothing else to report.
             m.fixture.Write("autorun.inf", Lines({"[Pellomire]", "None", "0", "Shadow"}));
             m.writeSetup = false;
         },
         true,
         {"warning medium | the folder holds no autorun.inf, so the menu reads BASE/autorun.inf | "
          "in the medium's root"}},
    };
    return cases;
}

// Runs the built checker on a medium, in the test's environment with the
// changes given ("NAME=VALUE" sets, "-NAME" removes).
struct CheckerRun {
    // Starts the checker, waits for it and collects what it wrote. A run that does not finish or
    // crashes leaves a status of -1, which no test expects.
    CheckerRun(const QStringList& arguments, const QStringList& changes = {}) {
        QProcess process;
        // The child starts from the environment of this process as it is now, so the opener that
        // OpenerOnPath put on PATH goes along.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& change : changes) {
            // For a setting, the name ends at the first equals sign and the value is all that
            // follows, so a value may hold further equals signs.
            if (change.startsWith('-')) environment.remove(change.mid(1));
            else environment.insert(change.section('=', 0, 0), change.section('=', 1));
        }
        process.setProcessEnvironment(environment);
        process.start(PELLOMIRE_CHECK_BINARY, arguments);
        // QFAIL only records the failure and leaves the constructor; the caller goes on with
        // status -1 and empty output.
        if (!process.waitForFinished(60000)) QFAIL("the checker did not finish");
        status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Empty parts are dropped so that the line end after the last line does not count as a
        // line; the tests compare the number of lines.
        out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        err = QString::fromUtf8(process.readAllStandardError());
    }
    int status = -1;
    QStringList out;
    QString err;
};

// The menu's window on the medium, after `bring` has brought a screen into view.
QImage Grab(const Medium& medium, const std::function<void(pellomire::MainModule&)>& bring = {}) {
    // Runs the menu itself in this process, apart from the checker, so that its window can serve
    // as the yardstick for the pictures.
    testsupport::TestRun run(medium.root, medium.root);
    // A menu that does not load gives a null image. Tests therefore make sure that the preview is
    // not null, since two null images would be equal.
    if (!run.LoadAndShow()) return {};
    if (bring) bring(run.m);
    // Painting that a handler left to the event loop is done before the window is grabbed.
    QCoreApplication::processEvents();
    // Both sides of a comparison are brought to one format without transparency, so that equality
    // speaks of the pixels and not of how the PNG file stored them.
    return run.m.MainForm.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class MediumCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findings_data();
    void findings();
    void finding_lines_data();
    void finding_lines();
    void exit_status_data();
    void exit_status();
    void status_is_a_gate_data();
    void status_is_a_gate();
    void json_report_holds_every_finding();
    void preview_shows_the_window_of_the_medium();
    void previews_show_every_screen_the_menu_draws();
    void previews_of_a_medium_without_programs_have_no_hot_title();
    void previews_show_the_medium_in_the_language_asked_for();
    void preview_replaces_a_link_not_what_it_points_to();
    void runs_quietly_in_any_environment_data();
    void runs_quietly_in_any_environment();

private:
    // Held by the test object, so PATH keeps the opener until the last test is done and is put
    // back when the object goes.
    std::unique_ptr<OpenerOnPath> opener_;
};

void MediumCheckTest::initTestCase() {
    // The fonts must be ready before a window is made, both for CheckMedium and for the windows
    // drawn here.
    testsupport::PrepareFonts();
    opener_ = std::make_unique<OpenerOnPath>();
}

void MediumCheckTest::findings_data() {
    // The row carries an index only; the case itself stays in the list that Cases keeps.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].name) << static_cast<int>(i);
}

void MediumCheckTest::findings() {
    QFETCH(int, index);
    const Case& c = Cases()[index];
    Medium medium;
    c.make(medium);
    // Written after `make`, so that changes to `setup` take effect, and left out when the case
    // wrote the file itself or wants none.
    if (medium.writeSetup) medium.File("autorun.inf", medium.SetupText());

    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);
    QStringList all;
    // Joined into one text, the findings go with each failed count, so a failure shows what was
    // reported instead.
    for (const Finding& finding : report.findings) all << QString::fromStdString(pellomire::FindingLine(finding));
    const QString listing = all.join('\n');
    QVERIFY2(report.menuStarts == c.starts, qPrintable(listing));
    // An exact count: a finding too many fails the case as well. It also keeps the index in the
    // loop within both lists.
    QVERIFY2(report.findings.size() == static_cast<std::size_t>(c.findings.size()), qPrintable(listing));
    for (int i = 0; i < c.findings.size(); ++i) {
        const QStringList expected =
            QString(c.findings[i]).replace("BASE", QString::fromStdString(medium.base)).split(" | ");
        // A missing separator in a case would otherwise shift its parts or read past them. A case
        // that ends in the separator has an empty third part, which matches any advice.
        QCOMPARE(expected.size(), 3);
        const Finding& finding = report.findings[static_cast<std::size_t>(i)];
        QCOMPARE(Place(finding, medium.base), expected[0]);
        QVERIFY2(QString::fromStdString(finding.what).contains(expected[1]), finding.what.c_str());
        QVERIFY2(QString::fromStdString(finding.advice).contains(expected[2]), finding.advice.c_str());
        // Whatever the medium holds, a finding quotes a bounded part of it.
        QVERIFY2(finding.what.size() <= os::MessageLength, finding.what.c_str());
    }
}

void MediumCheckTest::finding_lines_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("expected");
    QTest::newRow("error at a line") << true << 9 << "a title line is short" << "Write more"
                                     << "/m/autorun.inf:9: error: a title line is short. Write more";
    QTest::newRow("warning about a file") << false << 0 << "Help.dat is empty" << "Write the help text"
                                          << "/m/autorun.inf: warning: Help.dat is empty. Write the help text";
    QTest::newRow("without advice") << true << 3 << "it fails" << ""
                                    << "/m/autorun.inf:3: error: it fails";
    // The text already ends in a full stop, so none is added before the advice.
    QTest::newRow("what ends its sentence") << false << 2 << "it fails." << "Mend it"
                                            << "/m/autorun.inf:2: warning: it fails. Mend it";
    // The escape byte and the tab both become text, \x1B and \x09, while the quotes stay as they
    // are.
    QTest::newRow("control characters are escaped")
        << true << 4 << "cannot start \"\033[1mgo\tnow\"" << ""
        << "/m/autorun.inf:4: error: cannot start \"\\x1B[1mgo\\x09now\"";
}

void MediumCheckTest::finding_lines() {
    QFETCH(bool, error);
    QFETCH(int, line);
    QFETCH(QString, what);
    QFETCH(QString, advice);
    QFETCH(QString, expected);
    const Finding finding{error ? Finding::Severity::Error : Finding::Severity::Warning, "/m/autorun.inf", line,
                          what.toStdString(), advice.toStdString()};
    QCOMPARE(QString::fromStdString(pellomire::FindingLine(finding)), expected);
}

// The status tells three outcomes apart: 0 when nothing stands in the way, 1 when the medium has
// an error, and 2 when the call is wrong or a picture cannot be written.
void MediumCheckTest::exit_status_data() {
    QTest::addColumn<QStringList>("arguments");  // MEDIUM stands for the medium's folder
    QTest::addColumn<QByteArray>("setupLine");   // replaces line 8 of autorun.inf when not empty
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("finding");   // how the one finding's line begins; empty when there is none
    QTest::addColumn<QString>("summary");   // the last line of the standard output; empty when there is none
    QTest::addColumn<QString>("message");   // words of the standard error; empty when the checker writes none
    QTest::newRow("menu starts") << QStringList{"MEDIUM"} << QByteArray() << 0 << "" << "the menu will start" << "";
    QTest::newRow("menu starts, with a warning")
        << QStringList{"MEDIUM"} << QByteArray("Title=T\x81wo;") << 0 << "MEDIUM/autorun.inf:8: warning: "
        << "the menu will start (1 warning)" << "";
    QTest::newRow("menu does not start") << QStringList{"MEDIUM"} << QByteArray("Word") << 1
                                         << "MEDIUM/autorun.inf:8: error: " << "the menu will not start (1 error)"
                                         << "";
    QTest::newRow("no medium") << QStringList{} << QByteArray() << 2 << "" << "" << "usage: pellomire-check";
    QTest::newRow("medium that is no folder") << QStringList{"MEDIUM/autorun.inf"} << QByteArray() << 2 << "" << ""
                                              << "is not a folder";
    QTest::newRow("unknown option") << QStringList{"--fast", "MEDIUM"} << QByteArray() << 2 << "" << ""
                                    << "unknown option --fast";
    QTest::newRow("two media") << QStringList{"MEDIUM", "MEDIUM"} << QByteArray() << 2 << "" << "" << "one medium";
    QTest::newRow("preview without its file") << QStringList{"MEDIUM", "--preview"} << QByteArray() << 2 << "" << ""
                                              << "--preview needs";
    // The folder "none" does not exist. The medium is still checked and its summary printed, and
    // the status is 2 although the menu would start.
    QTest::newRow("preview that cannot be written")
        << QStringList{"--preview", "MEDIUM/none/p.png", "MEDIUM"} << QByteArray() << 2 << ""
        << "the menu will start" << "cannot be written";
    // The form used in locale settings, with an encoding after the dot, is refused as a language
    // rather than cut down to one.
    QTest::newRow("language that is no language's name")
        << QStringList{"--language", "de_DE.UTF-8", "MEDIUM"} << QByteArray() << 2 << "" << ""
        << "--language needs a language, such as de or pt_BR, not de_DE.UTF-8";
    QTest::newRow("language of no section: the plain one")
        << QStringList{"--language", "fr", "MEDIUM"} << QByteArray() << 0 << "" << "the menu will start" << "";
    // The name belongs to the medium's own configuration, so refusing everything but .png keeps a
    // slip in the arguments from replacing it.
    QTest::newRow("preview to a name that is not a picture's")
        << QStringList{"--preview", "MEDIUM/autorun.inf", "MEDIUM"} << QByteArray() << 2 << "" << ""
        << "its file name must end in .png, not ";
}

void MediumCheckTest::exit_status() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, setupLine);
    QFETCH(int, status);
    QFETCH(QString, finding);
    QFETCH(QString, summary);
    QFETCH(QString, message);
    Medium medium;
    if (!setupLine.isEmpty()) medium.setup[4] = setupLine.toStdString();
    medium.File("autorun.inf", medium.SetupText());
    const QString root = QString::fromStdString(medium.root);
    arguments.replaceInStrings("MEDIUM", root);

    const CheckerRun run(arguments);
    QCOMPARE(run.status, status);
    // The number of lines is exact: the row with a warning expects two, its finding and the
    // summary, and a row for a wrong call expects none.
    QCOMPARE(run.out.size(), (finding.isEmpty() ? 0 : 1) + (summary.isEmpty() ? 0 : 1));
    if (!finding.isEmpty())
        QVERIFY2(run.out.first().startsWith(finding.replace("MEDIUM", root)), qPrintable(run.out.first()));
    if (!summary.isEmpty()) QCOMPARE(run.out.last(), summary);
    // Looks for the program's own name only, so a notice from the environment does not fail a row
    // here; runs_quietly_in_any_environment compares the whole text.
    if (message.isEmpty())
        QVERIFY2(!run.err.contains("pellomire-check"), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// 0 when nothing stands in the way, 1 when an error does, also one that only
// keeps a program from starting; with --strict a warning too; notes never.
void MediumCheckTest::status_is_a_gate_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("line");       // of the setup lines after the header (0 to 7)
    QTest::addColumn<QString>("value");  // that line; empty: the medium as it is
    QTest::addColumn<int>("status");
    QTest::newRow("nothing to find") << QStringList{} << 0 << "" << 0;
    QTest::newRow("nothing to find, strict") << QStringList{"--strict"} << 0 << "" << 0;
    QTest::newRow("a program that will not start") << QStringList{} << 5 << "Start=missing.sh;" << 1;
    // The title lacks its closing character, which the checker takes for a warning. The same line
    // serves the next row, so the two differ in --strict alone.
    QTest::newRow("a warning") << QStringList{} << 4 << "Title=One" << 0;
    QTest::newRow("a warning, strict") << QStringList{"--strict"} << 4 << "Title=One" << 1;
    QTest::newRow("the menu does not start, as JSON") << QStringList{"--json"} << 2 << "two" << 1;
}

void MediumCheckTest::status_is_a_gate() {
    QFETCH(QStringList, options);
    QFETCH(int, line);
    QFETCH(QString, value);
    QFETCH(int, status);
    Medium medium;
    // The number is an index into `setup`, where entry 0 is the header itself: 2 is the count, 4
    // the first title and 5 the first command.
    if (!value.isEmpty()) medium.setup[static_cast<std::size_t>(line)] = value.toStdString();
    medium.File("autorun.inf", medium.SetupText());
    // The medium's folder is added after the options, as the last argument.
    const CheckerRun run(options << QString::fromStdString(medium.root));
    QVERIFY2(run.status == status, qPrintable(run.out.join('\n') + run.err));
}

// --json prints one object and nothing else: the counts, and each finding's
// parts as FindingLine joins them, with the line only where one is concerned.
void MediumCheckTest::json_report_holds_every_finding() {
    Medium medium;
    // The quotes and the backslash need JSON's own escaping, while the escape byte must arrive as
    // the visible text \x1B.
    medium.setup[4] = "Title=\"Quoted\" \\ \x1b[1m;"; // quotes, a backslash and an escape sequence
    // Gives the one error; the control character in the title and the empty help text give at
    // least two warnings.
    medium.setup[5] = "Start=missing.sh;";
    medium.File("Help.dat", "");
    medium.File("autorun.inf", medium.SetupText());
    // The report made in this process is what the printed one is compared with, finding by
    // finding.
    const pellomire::MediumReport report = pellomire::CheckMedium(medium.root);

    const CheckerRun run({"--json", QString::fromStdString(medium.root)});
    // The status is 1 although menuStarts is true: one program that will not start is enough.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out.size(), 1);
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(run.out.first().toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + ": " + run.out.first()));
    QCOMPARE(json["menuStarts"].toBool(), true);
    QCOMPARE(json["errors"].toInt(), 1);
    const QJsonArray findings = json["findings"].toArray();
    QCOMPARE(findings.size(), static_cast<int>(report.findings.size()));
    QVERIFY(json["warnings"].toInt() >= 2);
    for (int i = 0; i < findings.size(); ++i) {
        const QJsonObject f = findings[i].toObject();
        const Finding& expected = report.findings[static_cast<std::size_t>(i)];
        // A missing "line" reads as 0, which is also how a Finding says that no line is concerned.
        // Any severity other than "error" is read as a warning, so this medium must bring no
        // notes.
        Finding read{f["severity"] == "error" ? Finding::Severity::Error : Finding::Severity::Warning,
                     f["file"].toString().toStdString(), f["line"].toInt(), f["message"].toString().toStdString(),
                     f["advice"].toString().toStdString()};
        QVERIFY2(f.contains("line") == (expected.line > 0), qPrintable(run.out.first()));
        // The text read back is escaped already. FindingLine must leave it as it is, so both sides
        // give the same line even for the title with the escape byte.
        QCOMPARE(pellomire::FindingLine(read), pellomire::FindingLine(expected));
    }
}

void MediumCheckTest::preview_shows_the_window_of_the_medium() {
    Medium medium;
    medium.File("autorun.inf", medium.SetupText());
    // A second medium that differs in one title, to show that the comparison of pictures can fail
    // at all.
    Medium other;
    other.setup[4] = "Title=Another program;";
    other.File("autorun.inf", other.SetupText());
    const QString picture = QString::fromStdString(medium.base + "/preview.png");

    const CheckerRun run({"--preview", picture, QString::fromStdString(medium.root)});
    QCOMPARE(run.status, 0);
    const QImage preview = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!preview.isNull());

    const QImage window = Grab(medium);
    QCOMPARE(preview.size(), window.size());
    // The picture comes from the checker's process and the window from this one, and they must
    // agree in every pixel.
    QVERIFY(preview == window);
    // Another title shows in other pixels: the comparison sees the list.
    QVERIFY(Grab(other) != preview);
}

// Every screen a user can reach, each as the menu draws it after the same
// steps, and each another picture.
void MediumCheckTest::previews_show_every_screen_the_menu_draws() {
    using pellomire::MainModule;
    Medium medium;
    medium.File("autorun.inf", medium.SetupText());
    // The test does not make this folder. WritePreviews needs one that exists, so the program has
    // to see to it first.
    const std::string folder = medium.base + "/previews";
    const CheckerRun run({"--previews", QString::fromStdString(folder), QString::fromStdString(medium.root)});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    // The steps repeat those in the table of previews.cpp, by file name. A screen added there
    // needs an entry here, or its picture is not compared.
    const std::vector<std::pair<const char*, std::function<void(MainModule&)>>> screens{
        {"window.png", {}},
        {"hot-title.png",
         [](MainModule& m) { forms::MovePointer(m.MainForm, forms::MiddleOf(m.MainForm("MainPrograms", 0))); }},
        {"information.png", [](MainModule& m) { pellomire::MainButtons_Click(m, pellomire::InfoButton); }},
        {"help.png", [](MainModule& m) { pellomire::SlideHelpPanel(m); }},
        {"about.png",
         [](MainModule& m) { pellomire::MainButtons_MouseDown(m, pellomire::AboutButton, forms::LeftButton, 0, 0, 0); }},
    };
    std::vector<QImage> shown;
    for (const auto& [file, bring] : screens) {
        const QImage preview = QImage(QString::fromStdString(folder + "/" + file)).convertToFormat(QImage::Format_RGB32);
        // Looked at first, because a missing file reads as a null image.
        QVERIFY2(!preview.isNull(), file);
        QVERIFY2(preview == Grab(medium, bring), file);
        // Compared with every screen before it, so a step that had no effect shows up as two equal
        // pictures.
        for (const QImage& other : shown) QVERIFY2(preview != other, file);
        shown.push_back(preview);
    }
}

// --language draws what a user of that language sees, the menu's own start-up
// run as that user: the German section's list and its help text.
void MediumCheckTest::previews_show_the_medium_in_the_language_asked_for() {
    Medium medium;
    // The section has one program where the plain one has two, and a title of its own, so the two
    // windows must differ.
    medium.setup.insert(medium.setup.end(), {"[Pellomire.de]", "Info.txt", "1", "Shadow", "Title=Eins und Zwei;",
                                             "Start=one.sh;"});
    medium.File("autorun.inf", medium.SetupText());
    medium.File("Help.de.dat", "Kurze Hilfe.\r\n");
    const std::string folder = medium.base + "/previews";
    const CheckerRun run({"--language", "de", "--previews", QString::fromStdString(folder),
                          QString::fromStdString(medium.root)});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const auto preview = [&folder](const char* file) {
        return QImage(QString::fromStdString(folder + "/" + file)).convertToFormat(QImage::Format_RGB32);
    };
    // The plain pictures are taken before LANGUAGE is changed below, in the language the test was
    // started with.
    const QImage plainWindow = Grab(medium);
    const QImage plainHelp = Grab(medium, [](pellomire::MainModule& m) { pellomire::SlideHelpPanel(m); });
    // Both the value and whether there was one are kept, since an empty variable is not the same
    // as none.
    const QByteArray saved = qgetenv("LANGUAGE");
    const bool wasSet = qEnvironmentVariableIsSet("LANGUAGE");
    // The menu run in this process takes its language from the environment, while the checker,
    // already finished, was given --language. Equal pictures show that both ways lead to the same
    // section.
    qputenv("LANGUAGE", "de");
    const QImage germanWindow = Grab(medium);
    const QImage germanHelp = Grab(medium, [](pellomire::MainModule& m) { pellomire::SlideHelpPanel(m); });
    // Put back before the comparisons, because a failed one leaves the function at once and would
    // hand the changed language to the tests after it.
    if (wasSet) qputenv("LANGUAGE", saved);
    else qunsetenv("LANGUAGE");
    QVERIFY(preview("window.png") == germanWindow);
    QVERIFY(preview("help.png") == germanHelp);
    // Without these two, the test would also pass if the language had no effect on either side.
    QVERIFY(germanWindow != plainWindow);
    QVERIFY(germanHelp != plainHelp);
}

void MediumCheckTest::previews_of_a_medium_without_programs_have_no_hot_title() {
    Medium medium;
    // Keeps the header, the information file, the count and the effect line, and drops the title
    // and command lines, which a count of 0 would leave over.
    medium.setup.resize(4);
    medium.setup[2] = "0";
    medium.File("autorun.inf", medium.SetupText());
    const std::string folder = medium.base + "/previews";
    const CheckerRun run({"--previews", QString::fromStdString(folder), QString::fromStdString(medium.root)});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // entryList sorts by name, so the order is not that of the screens. The missing hot title is
    // no failure: the status above is still 0.
    QCOMPARE(QDir(QString::fromStdString(folder)).entryList(QDir::Files),
             (QStringList{"about.png", "help.png", "information.png", "window.png"}));
}

// The preview is a new file renamed into place: a link at its path is
// replaced, and what the link points to stays as it was; a name that is not a
// picture's is refused before anything is written.
std::string FileText(const std::string& path) {
    // Read as binary, so that the text compared is the file's bytes. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void MediumCheckTest::preview_replaces_a_link_not_what_it_points_to() {
    Medium medium;
    medium.File("autorun.inf", medium.SetupText());
    const std::string target = medium.base + "/precious.txt";
    medium.fixture.Write("precious.txt", "the author's own\n");
    const QString picture = QString::fromStdString(medium.base + "/preview.png");
    // The link is made before the checker runs, at the very path the preview is to go to.
    QCOMPARE(symlink(target.c_str(), picture.toLocal8Bit().constData()), 0);

    QCOMPARE(CheckerRun({"--preview", picture, QString::fromStdString(medium.root)}).status, 0);
    QCOMPARE(FileText(target), std::string("the author's own\n"));
    // isFile follows links, so it would hold for the old link as well; isSymLink is what shows
    // that the link itself was replaced.
    QVERIFY(QFileInfo(picture).isFile() && !QFileInfo(picture).isSymLink());
    QVERIFY(!QImage(picture).isNull());
    // The temporary file's name begins with a dot, so QDir::Hidden is needed for the list to show
    // one left behind.
    QCOMPARE(QDir(QString::fromStdString(medium.base)).entryList({".pellomire-preview.*"}, QDir::Hidden | QDir::Files),
             QStringList{});

    // The text is kept from before the call, since a refusal must leave the configuration byte for
    // byte as it was.
    const std::string setup = FileText(medium.root + "/autorun.inf");
    QCOMPARE(CheckerRun({"--preview", QString::fromStdString(medium.root + "/autorun.inf"),
                         QString::fromStdString(medium.root)})
                 .status,
             2);
    QCOMPARE(FileText(medium.root + "/autorun.inf"), setup);
}

// The checker writes on standard error only what concerns the medium and the
// call: no usage for a call that was right, no notice of Qt's, and a misspelt
// platform does not end it.
void MediumCheckTest::runs_quietly_in_any_environment_data() {
    QTest::addColumn<QStringList>("arguments");  // MEDIUM stands for the medium's folder
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");  // the whole standard error
    // Only the one message is expected: the call was well formed, so no usage text may follow it.
    QTest::newRow("preview that cannot be written") << QStringList{"--preview", "MEDIUM/none/p.png", "MEDIUM"}
                                                    << QStringList{} << 2
                                                    << "pellomire-check: the preview cannot be written to "
                                                       "MEDIUM/none/p.png\n";
    // Qt would normally end a program whose platform it cannot find. Status 0 and no message show
    // that the checker does not leave the choice of platform to this variable.
    QTest::newRow("misspelt offscreen platform") << QStringList{"MEDIUM"} << QStringList{"QT_QPA_PLATFORM=offscreenx"}
                                                 << 0 << "";
    // This platform needs an X display, which a machine that only runs tests may not have, so the
    // checker must stay on its offscreen platform here too.
    QTest::newRow("another platform") << QStringList{"MEDIUM"} << QStringList{"QT_QPA_PLATFORM=xcb"} << 0 << "";
    // Without this variable Qt may write a notice of its own on standard error, which the empty
    // text expected here does not allow.
    QTest::newRow("no runtime folder") << QStringList{"MEDIUM"} << QStringList{"-XDG_RUNTIME_DIR"} << 0 << "";
}

void MediumCheckTest::runs_quietly_in_any_environment() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, error);
    Medium medium;
    medium.File("autorun.inf", medium.SetupText());
    const QString root = QString::fromStdString(medium.root);
    // replaceInStrings changes the list and hands it on, so the arguments already hold the real
    // folder when the checker starts.
    const CheckerRun run(arguments.replaceInStrings("MEDIUM", root), environment);
    QTEST(run.status, "status");
    // The whole text is compared, so a single extra line from Qt fails the row.
    QCOMPARE(run.err, error.replace("MEDIUM", root));
    // The summary closes the output in every row, also where the preview cannot be written,
    // because the medium is reported all the same.
    QCOMPARE(run.out.last(), QString("the menu will start"));
}

QTEST_MAIN(MediumCheckTest)
#include "medium_check_test.moc"
