// What mouse and keys do: hover highlighting, the buttons and the information
// panel, launching, waiting, the help panel's slide and focus, and the keys.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iterator>

#include <QTimer>
#include <QtTest>

#include "interaction/help_panel.h"
#include "interaction/hover.h"
#include "interaction/keyboard.h"
#include "interaction/launching.h"
#include "interaction/main_buttons.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"
#include "window/window_design.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

// A menu started on a medium of `count` programs.
struct Started : testsupport::StartedMenu {
    // A plain count gives shadow-style hover and a long help text, so a test names the other two
    // only when it depends on them.
    explicit Started(long count, bool lift = false, bool longHelp = true)
        : StartedMenu(testsupport::MenuMedium{count, lift, longHelp}) {}
};

// Compares with exact float equality and no tolerance, so a title that comes back a fraction off
// its old place counts as moved.
struct Rect {
    float left, top, width, height;
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};
// Copies the four values, so a rectangle taken before a move keeps the old place when the control
// itself changes.
Rect RectOf(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// The buttons by index, as the hover states below name them.
const char* const ButtonNames[] = {"Quit", "About", "Run", "Info", "Help", "Minimise", "Close", "HelpClose", "Idle"};
// Ties the table to the button constants: HoverState uses a button's index directly as a
// subscript, so an index without a name would read past the end.
static_assert(std::size(ButtonNames) == pellomire::IdleButton + 1);

// The index of the button of that name, -1 for none.
int ButtonNamed(const std::string& name) {
    // Comparing a table entry with a std::string compares the text, not the pointers, so a name
    // cut out of a longer string is still found.
    const auto named = std::find(std::begin(ButtonNames), std::end(ButtonNames), name);
    // The distance from the start is the index, so "Info" gives 3. MoveOver checks for -1 and lets
    // an unknown name run on to its failure branch.
    return named == std::end(ButtonNames) ? -1 : static_cast<int>(named - std::begin(ButtonNames));
}

// The hot state in words: which button pictures and titles are hot, the flags.
std::string HoverState(pellomire::MainModule& m) {
    std::string buttons, titles;
    // Stops before the idle button, which only stands for "no button is hot" and is reported
    // through HotButton at the end.
    for (int i = 0; i < pellomire::IdleButton; ++i) {
        const bool hot = m.MainForm("MainButtons", i).Visible();
        // Exactly one of a button's two controls may be visible. When both or neither are, the
        // state is returned at once in words that no expected row contains, so the comparison
        // fails and names the button.
        if (hot == m.MainForm("UnderButton", i).Visible()) return std::string("button ") + ButtonNames[i] + " half hot";
        // Names are joined without a separator, so two hot buttons would read "InfoHelp" and match
        // no row.
        if (hot) buttons += ButtonNames[i];
    }
    // Covers the real titles only. MainPrograms has one more element at index ProgramCount, which
    // HotProgram points to while no title is hot: with 5 programs, rest reads "hotProgram 5".
    for (long i = 0; i < m.ProgramCount; ++i)
        if (m.MainForm("MainPrograms", i).ForeColor() == m.ProgramHoverColor) titles += std::to_string(i);
    // Shadows are listed apart from titles because they follow different rules: one at most in the
    // shadow style, every one in the lift style.
    std::string shadows;
    for (long i = 0; i < m.ProgramCount; ++i)
        if (m.MainForm("MainShadows", i).Visible()) shadows += std::to_string(i);
    return "buttons[" + buttons + "] titles[" + titles + "] shadows[" + shadows + "] hotButton " + ButtonNames[m.HotButton->Index()] +
           " hotProgram " + std::to_string(m.HotProgram->Index()) + " lifted " + std::to_string(m.LabelLifted) +
           " shadow " + std::to_string(m.ShadowShown);
}

} // namespace

