// Big texts on a medium: a 10 MB information text and a 1 MB help text load
// whole at start-up, and the window shows and scrolls them while its event loop
// keeps turning. The times are printed for a look; benchmarks measure them.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include <QtTest>

#include "config/medium_limits.h"
#include "config/text_loaders.h"
#include "interaction/main_buttons.h"
#include "platform/forms/twips.h"
#include "platform/forms/widgets.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"
#include "window/window_design.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

constexpr std::size_t MiB = 1024 * 1024;

// Lines of one length (the numbers have a fixed number of digits, which all
// have one width), so that every line wraps alike.
std::string NumberedLines(const std::string& before, const std::string& after, std::size_t atLeast) {
    std::string text;
    char number[16];
    for (int i = 0; text.size() < atLeast; ++i) {
        std::snprintf(number, sizeof number, "%08d", i);
        text += before + number + after + "\r\n";
    }
    return text;
}

const std::string HelpParagraph = ": press a title to start its program; the help text scrolls with its bar.";

std::string BigInfo() {
    return NumberedLines("Information line ", " about the disc and its programs.", 10 * MiB) +
           "The end of the information.";
}

std::string HelpOf(std::size_t atLeast) { return NumberedLines("Help paragraph ", HelpParagraph, atLeast); }

// A medium with two programs and the given texts, in a folder of its own.
struct Medium {
    Medium(const std::string& info, const std::string& help) {
        fixture.Write("autorun.inf", Lines({"[Pellomire]", "Info.txt", "2", "Shadow", "Title=One;", "Start=one.sh;",
                                            "Title=Two;", "Start=two.sh;"}));
        fixture.Write("Info.txt", info);
        fixture.Write("Help.dat", help);
        root = std::filesystem::canonical(fixture.Root()).string();
    }
    MediumFixture fixture;
    std::string root;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Counts the turns of the event loop: a timer that fires every 5 ms whenever
// the loop runs.
struct LoopTurns {
    LoopTurns() {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start(5);
    }
    QTimer timer;
    int count = 0;
};

// The window's picture of a control and all that lies on it.
QImage PictureOf(const forms::Control& control) { return control.Widget()->grab().toImage(); }

} // namespace

class BigInputsTest : public QObject {
    Q_OBJECT

private slots:
    void ten_megabyte_information_text_loads_shows_and_scrolls();
    void information_text_of_one_long_line_shows_in_bounded_lines_data();
    void information_text_of_one_long_line_shows_in_bounded_lines();
    void one_megabyte_help_text_loads_shows_and_scrolls();
    void help_text_taller_than_any_widget_shows_its_end();
    void help_text_ends_at_the_frame_bottom_data();
    void help_text_ends_at_the_frame_bottom();
    void lengths_far_beyond_any_screen_convert_to_pixels_data();
    void lengths_far_beyond_any_screen_convert_to_pixels();
};

void BigInputsTest::ten_megabyte_information_text_loads_shows_and_scrolls() {
    const std::string info = BigInfo();
    Medium medium(info, "Short help.");
    TestRun run(medium.root, medium.root);
    auto start = std::chrono::steady_clock::now();
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    qInfo("start-up with %zu bytes of information: %.0f ms", info.size(), MillisecondsSince(start));

    // All of it, in the control and in the widget that shows it (where each
    // CR LF is one line break).
    forms::Control& box = run.m.MainForm("InfoText");
    QCOMPARE(box.Text().size(), info.size());
    QVERIFY(box.Text() == info);
    const QString shown = box.Widget()->property("plainText").toString();
    const auto lineEnds = static_cast<qsizetype>(std::count(info.begin(), info.end(), '\n'));
    QCOMPARE(shown.size(), static_cast<qsizetype>(info.size()) - lineEnds);
    QVERIFY(shown.endsWith(QStringLiteral("\nThe end of the information.")));

    LoopTurns turns;
    start = std::chrono::steady_clock::now();
    pellomire::MainButtons_Click(run.m, pellomire::InfoButton);
    qInfo("showing the information: %.0f ms", MillisecondsSince(start));
    QVERIFY(box.Visible());
    QTRY_VERIFY(turns.count >= 2);

    // To the end of the text and a page back: the box shows other lines each time.
    const QImage top = PictureOf(box);
    start = std::chrono::steady_clock::now();
    QTest::keyClick(box.Widget(), Qt::Key_End);
    const QImage end = PictureOf(box);
    QTest::keyClick(box.Widget(), Qt::Key_PageUp);
    const QImage pageBack = PictureOf(box);
    qInfo("scrolling to the end and a page back: %.0f ms", MillisecondsSince(start));
    QVERIFY(end != top);
    QVERIFY(pageBack != end);
    QVERIFY(pageBack != top);
    const int before = turns.count;
    QTRY_VERIFY(turns.count >= before + 2);
    QVERIFY(!run.Ended());
}

