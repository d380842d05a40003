// Files, paths and text encodings of the system services.
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_slot.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"
#include "tests/support/error_of.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/program_loader.h"

using os::Encoding;
using os::FileSlot;
using testsupport::MediumFixture;

// Lets an Encoding be a column of a test table and be fetched again; it stands outside any
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(Encoding)

namespace {

// realpath allocates the result with malloc, so it is copied and then freed. A path that does not
// exist gives an empty string.
std::string RealPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// Two paths on different file systems have different device numbers, which is how the tests below
// recognise a mount point. The function has to return a value, so a failed stat ends the whole
// program instead of one test.
dev_t DeviceOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) qFatal("cannot stat %s", path.c_str());
    return info.st_dev;
}


// A QByteArray passes its bytes on unchanged, NULs and invalid UTF-8 included, while a QString is
// written as UTF-8. Tables that test encodings therefore use QByteArray.
std::string ToStd(const QByteArray& bytes) { return bytes.toStdString(); }
std::string ToStd(const QString& text) { return text.toStdString(); }

// Limits far above the small files of these tests.
const os::FileLimits Small{64 * 1024, 0};

// Set by programDirectoryThroughLoader for its child process and read there by programDirectory.
const char* const kExpectedProgramDirectory = "PELLOMIRE_EXPECTED_PROGRAM_DIRECTORY";

} // namespace

// Checks the system services against real files, mostly with tables: a function ending in _data
// fills the rows, and the function of the same name runs once for each row. Every test that needs
// files makes its own MediumFixture, so rows do not see each other's files. The current directory
// is the one state they share, and cleanup puts it back.
class SystemFilesTest : public QObject {
    Q_OBJECT

private:
    std::string startDirectory_;

    // A failed check returns from this helper only; the failure is recorded, but the calling test
    // goes on.
    void EnterFolder(const std::string& path) {
        QVERIFY2(chdir(path.c_str()) == 0, path.c_str());
    }

private slots:
    void initTestCase() { startDirectory_ = os::CurrentDirectory(); }
    // Runs after every row, also after a failed one, so a test may change the directory and leave
    // it so.
    void cleanup() { QCOMPARE(chdir(startDirectory_.c_str()), 0); }

    void lineInput_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n") << QByteArrayList{"one", "two"};
        QTest::newRow("CR") << QByteArray("one\rtwo\r") << QByteArrayList{"one", "two"};
        QTest::newRow("LF") << QByteArray("one\ntwo\n") << QByteArrayList{"one", "two"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd\r\n") << QByteArrayList{"a", "b", "c", "d"};
        // The first CR ends "a". The second one pairs with the LF and ends an empty line, so there
        // is one blank line and not two.
        QTest::newRow("CR before CRLF") << QByteArray("a\r\r\nb\r\n") << QByteArrayList{"a", "", "b"};
        // Only CR followed by LF is a pair. Here the LF ends "a" and the CR ends an empty line of
        // its own.
        QTest::newRow("LF before CR") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("blank lines") << QByteArray("\r\n\r\nx\r\n") << QByteArrayList{"", "", "x"};
        // Text after the last line end is still a line, but a line end at the very end of the file
        // opens no further one, as the rows above show.
        QTest::newRow("last line without end") << QByteArray("a\r\nlast") << QByteArrayList{"a", "last"};
        QTest::newRow("one line without end") << QByteArray("a") << QByteArrayList{"a"};
        // One line end makes one empty line, while the empty file below has no line at all and
        // fails at the first read.
        QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArrayList{""};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    }

