// Start-up from a medium: the resting state of the window, the list and its
// scrolling for several counts, the buttons, the two texts, and the colours
// of the medium's skin.
#include <filesystem>
#include <fstream>

#include <QtTest>

#include "config/text_loaders.h"
#include "interaction/hover.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"
#include "window/scroll_bars.h"
#include "window/window_design.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

// A medium with `count` programs and the given effect, and a help text.
struct Medium {
    // The initialiser of root writes the medium through fixture, and members are initialised in
    // declaration order, so fixture has to stay declared before root.
    explicit Medium(long count, bool lift = false, bool longHelp = false)
        : root(testsupport::WriteMenuMedium(fixture, {count, lift, longHelp, "DISC", 25})) {}
    MediumFixture fixture;
    std::string root;
};

} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data fills the rows for
// the slot of the same name, which then runs once per row. Every test makes its own Medium and
// TestRun, so none relies on what another left behind. The Medium is declared first and therefore
// destroyed last, which keeps its files in place for as long as the run exists.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void resting_state_after_start_up();
    void list_scrolling_worked_values_data();
    void list_scrolling_worked_values();
    void list_follows_the_scroll_bar();
    void list_layout_data();
    void list_layout();
    void empty_list();
    void buttons_are_placed_over_their_pictures();
    void help_text_and_its_scroll_bar_data();
    void help_text_and_its_scroll_bar();
    void final_line_end_of_the_help_text_data();
    void final_line_end_of_the_help_text();
    void texts_come_from_the_program_directory();
    void texts_are_decoded();
    void focus_when_the_window_first_appears_data();
    void focus_when_the_window_first_appears();
    void start_up_failures_end_before_the_window_is_shown();
    void skin_colours_are_read_and_applied_data();
    void skin_colours_are_read_and_applied();
};

void StartUpTest::resting_state_after_start_up() {
    Medium medium(2, true);
    // The first folder supplies the configuration and the second the texts. Here they are the same
    // one; texts_come_from_the_program_directory tells them apart.
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    pellomire::MainModule& m = run.m;
    forms::Form& f = m.MainForm;
    QCOMPARE(m.LiftStep, 25.0);
    QCOMPARE(m.ShadowColor, forms::RGB(0, 0, 0));
    QCOMPARE(static_cast<int>(m.IdleButtonIndex), pellomire::IdleButton);
    // Addresses are compared, here and for HotProgram, because the hot item must be the very
    // control in the form and not one that merely looks the same.
    QCOMPARE(m.HotButton, &f("MainButtons", pellomire::IdleButton));
    QCOMPARE(m.InfoDirection, 234.0f);
    QCOMPARE(f("ProgramsCont", 1).Top(), 0.0f);
    // The two programs have the indices 0 and 1, so index 2 is the extra idle label just past the
    // last title.
    QCOMPARE(m.HotProgram, &f("MainPrograms", 2));
    QVERIFY(!m.HotProgram->Visible());
    // The text box lies hidden exactly over the list area, in the background colour.
    const forms::Control& info = f("InfoText");
    const forms::Control& list = f("ProgramsCont", 0);
    QCOMPARE(QRectF(info.Left(), info.Top(), info.Width(), info.Height()),
             QRectF(list.Left(), list.Top(), list.Width(), list.Height()));
    QVERIFY(!info.Visible());
    QCOMPARE(info.BackColor(), m.BackgroundColor);
    QCOMPARE(f.BackColor(), forms::RGB(46, 46, 46));
    QVERIFY(!f("AboutImage").Visible());
    const forms::Control& panel = f("HelpImage", 0);
    // A top of minus its own height puts the panel's lower edge at 0, just above the area it
    // belongs to.
    QCOMPARE(panel.Top(), -panel.Height());
    QVERIFY(!panel.Visible());
    const forms::Control& label = f("HelpLabel");
    // Equal margins on both sides mean that the label is centred in its frame, picture 5.
    QCOMPARE(label.Left(), f("HelpImage", 5).Width() - label.Left() - label.Width());
    QCOMPARE(static_cast<int>(f("HelpScroll").Value()), 0);
    QVERIFY(!m.MenusForm("MenuComm0").Enabled());
    QVERIFY(m.MenusForm("MenuComm", 0).Enabled());
    QCOMPARE(m.MenusForm("MenuComm0").Caption(), std::string("Utilities"));
}