// Moves as the handlers receive them: "title N", "button NAME" (its hit area),
// "surface", "info", "help" (a help panel picture), "label" (the help text),
// "hotpicture" and "idle" (moves without a handler: nothing is called).
void MoveOver(pellomire::MainModule& m, const std::string& target) {
    // Cuts at the first blank: "title 2" becomes "title" and "2". Without a blank, find gives npos
    // and substr takes the whole word.
    const auto space = target.find(' ');
    const std::string what = target.substr(0, space);
    // Stays empty for targets of one word. A "title" must carry its number, since std::stoi throws
    // on empty text.
    const std::string which = space == std::string::npos ? "" : target.substr(space + 1);
    if (what == "title") pellomire::MainPrograms_MouseMove(m, std::stoi(which), 0, 0, 10, 10);
    else if (what == "button" && ButtonNamed(which) >= 0)
        pellomire::UnderButton_MouseMove(m, ButtonNamed(which), 0, 0, 10, 10);
    else if (what == "surface") pellomire::Form_MouseMove(m, 0, 0, 10, 10);
    else if (what == "info") pellomire::InfoText_MouseMove(m, 0, 0, 10, 10);
    else if (what == "help") pellomire::HelpImage_MouseMove(m, 5, 0, 0, 10, 10);
    else if (what == "helpm") pellomire::HelpImageM_MouseMove(m, 0, 0, 10, 10);
    else if (what == "label") pellomire::HelpLabel_MouseMove(m, 0, 0, 10, 10);
    else if (what == "idle") pellomire::UnderButton_MouseMove(m, pellomire::IdleButton, 0, 0, 10, 10);
    else QFAIL(("unknown move " + target).c_str());
}

// Qt Test runs the private slots as tests in the order declared. A slot whose name ends in _data
// is not a test itself but fills the table for the slot of the same name, which then runs once per
// row.
class InteractionTest : public QObject {
    Q_OBJECT

private slots:
    void hover_transitions_data();
    void hover_transitions();
    void lift_is_undone_exactly();
    void clear_hover_keywords();
    void info_and_run();
    void about_while_held_data();
    void about_while_held();
    void minimise_leaves_no_hot_button();
    void quit_hides_at_once_and_ends_after_the_pause();
    void click_starts_the_command();
    void a_command_that_cannot_start_is_reported();
    void a_start_that_fails_later_is_reported();
    void pause_dispatches_and_sleeps();
    void help_slides_in_six_steps_each_way();
    void help_focus_protocol_data();
    void help_focus_protocol();
    void a_second_slide_during_a_slide_is_ignored();
    void keys_data();
    void keys();
};

// Each row gives the hover style, a list of moves and the whole state expected after them. There
// are 16 rows per style, 32 in all, and any change to the wording in HoverState must be made here
// too.
void InteractionTest::hover_transitions_data() {
    QTest::addColumn<bool>("lift");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("state");
    for (const bool lift : {false, true}) {
        // In the lift style all shadows are visible even at rest; in the shadow style none is. The
        // five digits match the five programs that hover_transitions starts with.
        const QString all = lift ? "01234" : "";
        // The style goes in front of the row name so that the same case has a different name in
        // each style.
        auto row = [&](const char* name, QStringList moves, QString state) {
            QTest::newRow((std::string(lift ? "lift: " : "shadow: ") + name).c_str()) << lift << moves << state;
        };
        // While a title is hot exactly one of the two flags is set, according to the style; at
        // rest or over a button both are 0.
        const QString lifted = lift ? " lifted 1 shadow 0" : " lifted 0 shadow 1";
        row("rest", {}, "buttons[] titles[] shadows[" + all + "] hotButton Idle hotProgram 5 lifted 0 shadow 0");
        row("rest to title", {"title 2"},
            "buttons[] titles[2] shadows[" + (lift ? all : "2") + "] hotButton Idle hotProgram 2" + lifted);
        // Only title 4 may be left hot, so the move must also put title 2 back.
        row("title to title", {"title 2", "title 4"},
            "buttons[] titles[4] shadows[" + (lift ? all : "4") + "] hotButton Idle hotProgram 4" + lifted);
        row("the same title again", {"title 2", "title 2", "title 2"},
            "buttons[] titles[2] shadows[" + (lift ? all : "2") + "] hotButton Idle hotProgram 2" + lifted);
        row("button to title", {"button Info", "title 1"},
            "buttons[] titles[1] shadows[" + (lift ? all : "1") + "] hotButton Idle hotProgram 1" + lifted);
        row("rest to button", {"button Info"}, "buttons[Info] titles[] shadows[" + all + "] hotButton Info hotProgram 5 lifted 0 shadow 0");
        // No surface lies between the two moves, so entering the second button has to cool the
        // first one by itself.
        row("button to button", {"button Info", "button HelpClose"},
            "buttons[HelpClose] titles[] shadows[" + all + "] hotButton HelpClose hotProgram 5 lifted 0 shadow 0");
        row("title to button", {"title 0", "button Help"},
            "buttons[Help] titles[] shadows[" + all + "] hotButton Help hotProgram 5 lifted 0 shadow 0");
        // Five different handlers must all lead back to the same rest state.
        for (const char* surface : {"surface", "info", "help", "helpm", "label"})
            row((std::string("title, then ") + surface).c_str(), {"title 3", surface},
                "buttons[] titles[] shadows[" + all + "] hotButton Idle hotProgram 5 lifted 0 shadow 0");
        row("button, then surface", {"button Quit", "surface"},
            "buttons[] titles[] shadows[" + all + "] hotButton Idle hotProgram 5 lifted 0 shadow 0");
        // The idle index reaches the handler while a title is hot, and title 1 must stay hot: the
        // idle button neither becomes hot nor clears anything.
        row("the idle button changes nothing", {"title 1", "idle"},
            "buttons[] titles[1] shadows[" + (lift ? all : "1") + "] hotButton Idle hotProgram 1" + lifted);
        row("the hot button's own hit area changes nothing", {"button Run", "button Run"},
            "buttons[Run] titles[] shadows[" + all + "] hotButton Run hotProgram 5 lifted 0 shadow 0");
    }
}