    // Reads exactly as many lines as the row lists, then once more. The extra read has to fail,
    // which shows that the file holds no line beyond those expected.
    void lineInput() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArrayList, lines);
        MediumFixture medium;
        medium.Write("autorun.inf", ToStd(content));
        const std::string path = medium.PathOf("autorun.inf");

        FileSlot slot;
        slot.Open(path, Small);
        // The number is that of the last line read, so it is 0 after Open and 1 after the first
        // line.
        QCOMPARE(slot.LineNumber(), 0);
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(QByteArray::fromStdString(slot.LineInput()), lines[i]);
            QCOMPARE(slot.LineNumber(), i + 1);
        }
        // The message names the last line that was read: 2 for "one" and "two", 0 for the empty
        // file.
        QCOMPARE(testsupport::ErrorOf([&] { slot.LineInput(); }),
                 QString::fromStdString(path + ": read past the end of the file after line " +
                                        std::to_string(lines.size())));
    }

    // A line beyond the line limit fails when it is read, and passes when it
    // is only passed; the lines go on in order either way.
    void passedLinesHaveNoLineLimit() {
        MediumFixture medium;
        medium.Write("setup.inf", "12345\r\n123456\r\n123456\r\nend");
        const std::string path = medium.PathOf("setup.inf");
        FileSlot slot;
        // The second limit is the one for a line: 5 bytes. "12345" just fits, and its line end
        // does not count.
        slot.Open(path, {100, 5});
        QCOMPARE(slot.LineInput(), std::string("12345"));
        QCOMPARE(slot.PassLine(), std::string("123456"));
        QCOMPARE(slot.LineNumber(), 2);
        QCOMPARE(testsupport::ErrorOf([&] { slot.LineInput(); }),
                 QString::fromStdString(path + ", line 3: the line is longer than the limit of 5 bytes"));
        QCOMPARE(slot.PassLine(), std::string("end"));
        QCOMPARE(testsupport::ErrorOf([&] { slot.PassLine(); }),
                 QString::fromStdString(path + ": read past the end of the file after line 4"));
    }

    // A file read ahead is what the slot's next open of its path takes, while
    // the file there is the one read: the bytes offered (changed here, to
    // tell them apart) are read, once. A file changed or replaced since, or
    // one the offer is not for, is read from the disk.
    void readAheadIsTakenWhileTheFileIsTheOneRead() {
        MediumFixture medium;
        medium.Write("autorun.inf", "disk\r\n");
        medium.Write("other.inf", "more\r\n");
        const std::string path = medium.PathOf("autorun.inf");
        // Reads the file ahead and swaps the bytes for others of the same length. A later "kept"
        // can then only come from the offer, and "disk" only from the file.
        const auto offered = [&] {
            std::optional<os::ReadAhead> ahead = os::ReadFileAhead(path, 1024);
            if (!ahead || ahead->bytes != "disk\r\n") qFatal("the file was not read ahead");
            ahead->bytes = "kept\r\n";
            return ahead;
        };
        FileSlot slot;
        // Closes the slot after one line, because an Open on a slot that is still open fails.
        const auto firstLine = [&](const std::string& file) {
            slot.Open(file, Small);
            std::string line = slot.LineInput();
            slot.Close();
            return line;
        };
        // Opening another file neither takes the offer nor drops it. The first open of the offered
        // path uses it up, so the second one reads "disk".
        slot.Offer(offered());
        QCOMPARE(firstLine(medium.PathOf("other.inf")), std::string("more"));
        QCOMPARE(firstLine(path), std::string("kept"));
        QCOMPARE(firstLine(path), std::string("disk"));

        slot.Offer(offered());
        // The new content has 9 bytes where the one read ahead had 6.
        medium.Write("autorun.inf", "changed\r\n");
        QCOMPARE(firstLine(path), std::string("changed"));

        // Rewritten in place with as many bytes: only its times tell.
        medium.Write("autorun.inf", "disk\r\n");
        slot.Offer(offered());
        medium.Write("autorun.inf", "DISK\r\n");
        // UTIME_OMIT leaves the access time alone. The modification time is moved ten seconds on,
        // because two writes close together could otherwise carry the same time, and "DISK" has
        // the same length as "disk".
        const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
        QCOMPARE(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        QCOMPARE(firstLine(path), std::string("DISK"));

        medium.Write("autorun.inf", "disk\r\n");
        slot.Offer(offered());
        // Again 6 bytes, but the rename puts a different file at the path, so the length cannot be
        // what tells them apart.
        medium.Write("replacement.inf", "twin\r\n");
        QCOMPARE(std::rename(medium.PathOf("replacement.inf").c_str(), path.c_str()), 0);
        QCOMPARE(firstLine(path), std::string("twin"));
    }

    // Only what an open would read is read ahead.
    void readAheadTakesOnlyWhatAnOpenReads() {
        // Four names that give nothing: a file of 2000 bytes over the limit of 1024, a folder, a
        // pipe and a missing file. Opening a pipe for reading normally waits for a writer, and
        // none ever comes here, so a read ahead that waited would hang the test.
        MediumFixture medium;
        medium.Write("long.inf", std::string(2000, 'x'));
        medium.MakeFolder("folder");
        QCOMPARE(mkfifo(medium.PathOf("pipe").c_str(), 0600), 0);
        for (const char* name : {"long.inf", "folder", "pipe", "missing.inf"})
            QVERIFY2(!os::ReadFileAhead(medium.PathOf(name), 1024), name);
        // The limit is inclusive: 2000 bytes pass with a limit of 2000.
        QVERIFY(os::ReadFileAhead(medium.PathOf("long.inf"), 2000));
    }

    // Input and LineInput share one position. Of "abc\r\ndef", 8 bytes in all, Input(2) takes
    // "ab", LineInput takes the "c" with its line end, and Input(3) takes "def". Asking for 0
    // bytes is allowed and moves nothing.
    void inputAndLength() {
        MediumFixture medium;
        medium.Write("info.txt", "abc\r\ndef");
        const std::string path = medium.PathOf("info.txt");

        FileSlot slot;
        slot.Open(path, Small);
        QCOMPARE(slot.Length(), std::int64_t(8));
        QCOMPARE(slot.Input(2), std::string("ab"));
        QCOMPARE(slot.LineInput(), std::string("c"));
        QCOMPARE(slot.Input(0), std::string());
        QCOMPARE(slot.Input(3), std::string("def"));
        // Asking for more than is left is an error and not a short result.
        QCOMPARE(testsupport::ErrorOf([&] { slot.Input(1); }),
                 QString::fromStdString(path + ": read past the end of the file (1 bytes asked for, 0 left)"));

        slot.Close();
        slot.Open(path, Small);  // a new Open reads from the start again
        QCOMPARE(slot.Input(slot.Length()), std::string("abc\r\ndef"));
    }

    // An Open on a slot in use fails and names both files, the refused one first. The file already
    // open keeps its path and its position, so its first line can still be read afterwards.
    void oneFileAtATime() {
        MediumFixture medium;
        medium.Write("first.txt", "first\r\n");
        medium.Write("second.txt", "second\r\n");
        const std::string first = medium.PathOf("first.txt");
        const std::string second = medium.PathOf("second.txt");

        FileSlot slot;
        slot.Close();  // nothing open: does nothing
        QVERIFY(!slot.IsOpen());
        slot.Open(first, Small);
        QCOMPARE(testsupport::ErrorOf([&] { slot.Open(second, Small); }),
                 QString::fromStdString(second + ": a file is already open (" + first + ")"));
        QCOMPARE(slot.Path(), first);
        QCOMPARE(slot.LineInput(), std::string("first"));  // the open file is untouched

        slot.Close();
        slot.Close();
        QVERIFY(!slot.IsOpen());
        slot.Open(second, Small);
        QCOMPARE(slot.LineInput(), std::string("second"));
    }

    // The kind is kept as an int because only Encoding is declared as a metatype here.
    void openFails_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("kind");
        const int missing = static_cast<int>(os::ErrorKind::Missing);
        QTest::newRow("missing") << "missing.txt" << "cannot open the file (No such file or directory)" << missing;
        QTest::newRow("missing folder") << "nowhere/info.txt" << "cannot open the file (No such file or directory)"
                                        << missing;
        QTest::newRow("folder") << "docs" << "the file is a folder" << static_cast<int>(os::ErrorKind::Folder);
    }

    void openFails() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        MediumFixture medium;
        medium.MakeFolder("docs");
        const std::string path = medium.PathOf(ToStd(name));

        FileSlot slot;
        const auto error = testsupport::ThrownBy([&] { slot.Open(path, Small); });
        // Stops the test when nothing was thrown, since the lines below look into the error.
        QVERIFY(error);
        QCOMPARE(QString(error->what()), QString::fromStdString(path) + ": " + reason);
        QVERIFY(!slot.IsOpen());
        // The parts of the error: the file as named, no line, the kind.
        QCOMPARE(error->File(), path);
        QCOMPARE(error->Line(), 0);
        // QTEST compares with the column named "kind" of the current row, so no QFETCH is needed
        // for it.
        QTEST(static_cast<int>(error->Kind()), "kind");
    }

    // The rule behind the rows: a file whose bytes are all valid UTF-8 is UTF-8, and one invalid
    // sequence makes the whole file Windows-1252. Plain ASCII counts as UTF-8. The expected text
    // is UTF-8 in either case.
    void encoding_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ASCII") << QByteArray("Setup\r\n") << Encoding::Utf8 << QByteArray("Setup\r\n");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")
                               << Encoding::Utf8 << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
        // E9 followed by a blank is no UTF-8 sequence, so each byte is taken alone: E9 is U+00E9,
        // 80 the euro sign, 93 and 94 the curly quotes, 9F is U+0178.
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 \x93\x94 \x9F")
                                      << Encoding::Windows1252
                                      << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC5\xB8");
        // Windows-1252 gives these five bytes no character. They become the control characters of
        // the same number, 81 turning into U+0081, so no byte is lost.
        QTest::newRow("undefined in 1252") << QByteArray("\x81\x8D\x8F\x90\x9D") << Encoding::Windows1252
                                           << QByteArray("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
        // C0 AF would be a slash written in two bytes, which UTF-8 forbids. Read singly, the bytes
        // are U+00C0 and U+00AF.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << Encoding::Windows1252
                                  << QByteArray("\xC3\x80\xC2\xAF");
        // The same slash in three bytes. The first byte is a valid lead byte, so only a check of
        // the second one finds it.
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << Encoding::Windows1252
                                              << QByteArray("\xC3\xA0\xE2\x82\xAC\xC2\xAF");
        // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << Encoding::Windows1252
                                   << QByteArray("\xC3\xAD\xC2\xA0\xE2\x82\xAC");
        // F4 90 80 80 would be U+110000, one past the last code point. F4 itself may start a
        // sequence, but only with a second byte up to 8F.
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << Encoding::Windows1252
                                        << QByteArray("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC");
        // E2 82 is the euro sign without its last byte. In a whole file that counts as invalid,
        // unlike in a piece of a file in decodePieceOfUtf8.
        QTest::newRow("cut at the end of the file") << QByteArray("ab\xE2\x82") << Encoding::Windows1252
                                                    << QByteArray("ab\xC3\xA2\xE2\x80\x9A");
        // A UTF-8 byte-order mark at the start is a mark, not text; the rest
        // is read as any file is.
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[Pellomire]\r\n\xEF\xBB\xBFx")
                                               << Encoding::Utf8 << QByteArray("[Pellomire]\r\n\xEF\xBB\xBFx");
        QTest::newRow("UTF-8 byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << Encoding::Utf8 << QByteArray();
        // The literal is in two parts because C, a and f are hexadecimal digits and would be read
        // as part of the escape. The mark does not settle the encoding: the lone E9 after it still
        // makes the file Windows-1252.
        QTest::newRow("byte-order mark, then Windows-1252") << QByteArray("\xEF\xBB\xBF" "Caf\xE9")
                                                            << Encoding::Windows1252 << QByteArray("Caf\xC3\xA9");
        // Two of the mark's three bytes are no mark and no valid UTF-8, so they are read as the
        // characters U+00EF and U+00BB.
        QTest::newRow("a mark cut short is text") << QByteArray("\xEF\xBB") << Encoding::Windows1252
                                                  << QByteArray("\xC3\xAF\xC2\xBB");
    }

    void encoding() {
        QFETCH(QByteArray, content);
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, text);
        MediumFixture medium;
        medium.Write("text.txt", ToStd(content));

        FileSlot slot;
        slot.Open(medium.PathOf("text.txt"), Small);
        QCOMPARE(slot.FileEncoding(), encoding);
        // Decode gets the file in one piece, so no sequence is cut here.
        QCOMPARE(QByteArray::fromStdString(slot.Decode(slot.Input(slot.Length()))), text);
    }

    void decodePieceOfUtf8_data() {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("two bytes cut") << QByteArray("Caf\xC3") << QByteArray("Caf");
        QTest::newRow("three bytes cut") << QByteArray("x \xE2\x82") << QByteArray("x ");
        QTest::newRow("four bytes cut") << QByteArray("x\xF0\x9F\x98") << QByteArray("x");
        // Continuation bytes without their lead byte are dropped at the start just as a cut
        // sequence is at the end.
        QTest::newRow("tail of a sequence at the start") << QByteArray("\x82\xAC ok") << QByteArray(" ok");
        QTest::newRow("whole") << QByteArray("\xE2\x82\xAC") << QByteArray("\xE2\x82\xAC");
    }

    // A value cut by byte positions from a UTF-8 file decodes without the broken
    // sequence at its end.
    void decodePieceOfUtf8() {
        // The encoding is given and not detected, since the file as a whole has already settled
        // it. Detection on the piece alone would take "Caf\xC3" for Windows-1252 and show a stray
        // letter.
        QFETCH(QByteArray, piece);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(os::DecodeToUtf8(ToStd(piece), Encoding::Utf8)), text);
    }

    // Tab, CR and LF are the control characters that the rows let pass.
    void printableText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("printable");
        QTest::newRow("text with tab and line ends") << QByteArray("Read\tme\r\nnow\n") << true;
        // EF BF BD is U+FFFD, the replacement character, and valid UTF-8 like any other.
        QTest::newRow("accents and replacement character") << QByteArray("Caf\xC3\xA9 \xEF\xBF\xBD") << true;
        QTest::newRow("C0 control") << QByteArray("a\x01") << false;
        // The length is given because a QByteArray made from the literal alone would end at the
        // NUL.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << false;
        QTest::newRow("DEL") << QByteArray("a\x7F") << false;
        // C2 85 is valid UTF-8 for U+0085, so the check has to look at code points: neither byte
        // is a control character in ASCII.
        QTest::newRow("C1 control") << QByteArray("a\xC2\x85") << false;
        QTest::newRow("not UTF-8") << QByteArray("a\xFF") << false;
    }

    void printableText() {
        QFETCH(QByteArray, text);
        QFETCH(bool, printable);
        QCOMPARE(os::IsPrintableText(ToStd(text)), printable);
    }

    void mediumRoot_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("root");  // below the fixture; empty for the fixture itself
        QTest::newRow("upper case, one up") << QStringList{"AUTORUN.INF"} << QStringList{} << "setup" << "";
        QTest::newRow("lower case, two up") << QStringList{"autorun.inf"} << QStringList{} << "a/b" << "";
        QTest::newRow("mixed case") << QStringList{"AutoRun.Inf"} << QStringList{} << "docs" << "";
        QTest::newRow("the start itself") << QStringList{"autorun.inf"} << QStringList{} << "" << "";
        // Both folders hold an autorun.inf. The search goes upwards from inner/deep and stops at
        // the first one, in "inner".
        QTest::newRow("the nearest one")
            << QStringList{"autorun.inf", "inner/Autorun.inf"} << QStringList{} << "inner/deep" << "inner";
        QTest::newRow("names with blanks")
            << QStringList{"My CD/AUTORUN.INF"} << QStringList{} << "My CD/Setup Files" << "My CD";
        // A folder of that name does not count, so the search goes on to the parent, where it
        // finds the file.
        QTest::newRow("a folder named autorun.inf")
            << QStringList{"autorun.inf"} << QStringList{"sub/AUTORUN.INF"} << "sub" << "";
    }

    void mediumRoot() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, start);
        QFETCH(QString, root);
        MediumFixture medium;
        for (const QString& file : files) medium.Write(ToStd(file), "[Pellomire]\r\n");
        for (const QString& folder : folders) medium.MakeFolder(ToStd(folder));
        medium.MakeFolder(ToStd(start));
        // The folder is entered and then asked for through CurrentDirectory, so the row covers the
        // path as the system reports it.
        EnterFolder(medium.PathOf(ToStd(start)));

        // The system reports the current directory with links resolved. The fixture's path has to
        // be resolved too, or the two would differ wherever the temporary folder is reached
        // through a link.
        const std::string top = RealPath(medium.Root());
        const std::string expected = root.isEmpty() ? top : top + "/" + ToStd(root);
        const os::MediumSearch search = os::FindMediumRoot(os::CurrentDirectory());
        QCOMPARE(search.root, expected);
        QCOMPARE(search.Prefix(), expected + "/");
    }

    void mediumRootWithoutAutorun_data() {
        QTest::addColumn<QString>("temporary");  // where the fixture is made; empty for the default
        QTest::newRow("temporary folder") << "";
        QTest::newRow("below a tmpfs mount") << "/dev/shm";
    }

    // Without an autorun.inf the root is the mount point that holds the folder.
    void mediumRootWithoutAutorun() {
        QFETCH(QString, temporary);
        if (!temporary.isEmpty()) {
            const std::string folder = ToStd(temporary);
            // A mount point lies on another device than its parent folder. Where /dev/shm cannot
            // be written to or is not a mount of its own, the row has nothing to show and is
            // skipped.
            if (access(folder.c_str(), W_OK) != 0 || DeviceOf(folder) == DeviceOf(folder + "/..")) {
                QSKIP("no writable mount point there");
            }
        }
        // TMPDIR is changed only while the fixture is made and is put back before any check can
        // leave the test. A variable that was not set is removed again, since an empty value is
        // not the same as none.
        const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray savedTemporary = qgetenv("TMPDIR");
        if (!temporary.isEmpty()) qputenv("TMPDIR", temporary.toUtf8());
        MediumFixture medium;
        if (hadTemporary) qputenv("TMPDIR", savedTemporary);
        else qunsetenv("TMPDIR");
        medium.MakeFolder("a/b");
        const std::string top = RealPath(medium.Root());
        const os::MediumSearch search = os::FindMediumRoot(top + "/a/b");
        const std::string& root = search.root;

        // The slash is added before comparing so that "/tm" does not pass as a folder above
        // "/tmp/x". The root "/" needs its own case, as "//" would match nothing.
        QVERIFY2(root == "/" || top.rfind(root + "/", 0) == 0, root.c_str());
        QCOMPARE(DeviceOf(root), DeviceOf(top));
        // Same device as the fixture but another than its own parent: together the two checks say
        // that the root is the top of the fixture's file system. "/" has no parent to compare
        // with.
        if (root != "/") QVERIFY2(DeviceOf(root + "/..") != DeviceOf(root), "the root is a mount point");
        if (!temporary.isEmpty()) QCOMPARE(root, RealPath(ToStd(temporary)));
        // "/" already ends in a slash, so the prefix must not become "//".
        QCOMPARE(search.Prefix(), root == "/" ? root : root + "/");
    }

    void resolvePath_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved");
        // A backslash separates parts as a slash does, and the result is written with slashes.
        QTest::newRow("each part ignoring case")
            << QStringList{"setup/setup.sh"} << "SETUP\\Setup.SH" << "setup/setup.sh";
        QTest::newRow("exact match first") << QStringList{"Read.me", "read.me"} << "read.me" << "read.me";
        QTest::newRow("exact match first, other case") << QStringList{"Read.me", "read.me"} << "Read.me" << "Read.me";
        // No name matches exactly, so the order of bytes decides and not the order in the folder.
        // Capitals come before small letters: "READ.me" beats "Read.me" at its second letter and
        // the names that begin with "r" at the first.
        QTest::newRow("of several, the first by bytes")
            << QStringList{"read.me", "rEAD.ME", "Read.me", "READ.me", "reaD.Me"} << "READ.ME" << "READ.me";
        // "SETUP" is found as "setup". From the first part that is not there, the rest stays as it
        // was written, so an error message can still show the name asked for.
        QTest::newRow("missing parts kept")
            << QStringList{"setup/x"} << "SETUP/Missing/File.TXT" << "setup/Missing/File.TXT";
        // "." and ".." are carried over as they stand, and the parts after them are still matched.
        QTest::newRow("dot parts kept")
            << QStringList{"docs/info.txt"} << "DOCS/./../Docs/Info.TXT" << "docs/./../docs/info.txt";
        QTest::newRow("non-ASCII bytes exactly")
            << QStringList{"Caf\u00e9.txt"} << "CAF\u00e9.TXT" << "Caf\u00e9.txt";
        // Folding has to work on characters: the capital and the small letter differ in a UTF-8
        // byte that is outside ASCII.
        QTest::newRow("non-ASCII letters by Unicode case folding")
            << QStringList{"caf\u00e9.txt"} << "CAF\u00c9.TXT" << "caf\u00e9.txt";
        QTest::newRow("capital umlaut found from a small one")
            << QStringList{"\u00dcberblick.txt"} << "\u00fcberblick.txt" << "\u00dcberblick.txt";
        // The folder and the file are both matched this way. The sharp s is the same on both
        // sides.
        QTest::newRow("folders by Unicode case folding")
            << QStringList{"\u00dcBER/Stra\u00dfe.txt"} << "\u00fcber\\STRA\u00dfE.TXT"
            << "\u00dcBER/Stra\u00dfe.txt";
    }

    void resolvePath() {
        QFETCH(QStringList, files);
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        MediumFixture medium;
        for (const QString& file : files) medium.Write(ToStd(file), "x");

        QCOMPARE(os::ResolveName(medium.Root(), ToStd(path)), medium.Root() + "/" + ToStd(resolved));
        // With an empty base the search begins in the current directory, and the result must not
        // gain a folder in front.
        EnterFolder(medium.Root());  // a relative path stays relative
        QCOMPARE(os::ResolveName("", ToStd(path)), ToStd(resolved));
    }

    void resolveBelow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resolved");  // below the folder; empty when the name names no file
        // The leading separator is dropped and the rest looked up below the folder, where there is
        // no etc/passwd. The system's own file is never meant.
        QTest::newRow("absolute names a file below the folder") << "/etc/passwd" << "";
        QTest::newRow("absolute with backslash") << "\\etc\\passwd" << "";
        QTest::newRow("leading backslash names the folder itself") << "\\INFO.TXT" << "info.txt";
        QTest::newRow("leading separators name the folder itself") << "//docs\\readme.txt" << "docs/readme.txt";
        // Dropping the separator leaves "../x", which still leads out.
        QTest::newRow("leading backslash, then up") << "\\..\\x" << "";
        QTest::newRow("one up") << "../x" << "";
        QTest::newRow("one up with backslash") << "..\\x" << "";
        QTest::newRow("down and two up") << "a/../../x" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only a separator") << "\\" << "";
        // Names that end at a folder name no file, as the empty name and a lone separator do.
        QTest::newRow("a folder") << "docs" << "";
        // Going up is allowed as long as the path stays inside, and the ".." is kept in the
        // result.
        QTest::newRow("down and up") << "docs/../info.txt" << "docs/../info.txt";
        QTest::newRow("into a folder") << "DOCS\\README.TXT" << "docs/readme.txt";
        QTest::newRow("dot") << "./INFO.TXT" << "./info.txt";
        // After links are followed.
        QTest::newRow("link to a file inside") << "inner" << "inner";
        QTest::newRow("link to a file outside") << "passwd" << "";
        QTest::newRow("link to a file beside the folder") << "beside" << "";
        QTest::newRow("through a folder link outside") << "out\\secret.txt" << "";
        // "deep" links to a folder in the other fixture, so the ".." after it leads to that
        // fixture's root, where a secret.txt does exist. Shortening the text to "secret.txt" would
        // hide that the path leaves the folder.
        QTest::newRow("a folder link and .. lead outside") << "deep/../secret.txt" << "";
    }

    void resolveBelow() {
        QFETCH(QString, name);
        QFETCH(QString, resolved);
        MediumFixture elsewhere;
        elsewhere.Write("secret.txt", "x");
        elsewhere.Write("deep/file.txt", "x");
        MediumFixture medium;
        medium.Write("folder/info.txt", "x");
        medium.Write("folder/docs/readme.txt", "x");
        medium.Write("beside.txt", "x");
        const std::string folder = medium.PathOf("folder");
        // A relative link starts from the folder that holds it, so "../beside.txt" below is the
        // file next to `folder`.
        QCOMPARE(symlink("docs/readme.txt", (folder + "/inner").c_str()), 0);
        QCOMPARE(symlink("/etc/passwd", (folder + "/passwd").c_str()), 0);
        QCOMPARE(symlink("../beside.txt", (folder + "/beside").c_str()), 0);
        QCOMPARE(symlink(elsewhere.Root().c_str(), (folder + "/out").c_str()), 0);
        QCOMPARE(symlink(elsewhere.PathOf("deep").c_str(), (folder + "/deep").c_str()), 0);

        // Two outcomes count as naming no file: no result at all, and a path at which no regular
        // file is found.
        const std::optional<std::string> result = os::ResolveBelow(folder, ToStd(name));
        const bool names = result && os::IsRegularFile(*result);
        QCOMPARE(QString::fromStdString(names ? *result : std::string()),
                 resolved.isEmpty() ? QString() : QString::fromStdString(folder + "/" + ToStd(resolved)));
        // A name that leads outside is refused before anything is read there.
        if (result) QVERIFY2(result->rfind(folder + "/", 0) == 0, result->c_str());
    }

    void regularFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("regular");
        QTest::newRow("file") << "info.txt" << true;
        // A path is taken as it is; names from the configuration are resolved by ResolveName.
        QTest::newRow("path in another case") << "DOCS/INFO.TXT" << false;
        QTest::newRow("pipe") << "pipe" << false;
        // Links are followed and the target decides: /dev/zero is a device, while "link" below
        // leads to a file.
        QTest::newRow("link to a device") << "zero" << false;
        QTest::newRow("link to a file") << "link" << true;
        QTest::newRow("folder") << "docs" << false;
        QTest::newRow("missing") << "missing.txt" << false;
    }

    void regularFile() {
        QFETCH(QString, name);
        QFETCH(bool, regular);
        MediumFixture medium;
        medium.Write("info.txt", "x");
        medium.Write("docs/info.txt", "x");
        // Only the kind of the pipe is asked for. Opening it to find out could wait for a writer.
        QCOMPARE(mkfifo(medium.PathOf("pipe").c_str(), 0644), 0);
        QCOMPARE(symlink("/dev/zero", medium.PathOf("zero").c_str()), 0);
        QCOMPARE(symlink("docs/info.txt", medium.PathOf("link").c_str()), 0);
        const std::string path = medium.PathOf(ToStd(name));
        QCOMPARE(os::IsRegularFile(path), regular);
        // A slot that has nothing open gives the same answer.
        QCOMPARE(FileSlot().Exists(path), regular);
    }

    void errorLocation_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("file and line") << "/cd/autorun.inf" << 9 << "/cd/autorun.inf, line 9: bad";
        QTest::newRow("file only") << "/cd/autorun.inf" << 0 << "/cd/autorun.inf: bad";
        QTest::newRow("nothing known") << "" << 0 << "bad";
    }

    void errorLocation() {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, message);
        QCOMPARE(QString(os::RuntimeError::At(ToStd(file), line, "bad").what()), message);
    }

    // Also run in a child started through the dynamic loader, which sets the
    // expected directory, since /proc/self/exe is the loader there.
    void programDirectory() {
        const QByteArray expected = qgetenv(kExpectedProgramDirectory);
        const std::string directory =
            expected.isEmpty() ? RealPath(ToStd(QCoreApplication::applicationDirPath())) : ToStd(expected);
        // The function is given the name the program was called by. Without the variable the
        // expected folder is Qt's own answer with its links resolved.
        QCOMPARE(os::ProgramDirectory(ToStd(QCoreApplication::arguments().first())), directory);
    }

    void programDirectoryThroughLoader() {
        const std::string loader = testsupport::ProgramInterpreter();
        if (loader.empty()) QSKIP("this program names no dynamic loader");
        const QString program = QCoreApplication::applicationFilePath();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // canonicalPath is the folder that holds the program, not the program itself, with links
        // resolved.
        environment.insert(kExpectedProgramDirectory, QFileInfo(program).canonicalPath());

        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The loader is the program started, with the test program as its first argument. The
        // second argument makes the child run that one test function, so it does not come back
        // here and start a further child.
        child.start(QString::fromStdString(loader), {program, "programDirectory"});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        // A Qt test program exits with the number of failed checks, so 0 means passed. Both output
        // channels are merged, and a failure shows what the child wrote.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    }
};

// Creates a QCoreApplication, which the tests of the program's directory ask for its path and
// arguments, and needs no display.
QTEST_GUILESS_MAIN(SystemFilesTest)
#include "system_files_test.moc"