void StartUpTest::list_scrolling_worked_values_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QSizeF>("inner");
    QTest::addColumn<int>("excess");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    // Seven titles at the scrolling pitch would end at 120 + 6 * 360 + 270 = 2550, which is 90
    // more than the 2460 of the list area. The excess is still recorded, but seven titles are
    // squeezed to fit, so no bar appears and the inner height stays 2460.
    QTest::newRow("7") << 7 << QSizeF(3135, 2460) << 90 << false << 0 << 0 << 0;
    // Eight titles end at 120 + 7 * 360 + 270 = 2910, an excess of 450. One bar step is 7.5 twips,
    // so Max is 450 / 7.5 = 60, and LargeChange is a quarter of that, 15. The inner width is 195
    // less than in the fitted list.
    QTest::newRow("8") << 8 << QSizeF(2940, 2910) << 450 << true << 60 << 15 << 4;
    QTest::newRow("10") << 10 << QSizeF(2940, 3630) << 1170 << true << 156 << 39 << 8;
    QTest::newRow("20") << 20 << QSizeF(2940, 7230) << 4770 << true << 636 << 159 << 16;
}

void StartUpTest::list_scrolling_worked_values() {
    QFETCH(int, count);
    QFETCH(bool, scrolls);
    Medium medium(count);
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    const forms::Control& inner = f("ProgramsCont", 1);
    // QTEST compares with the named column of the current row, which is why these columns need no
    // QFETCH.
    QTEST(QSizeF(inner.Width(), inner.Height()), "inner");
    QTEST(static_cast<int>(run.m.ListExcessHeight), "excess");
    const forms::Control& bar = f("ProgramsScroll");
    QCOMPARE(bar.Visible(), scrolls);
    // The range of a hidden bar is not checked, so the zeros in the row for 7 programs only fill
    // the columns.
    if (scrolls) {
        QTEST(static_cast<int>(bar.Max()), "max");
        QTEST(static_cast<int>(bar.LargeChange()), "large");
        QTEST(static_cast<int>(bar.SmallChange()), "small");
    }
}

void StartUpTest::list_follows_the_scroll_bar() {
    Medium medium(8);
    TestRun run(medium.root, medium.root);
    run.Load();
    forms::Control& bar = run.m.MainForm("ProgramsScroll");
    const forms::Control& inner = run.m.MainForm("ProgramsCont", 1);
    // Setting the value must move the list by itself, as the test calls nothing else in between.
    // With 8 programs a step is 450 / 60 = 7.5 twips, upwards and therefore negative.
    bar.SetValue(1);
    QCOMPARE(inner.Top(), -7.5f);
    bar.SetValue(2);
    QCOMPARE(inner.Top(), -15.0f);
    // At the end of the bar the list has moved by exactly its excess height, 60 * 7.5 = 450, so
    // the last title ends at the lower edge of the area.
    bar.SetValue(bar.Max());
    QCOMPARE(inner.Top(), -450.0f);
    QCOMPARE(static_cast<int>(run.m.ProgramScrollValue), 60);
}

void StartUpTest::list_layout_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("lift");
    QTest::newRow("1 shadow") << 1 << false;
    QTest::newRow("1 lift") << 1 << true;
    QTest::newRow("7 shadow") << 7 << false;
    QTest::newRow("7 lift") << 7 << true;
    QTest::newRow("8 shadow") << 8 << false;
    QTest::newRow("8 lift") << 8 << true;
}