void InteractionTest::hover_transitions() {
    QFETCH(bool, lift);
    QFETCH(QStringList, moves);
    // Every row gets a freshly started menu, so no hover state carries over from the row before.
    Started s(5, lift);
    // QFAIL inside MoveOver returns from MoveOver only; the remaining moves still run, but the
    // test is already marked as failed.
    for (const QString& move : moves) MoveOver(s.m(), move.toStdString());
    QTEST(QString::fromStdString(HoverState(s.m())), "state");
}

void InteractionTest::lift_is_undone_exactly() {
    Started s(5, true);
    std::vector<Rect> before;
    // Taken before any move, as the reference for all five titles.
    for (int i = 0; i < 5; ++i) before.push_back(RectOf(s.f()("MainPrograms", i)));
    MoveOver(s.m(), "title 2");
    const Rect b = before[2];
    // A lifted title grows by 40 to the left and upwards while its right and bottom edges stay
    // put: left 1000 and width 2000 become 960 and 2040, and the right edge is 3000 both times.
    QVERIFY(RectOf(s.f()("MainPrograms", 2)) == (Rect{b.left - 40, b.top - 40, b.width + 40, b.height + 40}));
    // A repeated move over the hot title must not lift it again. A second lift would leave it 40
    // off after a single undo, which the check after the next move would show.
    MoveOver(s.m(), "title 2");
    MoveOver(s.m(), "title 4");
    QVERIFY(RectOf(s.f()("MainPrograms", 2)) == b);
    // Leaves title 4 by way of a button rather than another title, so this path has to undo the
    // lift as well.
    MoveOver(s.m(), "button About");
    MoveOver(s.m(), "surface");
    for (int i = 0; i < 5; ++i) QVERIFY(RectOf(s.f()("MainPrograms", i)) == before[i]);
    // Title 4 was the last hot one; its colour must be back as well as its place.
    QCOMPARE(s.f()("MainPrograms", 4).ForeColor(), s.m().ProgramTextColor);
}

void InteractionTest::clear_hover_keywords() {
    Started s(3);
    MoveOver(s.m(), "title 1");
    // The keyword must match exactly: a trailing blank, a missing "s" or an empty text clears
    // nothing, and the shadow of title 1 stays visible.
    for (const char* other : {"both", "Programs ", "Button", ""}) pellomire::ClearHover(s.m(), other);
    QVERIFY(s.f()("MainShadows", 1).Visible());
    // Clearing the buttons must leave the hot title alone, so HotProgram still points to title 1.
    pellomire::ClearHover(s.m(), "Buttons");
    QCOMPARE(s.m().HotProgram, &s.f()("MainPrograms", 1));
    pellomire::ClearHover(s.m(), "Programs");
    // With 3 programs the titles are 0 to 2, and index 3 is the element that stands for no hot
    // title.
    QCOMPARE(s.m().HotProgram, &s.f()("MainPrograms", 3));
    QVERIFY(!s.f()("MainShadows", 1).Visible());
}

