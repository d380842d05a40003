// The start service: splitting a command line, planning how to start it, and
// starting it for real.
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/process_starter.h"
#include "platform/system/runtime_error.h"
#include "tests/support/error_of.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/program_loader.h"

using os::StartPlan;
using testsupport::ForeignMachine;
using testsupport::MediumFixture;
using testsupport::TrueForAnotherMachine;
using testsupport::TrueNaming;
using testsupport::TrueWithoutLoader;
using Via = os::StartPlan::Via;

// Checks how a command line is split, planned and started. initTestCase fills a MediumFixture with
// scripts, programs and documents; the planning cases compare the StartPlan or the error text for
// them, and the starting cases run them and poll for what they leave: an argument record, a copied
// file, a vanished process or a reported failure. Commands are passed as one string, medium prefix
// plus value, with the prefix length beside it, so that blanks in the prefix do not split it. Data
// rows write ~ and <loader>, which Here expands when the row runs. This declaration lets Via be a
// data column.
Q_DECLARE_METATYPE(os::StartPlan::Via)

namespace {

QStringList ToList(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words) list << QString::fromStdString(word);
    return list;
}

// A file that cannot be opened gives an empty string, not an error, so a case can poll with this
// until the expected content appears.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}


// Sets PATH for the life of the object.
class ScopedPath {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not outlive
    // the change. PATH belongs to the whole process, so the object has to live until the planning
    // or starting that searches it is done.
    explicit ScopedPath(const std::string& path) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

const char* const kRecorder =
    "#!/bin/sh\n"
    "# Writes its arguments, one a line, to out.<its pid> beside itself.\n"
    "out=\"${0%/*}/out.$$\"\n"
    "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

} // namespace

// The cases share one medium_, and what a case writes stays for the later ones: the recorder's out
// files, the copy folder, the file "go" beside the waiting opener. A new case needs file names of
// its own, and must leave the files and modes from initTestCase as they are.
class SystemProcessTest : public QObject {
    Q_OBJECT

private:
    MediumFixture medium_;
    // It ends in a slash, so disc_.size() is the offset at which the value starts in a full
    // command. PlanStart and Shell take that number and begin splitting only there.
    std::string disc_;  // the prefix: the root of the medium, with blanks in its name

    // The mode is set by chmod after writing, so the umask has no say in it. A failed QCOMPARE
    // returns from Make alone, not from the slot that called it.
    void Make(const std::string& relative, const std::string& bytes, mode_t mode) {
        medium_.Write(relative, bytes);
        QCOMPARE(chmod(medium_.PathOf(relative).c_str(), mode), 0);
    }