void StartUpTest::list_layout() {
    QFETCH(int, count);
    QFETCH(bool, lift);
    Medium medium(count, lift);
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    const bool fitted = count <= pellomire::MaxFittedPrograms;
    // The fitted list shares 2460 twips among count + 1 parts, the first of which stays free above
    // the titles. For 7 programs the pitch is 2460 / 8 = 307.5: the first title starts at 307.5,
    // and the last starts at 2152.5 and ends at 2460.
    const double pitch = 2460.0 / (count + 1);
    const float width = fitted ? 3135 : 2940;
    for (int i = 0; i < count; ++i) {
        const forms::Control& title = f("MainPrograms", i);
        const forms::Control& shadow = f("MainShadows", i);
        QCOMPARE(title.Caption(), "Program " + std::to_string(i));
        QCOMPARE(shadow.Caption(), title.Caption());
        QCOMPARE(title.Index(), i);
        QVERIFY(title.Visible());
        QCOMPARE(title.ForeColor(), forms::RGB(32, 84, 80));
        QCOMPARE(title.Width(), width);
        // At rest a shadow shows only with the lift effect, where it is black; without it the
        // shadow is hidden and has the light colour.
        QCOMPARE(shadow.Visible(), lift);
        QCOMPARE(shadow.ForeColor(), lift ? forms::RGB(0, 0, 0) : forms::RGB(128, 255, 255));
        if (fitted) {
            QCOMPARE(title.Top(), static_cast<float>(pitch * (i + 1)));
            QCOMPARE(title.Height(), static_cast<float>(pitch));
            // Only the fitted list without lift has the larger 12 point shadow, and it starts 30
            // twips higher than its title. With lift, or in a scrolling list, the shadow starts
            // level with the title at 9 points.
            QCOMPARE(shadow.Top(), title.Top() - (lift ? 0 : 30));
            QCOMPARE(shadow.FontSize(), lift ? 9.0f : 12.0f);
        } else {
            // The scrolling list has a fixed pitch whatever the count. For 8 programs the last
            // title starts at 120 + 360 * 7 = 2640 and ends at 2910, the inner height expected in
            // the scrolling table.
            QCOMPARE(title.Top(), 120.0f + 360.0f * i);
            QCOMPARE(title.Height(), 270.0f);
            QCOMPARE(shadow.Top(), title.Top());
            QCOMPARE(shadow.FontSize(), 9.0f);
        }
    }
    // The idle program label, hidden, is the hot program.
    QCOMPARE(run.m.HotProgram, &f("MainPrograms", count));
    QVERIFY(!f("MainPrograms", count).Visible());
    // The idle label has no shadow, so with programs in the list the title array is one longer
    // than the shadow array. Code that walks both by index must stop at the program count.
    QVERIFY(!f.Array("MainShadows").Exists(count));
    // Every title lies above every shadow.
    const auto children = f.ChildrenOf(f("ProgramsCont", 1));
    // The children are expected with the topmost first. Once the first shadow is found, everything
    // from there to the end must be a shadow too, so a single title further down fails the test.
    const auto firstShadow = std::find_if(children.begin(), children.end(),
                                          [](const forms::Control* c) { return c->Name() == "MainShadows"; });
    QVERIFY(std::all_of(firstShadow, children.end(), [](const forms::Control* c) { return c->Name() == "MainShadows"; }));
}

void StartUpTest::empty_list() {
    Medium medium(0);
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    QVERIFY(!f("MainPrograms", 0).Visible());
    QVERIFY(!f("MainShadows", 0).Visible());
    // Without programs, element 0 itself serves as the idle label. HotProgram therefore still
    // points to a control, and the array keeps its single element.
    QCOMPARE(run.m.HotProgram, &f("MainPrograms", 0));
    QCOMPARE(f.Array("MainPrograms").Count(), 1);
}