// Follows the switch between list and information text. The sign of InfoDirection tells which is
// shown: positive for the list, negative for the text.
void InteractionTest::info_and_run() {
    // Eight programs are more than fit, so the list's scroll bar is there to take the focus.
    Started s(8);
    forms::Form& f = s.f();
    // The focus arrives through events after the start, so this keeps the event loop running until
    // it is there or the time runs out.
    QTRY_COMPARE(f.ActiveControl(), &f("ProgramsScroll"));
    pellomire::MainButtons_Click(s.m(), pellomire::RunButton);  // Run while the list is shown: nothing
    QVERIFY(!f("InfoText").Visible());
    QVERIFY(s.m().InfoDirection > 0);
    pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
    // The text box is enabled and disabled together with its visibility; both are checked in each
    // direction.
    QVERIFY(f("InfoText").Visible() && f("InfoText").Enabled());
    QVERIFY(!f("ProgramsCont", 0).Visible());
    QCOMPARE(f.ActiveControl(), &f("InfoText"));
    QVERIFY(s.m().InfoDirection < 0);
    pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);  // Info twice: nothing more
    QVERIFY(f("InfoText").Visible());
    QVERIFY(s.m().InfoDirection < 0);
    pellomire::MainButtons_Click(s.m(), pellomire::RunButton);
    QVERIFY(!f("InfoText").Visible() && !f("InfoText").Enabled());
    QVERIFY(f("ProgramsCont", 0).Visible());
    QCOMPARE(f.ActiveControl(), &f("ProgramsScroll"));
    QVERIFY(s.m().InfoDirection > 0);
    // With a direction of exactly 0 only the list area is hidden.
    s.m().InfoDirection = 0;
    pellomire::ToggleInfo(s.m());
    QVERIFY(!f("ProgramsCont", 0).Visible() && !f("InfoText").Visible());
    // Zero stays zero after the toggle, so the direction does not drift into one of the two
    // states.
    QCOMPARE(s.m().InfoDirection, 0.0f);
}

void InteractionTest::about_while_held_data() {
    QTest::addColumn<bool>("infoShown");
    QTest::newRow("over the list") << false;
    QTest::newRow("over the information text") << true;
}

void InteractionTest::about_while_held() {
    QFETCH(bool, infoShown);
    Started s(3);
    forms::Form& f = s.f();
    if (infoShown) pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
    // The control that a press on About must hide and the release must bring back; it differs
    // between the two rows.
    forms::Control& shown = infoShown ? f("InfoText") : f("ProgramsCont", 0);
    pellomire::MainButtons_MouseDown(s.m(), pellomire::AboutButton, forms::LeftButton, 0, 0, 0);
    QVERIFY(f("AboutImage").Visible());
    QVERIFY(!shown.Visible());
    QCOMPARE(f("AboutImage").Height(), 3225.0f);
    // The about picture covers the list area.
    const forms::Control& about = f("AboutImage");
    const forms::Control& list = f("ProgramsCont", 0);
    // QRectF::contains accepts touching edges, so a picture of exactly the list's size would pass
    // too.
    QVERIFY(QRectF(about.Left(), about.Top(), about.Width(), about.Height())
                .contains(QRectF(list.Left(), list.Top(), list.Width(), list.Height())));
    pellomire::MainButtons_Click(s.m(), pellomire::AboutButton);  // a click on About does nothing of its own
    pellomire::MainButtons_MouseUp(s.m(), pellomire::AboutButton, forms::LeftButton, 0, 0, 0);
    QVERIFY(!f("AboutImage").Visible());
    QVERIFY(shown.Visible());
    // The flag must be down again after the release in both rows, and the information text must be
    // visible only if it was before the press.
    QVERIFY(!s.m().InfoHiddenByAbout);
    QCOMPARE(f("InfoText").Visible(), infoShown);
    // Other indices do nothing on press and release.
    pellomire::MainButtons_MouseDown(s.m(), pellomire::RunButton, forms::LeftButton, 0, 0, 0);
    pellomire::MainButtons_Click(s.m(), pellomire::IdleButton);
    // One past the last button index; the click must be ignored just as for the idle button.
    pellomire::MainButtons_Click(s.m(), pellomire::IdleButton + 1);
    QVERIFY(!f("AboutImage").Visible() && shown.Visible());
}