// A text of one line of words, or of one word, reaches the box in lines of a
// bounded length, broken where it would wrap anyway; the control keeps the
// text as it is.
void BigInputsTest::information_text_of_one_long_line_shows_in_bounded_lines_data() {
    QTest::addColumn<QString>("word");
    QTest::newRow("words") << "word ";
    QTest::newRow("one word") << "letters";
    QTest::newRow("one word of characters outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80x");
}

void BigInputsTest::information_text_of_one_long_line_shows_in_bounded_lines() {
    QFETCH(QString, word);
    std::string info;
    const std::string piece = word.toStdString();
    while (info.size() < 2 * MiB) info += piece;
    Medium medium(info, "Short help.");
    TestRun run(medium.root, medium.root);
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    forms::Control& box = run.m.MainForm("InfoText");
    QVERIFY(box.Text() == info);
    const QString shown = box.Widget()->property("plainText").toString();
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 1);
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    QVERIFY2(longest <= forms::MaxBoxLineLength, qPrintable(QString::number(longest)));
    const QString original = QString::fromStdString(info);
    if (word.contains(QLatin1Char(' ')))
        QCOMPARE(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), original);
    else
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')), original);
}

void BigInputsTest::one_megabyte_help_text_loads_shows_and_scrolls() {
    const std::string help = HelpOf(MiB);
    Medium medium("Information.", help);
    TestRun run(medium.root, medium.root);
    auto start = std::chrono::steady_clock::now();
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    qInfo("start-up with %zu bytes of help: %.0f ms", help.size(), MillisecondsSince(start));

    forms::Form& f = run.m.MainForm;
    forms::Control& label = f("HelpLabel");
    forms::Control& frame = f("HelpImage", 5);
    forms::Control& bar = f("HelpScroll");
    QVERIFY(label.Caption() == help);

    // The label takes the height of the whole wrapped text: every paragraph
    // wraps alike, so the height grows by one paragraph's height per paragraph.
    const float fullHeight = label.Height();
    const std::size_t paragraphs = help.size() / HelpOf(1).size();
    label.SetCaption(HelpOf(1));
    const float one = label.Height();
    label.SetCaption(HelpOf(2 * HelpOf(1).size()));
    const float perParagraph = label.Height() - one;
    label.SetCaption(help);
    QVERIFY(perParagraph > 0);
    QCOMPARE(label.Height(), fullHeight);
    QCOMPARE(fullHeight, one + perParagraph * static_cast<float>(paragraphs - 1));
    QVERIFY(fullHeight > frame.Height());

    // The scroll bar covers the text as far as a 16-bit range reaches.
    const float unit = run.m.HelpScrollUnit;
    QVERIFY(bar.Visible());
    QVERIFY(bar.Enabled());
    QVERIFY(bar.Max() > 0);
    QVERIFY(bar.LargeChange() >= 1);
    QVERIFY(bar.Max() * unit <= fullHeight - frame.Height() + unit / 2);

    // The help comes in while the event loop turns, and goes to its end and back.
    LoopTurns turns;
    start = std::chrono::steady_clock::now();
    pellomire::MainButtons_Click(run.m, pellomire::HelpButton);
    qInfo("sliding the help in: %.0f ms", MillisecondsSince(start));
    QVERIFY(turns.count > 0);
    QCOMPARE(f("HelpImage", 0).Top(), 0.0f);

    const QImage top = PictureOf(frame);
    start = std::chrono::steady_clock::now();
    bar.SetValue(bar.Max());
    const QImage end = PictureOf(frame);
    qInfo("scrolling the help to its end: %.0f ms", MillisecondsSince(start));
    QCOMPARE(label.Top() + label.Height(), frame.Height());
    QVERIFY(end != top);
    bar.SetValue(0);
    QCOMPARE(label.Top(), 0.0f);
    QVERIFY(PictureOf(frame) == top);
    const int before = turns.count;
    QTRY_VERIFY(turns.count >= before + 2);
    QVERIFY(!run.Ended());
}