void StartUpTest::buttons_are_placed_over_their_pictures() {
    using pellomire::HelpCloseButton, pellomire::IdleButton, pellomire::InfoButton;
    Medium medium(1);
    TestRun run(medium.root, medium.root);
    run.Load();
    forms::Form& f = run.m.MainForm;
    // Left and Top count from the control's container, so equal rectangles mean equal places only
    // for controls in the same container.
    const auto rectOf = [&f](const char* array, int index) {
        const forms::Control& c = f(array, index);
        return QRectF(c.Left(), c.Top(), c.Width(), c.Height());
    };
    // The loop stops before IdleButton because the idle pair follows other rules, checked at the
    // end. For the other pairs only the UnderButton picture shows at rest, and the MainButtons
    // picture waits hidden in the same rectangle.
    for (int i = 0; i < IdleButton; ++i) {
        QCOMPARE(rectOf("UnderButton", i), rectOf("MainButtons", i));
        QVERIFY(f("UnderButton", i).Visible());
        QVERIFY(!f("MainButtons", i).Visible());
    }
    QCOMPARE(rectOf("UnderButton", InfoButton), QRectF(555, 905, 960, 480));
    // This button lies in the help panel, so the position checked next is relative to the panel
    // and moves along with it.
    QCOMPARE(f("UnderButton", HelpCloseButton).Container(), &f("HelpImage", 0));
    QCOMPARE(rectOf("UnderButton", HelpCloseButton).topLeft(), QPointF(4335, 2775));
    // The idle pair keeps its design rectangles and stays visible.
    QCOMPARE(rectOf("MainButtons", IdleButton), QRectF(5280, 240, 375, 255));
    QCOMPARE(rectOf("UnderButton", IdleButton), QRectF(5040, 240, 615, 255));
    QVERIFY(f("MainButtons", IdleButton).Visible() && f("UnderButton", IdleButton).Visible());
}

void StartUpTest::help_text_and_its_scroll_bar_data() {
    QTest::addColumn<float>("labelHeight");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("large");
    // The frame is 2055 twips high and one bar step is 105. The excess of 2940 - 2055 = 885 gives
    // 8.4 steps, so Max is 8, and LargeChange is a third of that, rounded to 3.
    QTest::newRow("2940 twips high") << 2940.0f << true << 8 << 3;
    QTest::newRow("1950 twips high fits") << 1950.0f << false << 0 << 0;
    // The limit is inclusive: a label exactly as high as the frame already gets the bar, although
    // Max is 0. LargeChange never goes below 1.
    QTest::newRow("as high as the frame") << 2055.0f << true << 0 << 1;
    // 2160 - 2055 = 105 is one whole step, so Max is 1. A third of it rounds to 0 and is raised to
    // 1.
    QTest::newRow("one unit higher") << 2160.0f << true << 1 << 1;
}

void StartUpTest::help_text_and_its_scroll_bar() {
    // The height the label takes from its text is replaced by a chosen one, so
    // that the worked values hold whatever the font; the scroll bar is then set
    // up from it as loading the help text does.
    QFETCH(float, labelHeight);
    QFETCH(bool, scrolls);
    Medium medium(1);
    TestRun run(medium.root, medium.root);
    run.Load();
    forms::Form& f = run.m.MainForm;
    forms::Control& bar = f("HelpScroll");
    // As the design shows it before the help text is loaded.
    bar.SetVisible(true);
    bar.SetEnabled(true);
    // The height must be set after Load, which sizes the label from its text, and before
    // SetUpHelpScroll, which reads it.
    f("HelpLabel").SetHeight(labelHeight);
    pellomire::SetUpHelpScroll(run.m);
    QCOMPARE(bar.Visible(), scrolls);
    QCOMPARE(bar.Enabled(), scrolls);
    if (scrolls) {
        QTEST(static_cast<int>(bar.Max()), "max");
        QTEST(static_cast<int>(bar.LargeChange()), "large");
    }
}

void StartUpTest::final_line_end_of_the_help_text_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("scrolls");
    // Ten lines are as high as the frame allows (1950 of 2055 twips).
    QTest::newRow("10 lines") << "" << false;
    QTest::newRow("10 lines and a final CR LF") << "\r\n" << false;
    QTest::newRow("10 lines and a final LF") << "\n" << false;
    // Ten lines in 1950 twips make 195 a line. One final line end adds no line, but a second
    // leaves a blank eleventh one, and 11 * 195 = 2145 no longer fits into 2055.
    QTest::newRow("10 lines and a blank line") << "\r\n\r\n" << true;
}