// No mouse move follows the click, so the rest state must come from minimising itself. Otherwise
// Minimise would still be hot when the window returns.
void InteractionTest::minimise_leaves_no_hot_button() {
    Started s(3);
    MoveOver(s.m(), "button Minimise");
    pellomire::MainButtons_Click(s.m(), pellomire::MinimiseButton);
    QCOMPARE(s.f().WindowState(), forms::WindowStateMinimised);
    QCOMPARE(QString::fromStdString(HoverState(s.m())),
             QString("buttons[] titles[] shadows[] hotButton Idle hotProgram 3 lifted 0 shadow 0"));
}

// Quit and Close must behave alike, so each runs the same checks on its own menu.
void InteractionTest::quit_hides_at_once_and_ends_after_the_pause() {
    for (const int button : {pellomire::QuitButton, pellomire::CloseButton}) {
        Started s(3);
        bool hiddenDuringPause = false;
        bool eventsDuringPause = false;
        // Fires 300 ms into the wait, and only if the pause keeps dispatching events. It notes
        // whether the window is already hidden at that moment.
        QTimer::singleShot(300, [&] {
            hiddenDuringPause = !s.f().Widget()->isVisible();
            eventsDuringPause = true;
        });
        // Goes through the runtime's Dispatch, like the other calls here that end the program or
        // fail. It returns only after the pause, so the locals the timer refers to are still alive
        // when it fires.
        s.run->runtime.Dispatch([&] { pellomire::MainButtons_Click(s.m(), button); });
        QVERIFY(hiddenDuringPause && eventsDuringPause);
        QVERIFY(s.run->Ended());
        // Exactly one status, 0: the program ends once and without an error.
        QCOMPARE(s.run->exit.statuses, std::vector<int>{0});
        QVERIFY(s.run->errors.lines.empty());
    }
}

// Starting a program changes nothing in the menu: the title stays hot, the window stays visible
// and the run goes on.
void InteractionTest::click_starts_the_command() {
    Started s(3);
    MoveOver(s.m(), "title 1");
    const std::string before = HoverState(s.m());
    pellomire::MainPrograms_Click(s.m(), 1);
    pellomire::MainPrograms_Click(s.m(), 1);
    pellomire::MainPrograms_Click(s.m(), 2);
    // The root with its blank stays whole; the value is passed as it stands.
    const std::string one = s.root + "/|setup 1 style 1";
    // Two clicks on title 1 start it twice, in click order; repeated clicks are not merged.
    QCOMPARE(s.run->processes.started, (std::vector<std::string>{one, one, s.root + "/|setup 2 style 1"}));
    QCOMPARE(HoverState(s.m()), before);
    QVERIFY(s.f().Widget()->isVisible());
    QVERIFY(!s.run->Ended());
}

void InteractionTest::a_command_that_cannot_start_is_reported() {
    Started s(2);
    // Makes the start fail at once with this reason, which must then appear after the quoted
    // command in the message box.
    s.run->processes.failWith = "no such file";
    s.run->runtime.Dispatch([&] { pellomire::MainPrograms_Click(s.m(), 0); });
    QCOMPARE(s.run->boxes.errors, std::vector<std::string>{"cannot start \"" + s.root + "/setup 0\": no such file"});
    QVERIFY(!s.run->Ended());
    QVERIFY(s.f().Widget()->isVisible());
}

// A document that no application opens fails once its opener has ended: the
// start service tells the run, which shows the message box as for a start
// that failed at once, and the menu stays; once the program has ended,
// nothing more is shown.
void InteractionTest::a_start_that_fails_later_is_reported() {
    Started s(2);
    pellomire::MainPrograms_Click(s.m(), 1);
    // The start itself succeeded, so no box may be up before the failure is reported.
    QVERIFY(s.run->boxes.errors.empty());
    const os::RuntimeError late("cannot start \"readme.txt\": readme.txt: no application could open it",
                                os::ErrorKind::NoOpener);
    s.run->processes.FailLater(late);
    QCOMPARE(s.run->boxes.errors, std::vector<std::string>{late.what()});
    // The failure belongs in the message box only, not among the error lines as well.
    QVERIFY(s.run->errors.lines.empty());
    QVERIFY(!s.run->Ended());
    QVERIFY(s.f().Widget()->isVisible());

    // Ends the program and then reports the same failure again. The box count must stay at 1, the
    // one from before the end.
    s.run->runtime.Dispatch([&] { s.run->runtime.EndProgram(0); });
    s.run->processes.FailLater(late);
    QCOMPARE(s.run->boxes.errors.size(), std::size_t{1});
}