    // `text` with "~" replaced by the fixture's root and "<loader>" by the loader.
    QString Here(QString text) const {
        // Each occurrence is replaced, not just a leading one, so a message that names two files
        // of the fixture, such as a script and its interpreter ~/interp/text, comes out right too.
        return text.replace("<loader>", QString::fromStdString(testsupport::ProgramInterpreter()))
            .replace("~", QString::fromStdString(medium_.Root()));
    }
    QStringList Here(QStringList list) const {
        for (QString& item : list) item = Here(item);
        return list;
    }

private slots:
    // The mode of a file is as much a part of its case as its bytes. On My Disc, 0755 leads to a
    // direct start and 0644 to the detours through an interpreter, the dynamic loader or the
    // desktop's opener. Changing a mode here moves the file to another branch of the planning.
    void initTestCase() {
        disc_ = medium_.PathOf("My Disc/");
        Make("My Disc/tools/setup.sh", "#!/bin/sh\nexit 0\n", 0755);
        Make("My Disc/tools/plain.sh", "#!/bin/sh\nexit 0\n", 0644);
        // The blanks before, between and after the words are deliberate: the plan has to name
        // /usr/bin/env and pass "python3 -u" as one argument, with the outer blanks gone.
        Make("My Disc/tools/option.sh", "#!  /usr/bin/env  python3 -u  \nprint()\n", 0644);
        // With the carriage return kept, the interpreter would be named "/bin/sh\r", which does
        // not exist.
        Make("My Disc/tools/crlf.sh", "#!/bin/sh\r\nexit 0\r\n", 0644);
        Make("My Disc/tools/nointerp.sh", "#!/nowhere/interp\n", 0644);
        Make("My Disc/tools/textinterp.sh", "#!" + medium_.PathOf("interp/text") + "\n", 0644);
        Make("My Disc/tools/garbage", "neither a script nor a program\n", 0755);
        Make("My Disc/tools/record.sh", kRecorder, 0755);
        Make("My Disc/tools/record-plain.sh", kRecorder, 0644);
        Make("My Disc/bin/true", ReadAll("/bin/true"), 0644);
        // This file and lost-loader-x below name the same missing loader and differ in their
        // execute bits. Without the bits the plan uses the loader <loader> instead and succeeds;
        // with them the system itself would look for the missing one, so planning has to fail.
        Make("My Disc/bin/lost-loader", TrueNaming("/nowhere/ld.so"), 0644);
        Make("My Disc/bin/own-loader", TrueNaming("/bin/sh"), 0644);
        Make("My Disc/bin/cp", ReadAll("/bin/cp"), 0644);
        Make("My Disc/readme.txt", "Read me.\n", 0644);
        Make("My Disc/secret.sh", "#!/bin/sh\n", 0000);
        Make("odd \"dir/x.sh", "#!/bin/sh\n", 0755);
        // The planning cases only have to find this opener on PATH; they do not run it. The
        // openers below are the ones that get started.
        Make("path/xdg-open", "#!/bin/sh\n", 0755);
        // The statuses match the rows of documentThatNoApplicationOpens_data, which picks an
        // opener by putting its folder on PATH. A new row there needs its status here.
        for (const int status : {0, 1, 2, 3, 4, 5})
            Make("openers/status-" + std::to_string(status) + "/xdg-open",
                 "#!/bin/sh\nexit " + std::to_string(status) + "\n", 0755);
        // Ends with status 3 once a file "go" lies beside it, with status 0
        // when none comes.
        Make("openers/waiting/xdg-open",
             "#!/bin/sh\ni=0\nwhile [ $i -lt 200 ]; do\n  [ -e \"${0%/*}/go\" ] && exit 3\n  /bin/sleep 0.05\n"
             "  i=$((i + 1))\ndone\nexit 0\n", 0755);
        Make("interp/text", "not a program\n", 0644);
        Make("My Disc/tools/nointerp-x.sh", "#!/nowhere/interp\n", 0755);
        Make("My Disc/bin/empty", "", 0755);
        Make("My Disc/bin/empty-plain", "", 0644);
        Make("My Disc/bin/other", TrueForAnotherMachine(), 0644);
        Make("My Disc/bin/other-x", TrueForAnotherMachine(), 0755);
        Make("My Disc/bin/static", TrueWithoutLoader(), 0644);
        Make("My Disc/bin/lost-loader-x", TrueNaming("/nowhere/ld.so"), 0755);
        // A stick whose file system marks every file executable, its
        // configuration file too.
        Make("Stick/AUTORUN.INF", "[Pellomire]\n", 0777);
        // Executable, but neither a script nor a program. On this stick such a file is expected to
        // go to the opener, whereas tools/garbage on My Disc, which has no AUTORUN.INF, is
        // expected to be executed and refused.
        Make("Stick/docs/manual.pdf", "%PDF-1.4\n", 0777);
        Make("Stick/tools/setup.sh", "#!/bin/sh\nexit 0\n", 0777);
        Make("Stick/bin/true", ReadAll("/bin/true"), 0777);
        // A folder for PATH in which no opener can be found.
        medium_.MakeFolder("empty path");
    }