// A help text taller than any widget may be: its end still shows at the end
// of the scroll bar.
void BigInputsTest::help_text_taller_than_any_widget_shows_its_end() {
    const std::string help = std::string(1400000, '\n') + "The end of the help.";
    Medium medium("Information.", help);
    TestRun run(medium.root, medium.root);
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    forms::Control& frame = f("HelpImage", 5);
    forms::Control& bar = f("HelpScroll");
    QVERIFY(f("HelpLabel").Height() / forms::TwipsPerPixel > 16777215);
    pellomire::MainButtons_Click(run.m, pellomire::HelpButton);
    // Light pixels left of the scroll bar: the drawn letters, light on the
    // dark frame.
    const auto letterPixels = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() * 4 / 5; ++x)
                if (picture.pixelColor(x, y).lightness() > 150) ++count;
        return count;
    };
    QCOMPARE(letterPixels(PictureOf(frame)), 0);
    bar.SetValue(bar.Max());
    const int letters = letterPixels(PictureOf(frame));
    QVERIFY2(letters > 20, qPrintable(QString("the end of the help text does not show: %1 pixels").arg(letters)));
}

// At the end of the help scroll bar the end of the text stands at the bottom
// of its frame, for every length: below the length where the bar's unit grows
// past its design value (105 twips), around it, and up to the file's limit of
// empty lines.
void BigInputsTest::help_text_ends_at_the_frame_bottom_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("line");
    for (const int lines : {20, 1000, 17000, 17600, 17700, 30000, 100000, 150000})
        QTest::newRow(qPrintable(QString("%1 lines").arg(lines))) << lines << "Help line.";
    const std::string end = "The end of the help.";
    QTest::newRow("empty lines up to the file's limit")
        << static_cast<int>(pellomire::HelpTextLimits.bytes - static_cast<std::int64_t>(end.size())) << "";
}

void BigInputsTest::help_text_ends_at_the_frame_bottom() {
    QFETCH(int, lines);
    QFETCH(QString, line);
    const std::string text = line.toStdString() + "\n";
    std::string help;
    help.reserve(text.size() * static_cast<std::size_t>(lines) + 32);
    for (int i = 0; i < lines; ++i) help += text;
    help += "The end of the help.";
    QVERIFY(help.size() <= static_cast<std::size_t>(pellomire::HelpTextLimits.bytes));
    Medium medium("Information.", help);
    TestRun run(medium.root, medium.root);
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    QVERIFY(run.m.MainForm("HelpScroll").Visible());
    const TestRun::HelpBottom bottom = run.HelpBottomAtTheBarsEnd();
    QCOMPARE(bottom.text, bottom.frame);
    QVERIFY2(bottom.textUnitBefore >= bottom.frame, qPrintable(QString::number(bottom.textUnitBefore)));
}

void BigInputsTest::lengths_far_beyond_any_screen_convert_to_pixels_data() {
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixel");
    const int limit = 1 << 29;
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("a row of 7.5 twips") << 7.5 << 1;
    QTest::newRow("-7.5 twips") << -7.5 << 0;
    QTest::newRow("the last pixel below the limit") << (limit - 1) * 15.0 << limit - 1;
    QTest::newRow("a list of a billion rows") << 1e9 * 360 << limit;
    QTest::newRow("far above") << 1e300 << limit;
    QTest::newRow("far below") << -1e300 << -limit;
    QTest::newRow("infinite") << infinity << limit;
    QTest::newRow("minus infinite") << -infinity << -limit;
    QTest::newRow("not a number") << std::nan("") << 0;
}

void BigInputsTest::lengths_far_beyond_any_screen_convert_to_pixels() {
    QFETCH(double, twips);
    QTEST(forms::PixelEdge(twips), "pixel");
}

QTEST_MAIN(BigInputsTest)
#include "big_inputs_test.moc"