void StartUpTest::final_line_end_of_the_help_text() {
    QFETCH(QString, ending);
    QFETCH(bool, scrolls);
    Medium medium(1);
    std::string help = "Help line 1";
    // The line end goes before each further line, so the text has none at its end and the row's
    // ending alone decides how it closes.
    for (int line = 2; line <= 10; ++line) help += "\r\nHelp line " + std::to_string(line);
    help += ending.toStdString();
    // This replaces the help text that Medium wrote, and has to happen before Load reads it.
    medium.fixture.Write("DISC/Help.dat", help);
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    // The caption keeps the text as the file has it.
    QCOMPARE(f("HelpLabel").Caption(), help);
    // The same inclusive comparison as in the table of label heights: the bar appears as soon as
    // the label is as high as its frame.
    QCOMPARE(f("HelpLabel").Height() >= f("HelpImage", 5).Height(), scrolls);
    QCOMPARE(f("HelpScroll").Visible(), scrolls);
    QCOMPARE(f("HelpScroll").Enabled(), scrolls);
}

void StartUpTest::texts_come_from_the_program_directory() {
    // The configuration from the medium of the current directory, the texts from
    // the program's own directory.
    Medium medium(1);
    MediumFixture program;
    program.Write("program/Info.txt", "Program's own information.");
    program.Write("program/docs/more.txt", "In a folder.");
    program.Write("program/Help.dat", testsupport::LongHelpText());
    // Found only if a name could climb out of the program's folder.
    program.Write("Info.txt", "Above the program's folder.");
    // canonical resolves symbolic links on the way to the temporary folder and throws if the path
    // does not exist, so the files have to be written first.
    const std::string programDir = std::filesystem::canonical(program.PathOf("program")).string();
    {
        TestRun run(medium.root, programDir);
        run.Load();
        QVERIFY2(!run.Ended(), run.ReportedError().c_str());
        forms::Form& f = run.m.MainForm;
        QCOMPARE(f("InfoText").Text(), std::string("Program's own information."));
        // The command is still built from the medium's root, which shows that only the texts moved
        // to the other folder.
        QCOMPARE(run.m.ProgramCommands[0], medium.root + "/setup 0");
        forms::Control& bar = f("HelpScroll");
        QVERIFY(bar.Visible() && bar.Enabled());
        QVERIFY(bar.Max() > 0);
        // A third of Max, but at least 1, as in the help scroll table: a Max of 8 gives 2.67 and
        // so 3, while a Max of 1 gives 0.33 and so 1.
        QCOMPARE(static_cast<int>(bar.LargeChange()), std::max(1, static_cast<int>(std::nearbyint(bar.Max() / 3.0))));
        bar.SetValue(3);
        // Three steps of 105 twips each, upwards.
        QCOMPARE(f("HelpLabel").Top(), -315.0f);
    }
    struct Case { const char* name; const char* expected; };
    // Backslashes work as separators and the case of letters does not matter. A name that leads
    // out of the folder, an absolute path, a folder and a missing file each give an empty text.
    for (const Case& c : {Case{"docs\\more.txt", "In a folder."}, Case{"DOCS/MORE.TXT", "In a folder."},
                          Case{"../Info.txt", ""}, Case{"/etc/hostname", ""}, Case{"docs", ""},
                          Case{"missing.txt", ""}}) {
        // Each name gets a new run, so a text from the case before cannot be taken for this one's.
        // LoadInfoText is called directly, without Load.
        TestRun run(medium.root, programDir);
        pellomire::LoadInfoText(run.m, c.name);
        QCOMPARE(run.m.MainForm("InfoText").Text(), std::string(c.expected));
    }
}