void InteractionTest::pause_dispatches_and_sleeps() {
    Started s(1);
    int fired = 0;
    // This timer is due at once, so it would fire if a pause of 0 dispatched events. The count is
    // still 0 afterwards, so such a pause returns without doing so.
    QTimer::singleShot(0, [&] { ++fired; });
    pellomire::Pause(s.m(), 0);
    QCOMPARE(fired, 0);
    QTimer::singleShot(100, [&] { ++fired; });
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();
    // During this wait both timers fire, the one left over from before and the one due after 100
    // ms, which brings the count to 2.
    pellomire::Pause(s.m(), 0.6);
    // std::clock counts the processor time of the process, not elapsed time, so a sleeping wait
    // adds next to nothing.
    const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    QCOMPARE(fired, 2);
    QVERIFY(wall.elapsed() >= 600);
    // A busy wait would take the whole wait in processor time.
    QVERIFY2(cpu < 0.3, qPrintable(QString("processor time %1 s for a 0.6 s pause").arg(cpu)));
}

namespace {
// The help panel's Top as the events dispatched during each pause of a slide see it.
struct TopRecorder {
    // A timer with interval 0 fires whenever the event loop runs, so it reads the panel's place in
    // each pause of a slide. It sees nothing of moves made while no events are dispatched.
    explicit TopRecorder(const forms::Control& c) : control(c) {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const int top = static_cast<int>(control.Top());
            // Keeps a value only when it differs from the last one, since the timer may fire many
            // times in one pause: -3250, -3250, -2600 is kept as -3250, -2600.
            if (tops.empty() || tops.back() != top) tops.push_back(top);
        });
        timer.start();
    }
    // Only a reference, so the control must outlive the recorder; the test declares the menu first
    // for that reason.
    const forms::Control& control;
    QTimer timer;
    std::vector<int> tops;
};
} // namespace

void InteractionTest::help_slides_in_six_steps_each_way() {
    Started s(3);
    forms::Control& panel = s.f()("HelpImage", 0);
    TopRecorder recorder(panel);
    pellomire::SlideHelpPanel(s.m());
    // The panel starts at -3900 and moves by 650 a step: -3900 + 650 = -3250, and after six steps
    // it stands at 0.
    QCOMPARE(recorder.tops, (std::vector<int>{-3250, -2600, -1950, -1300, -650, 0}));
    QCOMPARE(panel.Top(), 0.0f);
    QVERIFY(panel.Visible());
    // The sign turns at the end of a slide, so the same call slides the panel back next time. A
    // negative step therefore also means that the help is open.
    QCOMPARE(static_cast<int>(s.m().SlideStep), -650);
    // No events run between this and the next slide's first step, so the resting place 0 is not
    // recorded again.
    recorder.tops.clear();
    pellomire::SlideHelpPanel(s.m());
    // The last step happens while the panel is still shown, then it is hidden.
    QCOMPARE(recorder.tops, (std::vector<int>{-650, -1300, -1950, -2600, -3250, -3900}));
    QCOMPARE(panel.Top(), -3900.0f);
    QVERIFY(!panel.Visible());
    QCOMPARE(static_cast<int>(s.m().SlideStep), 650);
}

// "inside" names the control with the focus while the help is open, "after" the one once it is
// closed; an empty name means that none has it.
void InteractionTest::help_focus_protocol_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("infoShown");
    QTest::addColumn<bool>("longHelp");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("after");
    QTest::newRow("from the information text") << 3 << true << true << "HelpScroll" << "InfoText";
    QTest::newRow("from the list's scroll bar") << 8 << false << true << "HelpScroll" << "ProgramsScroll";
    // With a short help text the focus stays on the list's scroll bar throughout.
    QTest::newRow("short help leaves the focus") << 8 << false << false << "ProgramsScroll" << "ProgramsScroll";
    QTest::newRow("7 programs, nothing focused") << 7 << false << true << "HelpScroll" << "";
}