    void splitCommandLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("blanks") << "a b   c" << QStringList{"a", "b", "c"};
        QTest::newRow("tabs") << "a\tb \t c" << QStringList{"a", "b", "c"};
        QTest::newRow("blanks around") << "  a  " << QStringList{"a"};
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("only blanks") << " \t " << QStringList{};
        QTest::newRow("quotes group") << "\"a b\" c" << QStringList{"a b", "c"};
        QTest::newRow("quotes mid-word") << "x\"a b\"y z" << QStringList{"xa by", "z"};
        // Inside quotes, a doubled quote gives one literal quote and ends the quoted part. Here b
        // then stands outside quotes, and the last quote opens a part that holds nothing, which
        // leaves a"b.
        QTest::newRow("quotes back to back") << "\"a\"\"b\"" << QStringList{"a\"b"};
        QTest::newRow("unclosed quote") << "\"a  b" << QStringList{"a  b"};
        // Quotes with nothing between them still make a word, so the list has three entries, the
        // middle one empty.
        QTest::newRow("empty quotes") << "a \"\" b" << QStringList{"a", "", "b"};
        QTest::newRow("only empty quotes") << "\"\"" << QStringList{""};
        QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
        QTest::newRow("escaped quote in quotes") << "\"say \\\"hi\\\" now\"" << QStringList{"say \"hi\" now"};
        // Backslashes are special only directly before a quote. None of these is, so even the one
        // at the end stays.
        QTest::newRow("backslashes literal") << "C:\\dir\\x \\\\srv\\share\\" << QStringList{"C:\\dir\\x", "\\\\srv\\share\\"};
        // Unescaped, the text has four backslashes before the quote. They halve to two, and the
        // quote keeps its meaning and groups "b c" into the same word.
        QTest::newRow("2n backslashes, quote") << "a\\\\\\\\\"b c\"" << QStringList{"a\\\\b c"};
        // Three backslashes before the quote: the first two give one, the third makes the quote
        // literal. No quoted part opens, so the blank after b splits off c.
        QTest::newRow("2n+1 backslashes, quote") << "a\\\\\\\"b c" << QStringList{"a\\\"b", "c"};
        QTest::newRow("shell characters") << "; | $HOME `x` * > &" << QStringList{";", "|", "$HOME", "`x`", "*", ">", "&"};
        // The examples of the Microsoft C runtime's documentation.
        QTest::newRow("documented: quoted word") << "\"abc\" d e" << QStringList{"abc", "d", "e"};
        QTest::newRow("documented: backslashes, quotes mid-word")
            << "a\\\\\\b d\"e f\"g h" << QStringList{"a\\\\\\b", "de fg", "h"};
        QTest::newRow("documented: odd backslashes before a quote")
            << "a\\\\\\\"b c d" << QStringList{"a\\\"b", "c", "d"};
        QTest::newRow("documented: even backslashes before a quote")
            << "a\\\\\\\\\"b c\" d e" << QStringList{"a\\\\b c", "d", "e"};
        // After ab, the doubled quote adds a literal quote and closes the quoted part. If it
        // stayed open, the blanks would join c and d to the first word.
        QTest::newRow("documented: doubled quote ends the quoted part")
            << "a\"b\"\" c d" << QStringList{"ab\"", "c", "d"};
    }

    void splitCommandLine() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(ToList(os::SplitCommandLine(text.toStdString())), words);
    }

    // The program column is what gets executed and commandFile is the file the command named,
    // spelled as on the disc. They are equal for a direct start and differ when something else
    // runs the file, which then appears among the arguments.
    void planStart_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("value");
        QTest::addColumn<Via>("via");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("commandFile");
        const QString setup = "~/My Disc/tools/setup.sh";
        QTest::newRow("executable") << "My Disc/" << "tools/setup.sh" << Via::Direct << setup << QStringList{} << setup;
        QTest::newRow("backslashes, letter case")
            << "My Disc/" << "TOOLS\\SETUP.SH a" << Via::Direct << setup << QStringList{"a"} << setup;
        QTest::newRow("quoted program, arguments unchanged")
            << "My Disc/" << "\"tools\\setup.sh\" \"b c\" $HOME ; *" << Via::Direct << setup
            << QStringList{"b c", "$HOME", ";", "*"} << setup;
        QTest::newRow("value starts with blanks")
            << "My Disc/" << "  tools/setup.sh x" << Via::Direct << setup << QStringList{"x"} << setup;
        // The prefix holds a blank and a quote. If it were split along with the value, the quote
        // would open a quoted part and take the rest of the command with it.
        QTest::newRow("prefix with a quote")
            << "odd \"dir/" << "x.sh y" << Via::Direct << "~/odd \"dir/x.sh" << QStringList{"y"} << "~/odd \"dir/x.sh";

        const QString plain = "~/My Disc/tools/plain.sh";
        // The script's path comes first among the interpreter's arguments and the command's own
        // words follow, as when the system itself runs a #! script.
        QTest::newRow("script without execute bit")
            << "My Disc/" << "tools\\plain.sh -v \"w x\"" << Via::Interpreter << "/bin/sh"
            << QStringList{plain, "-v", "w x"} << plain;
        const QString option = "~/My Disc/tools/option.sh";
        QTest::newRow("interpreter with an argument")
            << "My Disc/" << "tools/option.sh -x" << Via::Interpreter << "/usr/bin/env"
            << QStringList{"python3 -u", option, "-x"} << option;
        const QString crlf = "~/My Disc/tools/crlf.sh";
        QTest::newRow("CRLF interpreter line")
            << "My Disc/" << "Tools/CRLF.SH" << Via::Interpreter << "/bin/sh" << QStringList{crlf} << crlf;

        const QString binTrue = "~/My Disc/bin/true";
        QTest::newRow("program without execute bit")
            << "My Disc/" << "bin\\true --version" << Via::DynamicLoader << "<loader>"
            << QStringList{binTrue, "--version"} << binTrue;
        const QString lost = "~/My Disc/bin/lost-loader";
        QTest::newRow("program naming a missing loader")
            << "My Disc/" << "bin/lost-loader" << Via::DynamicLoader << "<loader>" << QStringList{lost} << lost;
        const QString own = "~/My Disc/bin/own-loader";
        // The loader named in the file exists here, so it is used rather than <loader>. /bin/sh
        // serves because planning only names it and does not run it.
        QTest::newRow("program naming its own loader")
            << "My Disc/" << "bin/own-loader" << Via::DynamicLoader << "/bin/sh" << QStringList{own} << own;

        const QString readme = "~/My Disc/readme.txt";
        // The word after the document is not passed on: the opener gets the file's path and
        // nothing else.
        QTest::newRow("document")
            << "My Disc/" << "README.TXT dropped" << Via::DesktopOpen << "~/path/xdg-open" << QStringList{readme}
            << readme;
        const QString manual = "~/Stick/docs/manual.pdf";
        QTest::newRow("document with execute bits, every file has them")
            << "Stick/" << "docs\\manual.pdf --dropped" << Via::DesktopOpen << "~/path/xdg-open" << QStringList{manual}
            << manual;
        QTest::newRow("script, every file executable")
            << "Stick/" << "tools/setup.sh a" << Via::Direct << "~/Stick/tools/setup.sh" << QStringList{"a"}
            << "~/Stick/tools/setup.sh";
        QTest::newRow("program, every file executable")
            << "Stick/" << "bin/true" << Via::Direct << "~/Stick/bin/true" << QStringList{} << "~/Stick/bin/true";
    }

    void planStart() {
        QFETCH(QString, prefix);
        QFETCH(QString, value);
        QFETCH(Via, via);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, commandFile);
        // The first folder has no opener, so the search must go on to the second entry of PATH.
        const ScopedPath path(medium_.PathOf("empty path") + ":" + medium_.PathOf("path"));
        const std::string root = medium_.PathOf(prefix.toStdString());
        const StartPlan plan = os::PlanStart(root + value.toStdString(), root.size());
        QCOMPARE(plan.via, via);
        QCOMPARE(QString::fromStdString(plan.program), Here(program));
        QCOMPARE(ToList(plan.arguments), Here(arguments));
        QCOMPARE(QString::fromStdString(plan.commandFile), Here(commandFile));
    }

    void planStartFails_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "tools\\gone.sh a" << "~/My Disc/tools/gone.sh: no such file";
        QTest::newRow("missing folder") << "nowhere/x.sh" << "~/My Disc/nowhere/x.sh: no such file";
        // The value is in capitals, but the message gives the folder's name as it is on the disc.
        QTest::newRow("folder") << "TOOLS" << "~/My Disc/tools: is a folder";
        // With no word after the prefix, the prefix itself is what would be started, hence the
        // complaint about a folder. Compare nothingToStart, where the prefix is empty too.
        QTest::newRow("empty value") << "" << "~/My Disc/: is a folder";
        QTest::newRow("blank value") << "   " << "~/My Disc/: is a folder";
        QTest::newRow("missing interpreter")
            << "tools/nointerp.sh" << "~/My Disc/tools/nointerp.sh: its interpreter /nowhere/interp does not exist";
        QTest::newRow("interpreter not executable")
            << "tools/textinterp.sh"
            << "~/My Disc/tools/textinterp.sh: its interpreter ~/interp/text is not an executable file";
        QTest::newRow("no opener on PATH") << "readme.txt" << "~/My Disc/readme.txt: no application to open it";
        // What could only fail in the started process, where nobody sees it.
        QTest::newRow("executable script, interpreter missing")
            << "tools/nointerp-x.sh" << "~/My Disc/tools/nointerp-x.sh: its interpreter /nowhere/interp does not exist";
        QTest::newRow("empty program") << "bin/empty" << "~/My Disc/bin/empty: the file is empty";
        QTest::newRow("empty file without execute bits") << "bin/empty-plain"
                                                         << "~/My Disc/bin/empty-plain: the file is empty";
        // The number comes from the same helper code as the foreign program, so the expected text
        // is not tied to the machine on which the tests run.
        const QString otherMachine = ": a program for another kind of computer (ELF machine " +
                                     QString::number(ForeignMachine()) + ")";
        QTest::newRow("program for another machine") << "bin/other" << "~/My Disc/bin/other" + otherMachine;
        QTest::newRow("executable for another machine") << "bin/other-x" << "~/My Disc/bin/other-x" + otherMachine;
        QTest::newRow("static program without execute bits")
            << "bin/static"
            << "~/My Disc/bin/static: a program that names no dynamic loader (built statically) and has no execute "
               "bits, which only execute bits can start";
        QTest::newRow("executable naming a missing loader")
            << "bin/lost-loader-x"
            << "~/My Disc/bin/lost-loader-x: its dynamic loader /nowhere/ld.so is missing: a program for another system";
    }

    void planStartFails() {
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const ScopedPath path(medium_.PathOf("empty path"));
        const std::string command = disc_ + value.toStdString();
        // The message quotes the whole command as it was given, arguments, backslashes and blanks
        // included; the path in the reason after it is the resolved one.
        QCOMPARE(testsupport::ErrorOf([&] { os::PlanStart(command, disc_.size()); }),
                 "cannot start \"" + QString::fromStdString(command) + "\": " + Here(reason));
    }

    // A relative interpreter is looked for where the program starts: the
    // menu's current folder, the medium's root, not wherever the planning runs.
    void relativeInterpreterFromTheStartingFolder() {
        Make("My Disc/tools/relative.sh", "#!tools/interp -q\n", 0644);
        Make("My Disc/tools/interp", "#!/bin/sh\n", 0755);
        const std::string command = disc_ + "tools/relative.sh";
        const StartPlan plan = os::PlanStart(command, disc_.size(), medium_.PathOf("My Disc"));
        QCOMPARE(plan.via, Via::Interpreter);
        // The plan keeps the interpreter relative, so it holds only for a process that starts in
        // the folder given to PlanStart.
        QCOMPARE(QString::fromStdString(plan.program), QString("tools/interp"));
        QCOMPARE(ToList(plan.arguments), Here(QStringList{"-q", "~/My Disc/tools/relative.sh"}));
        // Same command, other starting folder: the fixture's root has no tools/interp, so planning
        // fails. This shows that the folder argument decides, not the script's place.
        QCOMPARE(testsupport::ErrorOf([&] { os::PlanStart(command, disc_.size(), medium_.Root()); }),
                 "cannot start \"" + QString::fromStdString(command) + "\": " +
                     Here("~/My Disc/tools/relative.sh: its interpreter tools/interp does not exist"));
    }

    void planStartWithoutReadPermission() {
        // The mode 0000 does not stop root from reading, so the expected error would not come.
        if (geteuid() == 0) QSKIP("root reads every file");
        const std::string command = disc_ + "secret.sh";
        QCOMPARE(testsupport::ErrorOf([&] { os::PlanStart(command, disc_.size()); }),
                 "cannot start \"" + QString::fromStdString(command) + "\": " + Here("~/My Disc/secret.sh") +
                     ": permission denied");
    }

    void shell_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("arguments");
        // No shell may read the command on the way: the semicolon, $HOME and the star have to
        // reach the script as plain words.
        QTest::newRow("executable script")
            << "tools\\RECORD.SH ; $HOME * \"two words\" a\\\"b"
            << QStringList{";", "$HOME", "*", "two words", "a\"b"};
        QTest::newRow("script without execute bit")
            << "tools/record-plain.sh \"x  y\" | `id`" << QStringList{"x  y", "|", "`id`"};
    }

    // Each start is a run of its own: the recorder writes out.<pid>.
    void shell() {
        QFETCH(QString, value);
        QFETCH(QStringList, arguments);
        os::SystemProcessStarter starter;
        const std::string command = disc_ + value.toStdString();
        const double first = starter.Shell(command, disc_.size(), 1);
        // The identical command again, to show that a second start is a new process with a pid of
        // its own.
        const double second = starter.Shell(command, disc_.size(), 1);
        QVERIFY(first > 0);
        QVERIFY(second > 0);
        QVERIFY(first != second);
        const QString expected = arguments.join('\n') + '\n';
        for (double pid : {first, second}) {
            // Shell returns the pid as a double. Without the cast, to_string would write 4711 as
            // "4711.000000", and no such file would be found.
            const std::string out = medium_.PathOf("My Disc/tools/out." + std::to_string(static_cast<long>(pid)));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(out)), 10000);
            QCOMPARE(QString::fromStdString(ReadAll(out)), expected);
        }
    }

    // bin/cp has no execute bits on the medium, so the copy can only appear if the dynamic loader
    // ran it with both paths intact. BIN in the command also has to be matched to the folder bin.
    void shellThroughTheLoader() {
        medium_.Write("copy/source.txt", "copied\n");
        const std::string target = medium_.PathOf("copy/target.txt");
        const std::string command = disc_ + "BIN/cp \"" + medium_.PathOf("copy/source.txt") + "\" \"" + target + "\"";
        os::SystemProcessStarter starter;
        QVERIFY(starter.Shell(command, disc_.size(), 1) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(ReadAll(target)), QString("copied\n"), 10000);
    }

    void shellFails_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reasonStart");
        QTest::addColumn<QString>("reasonEnd");
        QTest::newRow("missing") << "tools/none.sh x" << "~/My Disc/tools/none.sh: no such file" << "";
        // Executable, but exec does not know the format: the system's reason follows.
        QTest::newRow("cannot exec") << "tools/garbage" << "~/My Disc/tools/garbage: " << QString(std::strerror(ENOEXEC));
    }

    void shellFails() {
        QFETCH(QString, value);
        QFETCH(QString, reasonStart);
        QFETCH(QString, reasonEnd);
        const std::string command = disc_ + value.toStdString();
        os::SystemProcessStarter starter;
        const QString error = testsupport::ErrorOf([&] { starter.Shell(command, disc_.size(), 1); });
        QVERIFY2(error.startsWith("cannot start \"" + QString::fromStdString(command) + "\": " + Here(reasonStart)),
                 qPrintable(error));
        // An empty reasonEnd means that nothing may follow the reason: the error has to end with
        // the same text that was matched after the command.
        QVERIFY2(error.endsWith(reasonEnd.isEmpty() ? Here(reasonStart) : reasonEnd), qPrintable(error));
    }

    // The opener of a document is watched until it ends: a status that says
    // no application opened the document is told to the late failures'
    // receiver, naming the file; any other status is not. Either way the
    // opener is reaped: no process of it is left.
    void documentThatNoApplicationOpens_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");  // after the file's name; empty: no failure
        QTest::newRow("opened") << 0 << "";
        QTest::newRow("wrong call") << 1 << "";
        QTest::newRow("no such file") << 2 << "";
        QTest::newRow("no application for it")
            << 3 << "no application on this system opens this kind of file (xdg-open ended with status 3)";
        QTest::newRow("opening failed") << 4 << "no application could open it (xdg-open ended with status 4)";
        QTest::newRow("another status") << 5 << "";
    }

    void documentThatNoApplicationOpens() {
        QFETCH(int, status);
        QFETCH(QString, reason);
        const ScopedPath path(medium_.PathOf("openers/status-" + std::to_string(status)));
        os::SystemProcessStarter starter;
        QStringList failures;
        std::vector<os::ErrorKind> kinds;
        // Registered before Shell, so that the end of even a very short-lived opener finds its
        // receiver.
        starter.ReceiveLateFailures([&](const os::RuntimeError& error) {
            failures << error.what();
            kinds.push_back(error.Kind());
        });
        const std::string command = disc_ + "readme.txt";
        const auto pid = static_cast<pid_t>(starter.Shell(command, disc_.size(), 1));
        QVERIFY(pid > 0);
        // Signal 0 only asks whether the pid exists, and that still holds for a process that has
        // ended but has not been waited for. ESRCH therefore means ended and reaped. The macro
        // runs the event loop between its tries.
        QTRY_VERIFY_WITH_TIMEOUT(kill(pid, 0) != 0 && errno == ESRCH, 10000);
        const QStringList expected =
            reason.isEmpty() ? QStringList{}
                             : QStringList{"cannot start \"" + QString::fromStdString(command) + "\": " +
                                           Here("~/My Disc/readme.txt: ") + reason};
        QCOMPARE(failures, expected);
        // The expected list is as long as failures, so the rows without a failure compare two
        // empty lists.
        QCOMPARE(kinds, std::vector<os::ErrorKind>(failures.size(), os::ErrorKind::NoOpener));
    }

    // Shell returns while the opener runs; its end is told later, from the
    // event loop.
    void openerIsWatchedWithoutWaiting() {
        // PATH now holds this folder alone, which is why the opener calls /bin/sleep by its full
        // path.
        const ScopedPath path(medium_.PathOf("openers/waiting"));
        os::SystemProcessStarter starter;
        std::vector<os::ErrorKind> failures;
        starter.ReceiveLateFailures([&](const os::RuntimeError& error) { failures.push_back(error.Kind()); });
        const auto pid = static_cast<pid_t>(starter.Shell(disc_ + "readme.txt", disc_.size(), 1));
        QCOMPARE(kill(pid, 0), 0);
        // The opener looks for "go" about every 0.05 seconds, some four times in this span, and
        // does not find it. A failure told now would not come from its end.
        QTest::qWait(200);
        QVERIFY(failures.empty());
        // The opener's next look finds the file and ends it with status 3. Without the file it
        // would give up after 200 rounds, at least 10 seconds, with status 0, and no failure would
        // be told.
        medium_.Write("openers/waiting/go", "");
        QTRY_COMPARE_WITH_TIMEOUT(failures, std::vector<os::ErrorKind>{os::ErrorKind::NoOpener}, 10000);
        QVERIFY(kill(pid, 0) != 0);
    }

    // Neither a prefix nor a value is given, so there is not even a folder to name in the message.
    void nothingToStart() {
        QCOMPARE(testsupport::ErrorOf([] { os::PlanStart("", 0); }), QString("cannot start \"\": no program is named"));
    }
};

QTEST_GUILESS_MAIN(SystemProcessTest)
#include "system_process_test.moc"