void StartUpTest::texts_are_decoded() {
    Medium medium(1);
    // The bytes E9 and 80 are not valid UTF-8 here, so they are read as Windows-1252, where they
    // stand for é and €. The caption is expected in UTF-8, with its final line end kept.
    medium.fixture.Write("DISC/Info.txt", "Caf\xE9 \x80 1252\r\n");
    // An empty help file is a valid one: start-up goes on and the bar stays off. Only a missing
    // file ends it, as the failure test shows.
    medium.fixture.Write("DISC/Help.dat", "");
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    QCOMPARE(run.m.MainForm("InfoText").Text(), std::string("Caf\xC3\xA9 \xE2\x82\xAC 1252\r\n"));
    QCOMPARE(run.m.MainForm("HelpLabel").Caption(), std::string());
    QVERIFY(!run.m.MainForm("HelpScroll").Visible());
    QVERIFY(!run.m.MainForm("HelpScroll").Enabled());
    QCOMPARE(run.m.MainForm("HelpLabel").Top(), 0.0f);

    // These bytes are valid UTF-8 and must come through unchanged. The literal is split before the
    // e because e is a hexadecimal digit and would otherwise be taken into the escape \x9F.
    medium.fixture.Write("DISC/Help.dat", "Gr\xC3\xBC\xC3\x9F" "e");
    TestRun utf8(medium.root, medium.root);
    utf8.Load();
    QCOMPARE(utf8.m.MainForm("HelpLabel").Caption(), std::string("Gr\xC3\xBC\xC3\x9F" "e"));
}

void StartUpTest::focus_when_the_window_first_appears_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("7 programs") << 7;
    QTest::newRow("8 programs") << 8;
}