void InteractionTest::help_focus_protocol() {
    QFETCH(int, count);
    QFETCH(bool, infoShown);
    QFETCH(bool, longHelp);
    Started s(count, false, longHelp);
    forms::Form& f = s.f();
    if (infoShown) pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
    // Waits for the scroll bar to get the focus before it is noted below; read too early, there
    // might be no active control yet.
    if (count > pellomire::MaxFittedPrograms) QTRY_COMPARE(f.ActiveControl(), &f("ProgramsScroll"));
    forms::Control* before = f.ActiveControl();
    pellomire::SlideHelpPanel(s.m());
    const forms::Control* inside = f.ActiveControl();
    QTEST(QString::fromStdString(inside ? inside->Name() : ""), "inside");
    // While a long help has the focus, the control that lost it is taken out of the Tab order. The
    // checks at the end want both possible controls back in it.
    if (before && longHelp) QVERIFY(!before->TabStop());
    pellomire::SlideHelpPanel(s.m());
    const forms::Control* after = f.ActiveControl();
    QTEST(QString::fromStdString(after ? after->Name() : ""), "after");
    QVERIFY(f("InfoText").TabStop());
    QVERIFY(f("ProgramsScroll").TabStop());
}

void InteractionTest::a_second_slide_during_a_slide_is_ignored() {
    Started s(3);
    int requests = 0;
    // Due while the slide is under way, so the click on Help arrives from inside one of its
    // pauses.
    QTimer::singleShot(15, [&] {
        ++requests;
        pellomire::MainButtons_Click(s.m(), pellomire::HelpButton);
    });
    pellomire::SlideHelpPanel(s.m());
    // Shows that the click really came during the slide; without it the checks below would pass
    // for a slide that was never disturbed.
    QCOMPARE(requests, 1);
    QCOMPARE(s.f()("HelpImage", 0).Top(), 0.0f);
    // The step has turned once only. A second slide would have taken the panel back up, hidden it
    // and left the step at 650.
    QCOMPARE(static_cast<int>(s.m().SlideStep), -650);
    QVERIFY(s.f()("HelpImage", 0).Visible());
}

// Runs 13 keys through each of three handlers, 39 rows. Letters count in both cases, and the last
// four keys must do nothing.
void InteractionTest::keys_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("infoShown");
    QTest::addColumn<QString>("action");
    struct Key { int code; const char* action; };
    const Key keys[] = {{forms::KeyEscape, "quit"}, {'H', "help"}, {'h', "help"}, {'M', "minimise"},
                        {'m', "minimise"}, {'I', "info"}, {'i', "info"}, {'R', "run"}, {'r', "run"},
                        {'\r', "nothing"}, {' ', "nothing"}, {'X', "nothing"}, {'E', "nothing"}};
    for (const char* handler : {"form", "scroll bar", "text"}) {
        for (const Key& k : keys) {
            const bool text = std::string(handler) == "text";
            // Run has something to do only while the information text is shown;
            // Info only while it is hidden, and the text box has no Info key.
            const bool infoShown = text || std::string(k.action) == "run";
            std::string action = k.action;
            if (text && action == "info") action = "nothing";
            // The key's number makes the row name unique and readable even for Return: 'H' in the
            // form handler is "form 72".
            QTest::newRow((std::string(handler) + " " + std::to_string(k.code)).c_str())
                << handler << k.code << infoShown << QString::fromStdString(action);
        }
    }
}

void InteractionTest::keys() {
    QFETCH(QString, handler);
    QFETCH(int, key);
    QFETCH(bool, infoShown);
    Started s(8);
    forms::Form& f = s.f();
    if (infoShown) pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
    std::int16_t code = static_cast<std::int16_t>(key);
    // Escape ends the program, so the handler runs inside Dispatch as in the quit test.
    s.run->runtime.Dispatch([&] {
        if (handler == "form") pellomire::Form_KeyPress(s.m(), code);
        else if (handler == "scroll bar") pellomire::ProgramsScroll_KeyPress(s.m(), code);
        else pellomire::InfoText_KeyPress(s.m(), code);
    });
    // The handler must leave the key code as it was.
    QCOMPARE(static_cast<int>(code), key);
    QString action = "nothing";
    // Works out the action from what changed. The end of the program is asked first, and the two
    // information cases compare with the state set up before the key.
    if (s.run->Ended()) action = "quit";
    else if (s.m().SlideStep < 0) action = "help";
    else if (f.WindowState() == forms::WindowStateMinimised) action = "minimise";
    else if (!infoShown && f("InfoText").Visible()) action = "info";
    else if (infoShown && !f("InfoText").Visible()) action = "run";
    QTEST(action, "action");
}

// Supplies main, which runs the slots above. The moc output is included below because the class
// with Q_OBJECT is declared in a source file; without it the class would lack its meta-object
// code.
QTEST_MAIN(InteractionTest)
#include "interaction_test.moc"