void StartUpTest::focus_when_the_window_first_appears() {
    QFETCH(int, count);
    Medium medium(count);
    TestRun run(medium.root, medium.root);
    QVERIFY2(run.LoadAndShow(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    // Focus arrives through the event loop once the window is active, so QTRY_COMPARE keeps
    // processing events until it does. A fitted list has no bar to take the focus, and no control
    // is active.
    if (count > pellomire::MaxFittedPrograms) QTRY_COMPARE(f.ActiveControl(), &f("ProgramsScroll"));
    else QCOMPARE(f.ActiveControl(), nullptr);
}

void StartUpTest::start_up_failures_end_before_the_window_is_shown() {
    Medium medium(1);
    // The medium's root is the DISC folder of the fixture, which is why the message below names
    // the same file as Help.dat directly under the root.
    std::filesystem::remove(medium.fixture.PathOf("DISC/Help.dat"));
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY(run.Ended());
    // The whole list is compared, so the program must ask to end exactly once, with status 1.
    QCOMPARE(run.exit.statuses, std::vector<int>{1});
    QCOMPARE(run.ReportedError(), "pellomire: " + medium.root + "/Help.dat: cannot open the file (No such file or directory)");
    QCOMPARE(run.boxes.errors.size(), std::size_t{1});
    // Later steps did not run: the list was never built. The information text
    // comes before the help text, so it was loaded.
    QCOMPARE(run.m.MainForm.Array("MainPrograms").Count(), 1);
    QCOMPARE(run.m.MainForm("InfoText").Text(), std::string("Information."));
    QVERIFY(!run.m.MainForm.Widget()->isVisible());
}

// Q_OBJECT in a source file needs its moc output included in that same file, after the class. The
// slots defined further down are already declared there, so they may follow.
QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"

// The colours of the medium's skin (skin/colours.txt) over the design's: the
// titles at rest and under the pointer, the shadow in either effect, and the
// information text. A line that gives no colour is ignored, and the rest of
// the file is read.
void StartUpTest::skin_colours_are_read_and_applied_data() {
    QTest::addColumn<QString>("file");     // below the medium's root
    QTest::addColumn<QByteArray>("text");  // empty: no file
    QTest::addColumn<bool>("lift");
    // #rrggbb each; "" for the design's own
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hot");
    QTest::addColumn<QString>("shadow");
    QTest::addColumn<QString>("info");
    const QByteArray all = "title = #5aa6a6\r\nhot-title = #E0FFFF\r\nshadow = #003040\r\ninfo-text = #45a0a0\r\n";
    QTest::newRow("no file") << "skin/colours.txt" << QByteArray() << false << "" << "" << "" << "";
    QTest::newRow("all four") << "skin/colours.txt" << all << false << "#5aa6a6" << "#e0ffff" << "#003040"
                              << "#45a0a0";
    QTest::newRow("all four, lift effect") << "skin/colours.txt" << all << true << "#5aa6a6" << "#e0ffff"
                                           << "#003040" << "#45a0a0";
    QTest::newRow("the file named in other letters") << "Skin/COLOURS.txt" << all << false << "#5aa6a6"
                                                     << "#e0ffff" << "#003040" << "#45a0a0";
    // The two names come in the other order, without spaces around the sign, and the last line has
    // no line end; all of that is accepted. The empty shadow column means black here, since the
    // row uses the lift effect.
    QTest::newRow("some colours, the others the design's")
        << "skin/colours.txt" << QByteArray("# only the titles\nhot-title=#ffffff\n\ntitle=#808080") << true
        << "#808080" << "#ffffff" << "" << "";
    // The first title stands and the repeated one is dropped. Neither hot-title line nor the
    // info-text line is valid, so those two keep the design's colours, and the shadow comes from
    // the last line alone.
    QTest::newRow("malformed lines ignored")
        << "skin/colours.txt"
        << QByteArray("title = #5aa6a6\n"
                      "title = #000000\n"          // a second time
                      "hot-title = e0ffff\n"       // no #
                      "hot-title = #e0fff\n"       // five digits
                      "info-text = #12345g\n"      // no hexadecimal digit
                      "glow = #ffffff\n"           // no such colour
                      "shadow #003040\n"           // no =
                      "Shadow = #003040\n"         // names are lower case
                      "  shadow\t=\t#003040  \n")  // spaces and tabs around
        << false << "#5aa6a6" << "" << "#003040" << "";
    // The length is given because the text contains zero bytes, at the first of which the
    // constructor would otherwise stop: 2 bytes of mark and 13 characters of 2 bytes make 28. The
    // literals are split so that a digit after \0 is not read as part of the octal escape.
    QTest::newRow("UTF-16 with its byte-order mark")
        << "skin/colours.txt" << QByteArray("\xFF\xFEt\0i\0t\0l\0e\0=\0#\0" "0\0" "1\0" "0\0" "2\0" "0\0" "3\0", 28)
        << false << "#010203" << "" << "" << "";
}

void StartUpTest::skin_colours_are_read_and_applied() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(bool, lift);
    Medium medium(2, lift);
    if (!text.isEmpty()) {
        const std::filesystem::path path = medium.root + "/" + file.toStdString();
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends and zero bytes as the row has them. The unnamed stream
        // closes at the end of the statement, so the file is complete before Load.
        std::ofstream(path, std::ios::binary) << text.toStdString();
    }
    TestRun run(medium.root, medium.root);
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    forms::Form& f = run.m.MainForm;
    // The colour of the column, or the design's.
    const auto expected = [](const char* column, forms::Colour design) {
        // qData looks up a column of the current row by name and returns an untyped pointer, so
        // the type id and the cast must both match the QString of addColumn.
        const QString given = *static_cast<const QString*>(QTest::qData(column, qMetaTypeId<QString>()));
        if (given.isEmpty()) return design;
        const QColor colour(given);
        return forms::RGB(colour.red(), colour.green(), colour.blue());
    };
    const forms::Colour title = expected("title", forms::RGB(32, 84, 80));
    const forms::Colour hot = expected("hot", forms::RGB(42, 67, 100));
    const forms::Colour shadow = expected("shadow", lift ? forms::RGB(0, 0, 0) : forms::RGB(128, 255, 255));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(f("MainPrograms", i).ForeColor(), title);
        QCOMPARE(f("MainShadows", i).ForeColor(), shadow);
    }
    QCOMPARE(f("InfoText").ForeColor(), expected("info", forms::RGB(0, 128, 128)));
    // Under the pointer a title takes the hot colour, and its own again when it leaves.
    pellomire::MainPrograms_MouseMove(run.m, 1, 0, 0, 0, 0);
    QCOMPARE(f("MainPrograms", 1).ForeColor(), hot);
    QCOMPARE(f("MainPrograms", 0).ForeColor(), title);
    // A move over the bare form is how the program notices that the pointer has left the title.
    pellomire::Form_MouseMove(run.m, 0, 0, 0, 0);
    QCOMPARE(f("MainPrograms", 1).ForeColor(), title);
}
