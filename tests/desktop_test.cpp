// The window on the desktop: centring, dragging by the surface, the Utilities
// menu and its shut-down requests, and what assistive technology is told.
#include <climits>
#include <filesystem>

#include <QAccessible>
#include <QMenu>
#include <QtTest>

#include "interaction/hover.h"
#include "interaction/main_buttons.h"
#include "interaction/window_placement.h"
#include "menu/utilities_menu.h"
#include "platform/system/runtime_error.h"
#include "platform/forms/window_manager.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"
#include "window/window_design.h"

using testsupport::DescribeMenu;
using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

// Starts the menu with a medium of two, which gives the titles Program 0 and Program 1. Each test
// builds its own, so position, hot buttons and recorded calls don't carry over into the next test.
struct Started : testsupport::StartedMenu {
    Started() : StartedMenu(testsupport::MenuMedium{2}) {}
    // Mouse events go to the native window, not to a chosen widget, so that the tests also cover
    // which control gets the press.
    QWindow* window() { return f().Widget()->windowHandle(); }
    // Empties the record as it reads it, so a second call returns just what came in since the
    // first.
    std::string Calls() {
        std::string text;
        for (const auto& c : run->windows.calls) text += (text.empty() ? "" : ", ") + c;
        run->windows.calls.clear();
        return text;
    }
};

// There are 15 twips to a pixel, and the cast drops the fraction: Pixel(300, 3700) is (20, 246),
// as 3700 / 15 is 246.67.
QPoint Pixel(double x, double y) { return QPoint(static_cast<int>(x / 15), static_cast<int>(y / 15)); }

// Searches depth first and compares the whole text. An entry that opens a submenu is tested itself
// before its items are, and null comes back when nothing matches.
QAction* Find(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* inner = Find(*action->menu(), text)) return inner;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and fills
// the table, and the slot without the ending then runs once for each row.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void centred_on_the_screen();
    void never_maximised_and_centred_again();
    void presses_that_drag_data();
    void presses_that_drag();
    void drag_layer_moves_the_window_itself_without_a_window_manager();
    void utilities_menu();
    void shut_down_requests_data();
    void shut_down_requests();
    void the_tree_has_each_button_once_in_reading_order();
    void press_does_what_a_click_does_data();
    void press_does_what_a_click_does();
    void press_does_nothing_where_a_click_cannot_reach();
    void help_text_reads_line_by_line_data();
    void help_text_reads_line_by_line();
};

void DesktopTest::centred_on_the_screen() {
    // The test's offscreen screen is 800 x 600 pixels: 12000 x 9000 twips.
    Started s;
    QCOMPARE(s.m().Runtime.ScreenWidth(), 12000.0);
    // The window is 400 x 260 pixels, or 6000 x 3900 twips. (12000 - 6000) / 2 gives 3000 and
    // (9000 - 3900) / 2 gives 2550, which are the 200 and 170 pixels checked below.
    QCOMPARE(s.f().Left(), 3000.0f);
    QCOMPARE(s.f().Top(), 2550.0f);
    QCOMPARE(s.f().Widget()->pos(), QPoint(200, 170));
    // Moves the window to pixel (1, 2), so that the double click has something to put right.
    s.f().SetLeft(15);
    s.f().SetTop(30);
    pellomire::Form_DblClick(s.m());
    QCOMPARE(s.f().Widget()->pos(), QPoint(200, 170));
}

void DesktopTest::never_maximised_and_centred_again() {
    Started s;
    s.f().SetLeft(150);
    s.f().SetTop(150);
    // The state is set back and the window centred through the event loop, so the checks poll
    // instead of looking once.
    s.f().SetWindowState(forms::WindowStateMaximised);
    QTRY_COMPARE(s.f().WindowState(), forms::WindowStateNormal);
    QTRY_COMPARE(s.f().Widget()->pos(), QPoint(200, 170));
    // The size must come back as well: a window left as large as the screen could not sit at (200,
    // 170).
    QCOMPARE(s.f().Widget()->size(), QSize(400, 260));
    // Minimised, moved meanwhile, and back: centred.
    pellomire::MainButtons_Click(s.m(), pellomire::MinimiseButton);
    QTRY_COMPARE(s.f().WindowState(), forms::WindowStateMinimised);
    // Left changes while the window is minimised. Without this the window might simply return to
    // its old place, which is the centre already, and the last check would prove nothing.
    s.f().SetLeft(150);
    s.f().SetWindowState(forms::WindowStateNormal);
    QTRY_COMPARE(s.f().Widget()->pos(), QPoint(200, 170));
}

void DesktopTest::presses_that_drag_data() {
    QTest::addColumn<QString>("place");
    // The buttons are 1 for left, 2 for right and 4 for middle; presses_that_drag turns them into
    // Qt's values.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("popup");
    // 161 and 2 are the Win32 values of WM_NCLBUTTONDOWN and HTCAPTION, the pair that asks for a
    // drag by the title bar. The order counts too: the capture has to be released before the
    // message is sent.
    const QString drag = "ReleaseCapture, SendMessageA 161 2 0";
    QTest::newRow("left on the surface") << "surface" << 1 << drag << false;
    QTest::newRow("left on the help panel") << "help" << 1 << drag << false;
    QTest::newRow("left on the help text") << "helptext" << 1 << drag << false;
    QTest::newRow("left on a hot button") << "button" << 1 << "" << false;
    QTest::newRow("left on the text box") << "text" << 1 << "" << false;
    QTest::newRow("left on the list area") << "list" << 1 << "" << false;
    QTest::newRow("left on a title") << "title" << 1 << "" << false;
    QTest::newRow("right on the surface") << "surface" << 2 << "" << true;
    // The middle button opens the menu just as the right one does: the rule is "not left", not
    // "right".
    QTest::newRow("middle on the surface") << "surface" << 4 << "" << true;
    QTest::newRow("right on the help panel") << "help" << 2 << "" << true;
    // A title takes the right press for itself, so neither a drag nor the menu follows.
    QTest::newRow("right on a title") << "title" << 2 << "" << false;
}

void DesktopTest::presses_that_drag() {
    QFETCH(QString, place);
    QFETCH(int, button);
    Started s;
    QPoint at = Pixel(300, 3700);  // the window's surface, below the buttons
    if (place == "help" || place == "helptext") {
        pellomire::MainButtons_Click(s.m(), pellomire::HelpButton);
        // The panel row presses the same point as the surface row. With the help screen in, that
        // point belongs to the help panel, and the drag must still start.
        at = place == "help" ? Pixel(300, 3700) : Pixel(1500, 700);
    } else if (place == "button") {
        // Quit has to be lit before the press, since the row is about a hot button. Calling the
        // move handler directly lights it without depending on pointer events.
        pellomire::UnderButton_MouseMove(s.m(), pellomire::QuitButton, 0, 0, 0, 0);
        at = Pixel(700, 3000);
    } else if (place == "text") {
        pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
        at = Pixel(3000, 1500);
    } else if (place == "list") {
        at = Pixel(3000, 800);
    } else if (place == "title") {
        // The sum is 1640 twips, which is pixel row 109.
        at = Pixel(3000, 720 + 820 + 100);
    }
    const Qt::MouseButton qtButton = button == 1 ? Qt::LeftButton : button == 2 ? Qt::RightButton : Qt::MiddleButton;
    const QPoint before = s.f().Widget()->pos();
    QTest::mousePress(s.window(), qtButton, {}, at);
    // The record is read before the button goes up, so it holds what the press alone caused.
    QTEST(QString::fromStdString(s.Calls()), "calls");
    QFETCH(bool, popup);
    QWidget* menu = QApplication::activePopupWidget();
    QCOMPARE(menu != nullptr, popup);
    // An open popup takes the mouse events in Qt, so the menu is closed here instead of sending a
    // release to the window. Closing it also keeps it from being found as the active popup in the
    // next row.
    if (menu) menu->close();
    else QTest::mouseRelease(s.window(), qtButton, {}, at);
    // The window manager used here only records its calls, so the window stays where it was even
    // in the rows that expect a drag.
    QCOMPARE(s.f().Widget()->pos(), before);
}

void DesktopTest::drag_layer_moves_the_window_itself_without_a_window_manager() {
    Started s;
    // The real window manager layer, in place of the recording one that the other tests look at.
    forms::DesktopWindowManager windows;
    const QPoint start = s.f().Widget()->pos();
    // A press and release without travel moves nothing.
    QTest::mousePress(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    windows.ReleaseCapture();
    windows.SendMessageA(s.f().hWnd(), forms::WM_NCLBUTTONDOWN, forms::HTCAPTION, 0);
    QTest::mouseRelease(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    // Starting a drag must not move the window by itself, for instance by putting its corner under
    // the pointer.
    QCOMPARE(s.f().Widget()->pos(), start);
    // The offscreen platform has no window manager: the layer follows the pointer.
    QTest::mousePress(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    windows.SendMessageA(s.f().hWnd(), forms::WM_NCLBUTTONDOWN, forms::HTCAPTION, 0);
    // The pointer travels on the screen; the window follows it.
    const QPoint pressed = start + QPoint(20, 240);
    // mouseMove takes a point inside the window, so the window's present position is subtracted at
    // each step. If the window has already followed to start + (45, 27), step 10 aims at (25, 243)
    // inside it, which is still pressed + (50, 30) on the screen.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(s.window(), pressed + QPoint(5 * step, 3 * step) - s.f().Widget()->pos());
    QTRY_COMPARE(s.f().Widget()->pos(), start + QPoint(50, 30));
    QTest::mouseRelease(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    const QPoint dropped = s.f().Widget()->pos();
    // After the release the drag is over. The short wait gives a late move the time to show itself
    // before the position is compared.
    QTest::mouseMove(s.window(), QPoint(10, 10));
    QTest::qWait(50);
    QCOMPARE(s.f().Widget()->pos(), dropped);
    // Left has to follow a move made by the layer, not just one made through SetLeft: 250 pixels
    // read back as 3750 twips.
    QCOMPARE(s.f().Left(), static_cast<float>(dropped.x() * 15));
    // The window manager may swallow the release, as the layer does after a
    // move of its own: the pointer then lights up what it passes over all the
    // same, and one click on a lit button works.
    QTest::mouseMove(s.window(), Pixel(3000, 720 + 820 + 100));
    QTRY_VERIFY(s.m().HotProgram->Index() != s.m().ProgramCount);
    // The point comes from the hit area itself, so the test doesn't repeat a number from the
    // design.
    const QPoint info = s.f()("UnderButton", 3).Widget()->geometry().center();
    QTest::mouseMove(s.window(), info);
    // The lit picture has the same index as the hit area below it. It must show before the click,
    // since the click is meant for a lit button.
    QTRY_VERIFY(s.f()("MainButtons", 3).Visible());
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, info);
    QTRY_VERIFY(s.f()("InfoText").Visible());
}

void DesktopTest::utilities_menu() {
    Started s;
    QTest::mousePress(s.window(), Qt::RightButton, {}, Pixel(300, 3700));
    // The cast gives null both when no popup is open and when the popup is something other than a
    // menu, so one check covers the two.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The CD-Rom items have no action: they show, disabled, and choosing one
    // changes nothing.
    QCOMPARE(DescribeMenu(*menu), QString("Utilities (disabled), -, Shutdown [ShutDown Computer, Restart Computer, "
                                      "Restart Linux], CD-Rom [Eject CD (disabled), Insert CD (disabled), "
                                      "CD Information (disabled)]"));
    // These items sit in the CD-Rom submenu, which Find reaches by descending into it.
    for (const char* item : {"Eject CD", "Insert CD", "CD Information"}) Find(*menu, item)->trigger();
    QVERIFY(s.run->power.flags.empty());
    QVERIFY(!s.run->Ended());
    menu->close();
}

void DesktopTest::shut_down_requests_data() {
    QTest::addColumn<QString>("item");
    // The number that the recording power service must receive. Restart Linux has one of its own
    // and does not share that of Restart Computer.
    QTest::addColumn<int>("flags");
    QTest::newRow("shut down") << "ShutDown Computer" << 1;
    QTest::newRow("restart") << "Restart Computer" << 2;
    QTest::newRow("restart linux") << "Restart Linux" << 3;
}

void DesktopTest::shut_down_requests() {
    QFETCH(QString, item);
    QFETCH(int, flags);
    Started s;
    // The call returns while the menu is still open; the next line could not find the popup
    // otherwise.
    pellomire::PopUpUtilitiesMenu(s.m());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    Find(*menu, item)->trigger();
    // Comparing the whole list also rules out a second request from the same choice.
    QCOMPARE(s.run->power.flags, std::vector<int>{flags});
    // No confirmation, and the program does not end itself.
    QVERIFY(!s.run->Ended());
    QVERIFY(s.run->boxes.informations.empty());
    menu->close();
    // An index such as 32767 is reported as an error and not passed over in silence.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, pellomire::MenuComm_Click(s.m(), 32767));
}

namespace {

// Qt owns the interface and keeps it for the widget, so callers must not delete it. Asking again
// gives the same pointer, and the tests below compare interfaces by pointer for that reason.
QAccessibleInterface* FaceOf(forms::Control& control) { return QAccessible::queryAccessibleInterface(control.Widget()); }

// Every interface below `root` in tree order. A child that its parent does not
// place where it lists it is named in `misplaced`.
std::vector<QAccessibleInterface*> TreeOf(QAccessibleInterface* root, QStringList& misplaced) {
    std::vector<QAccessibleInterface*> tree;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // Parent and child have to agree both ways: the child exists, the parent finds it at the
        // index it was listed under, and the child names this parent. A screen reader walks in
        // either direction and would get lost otherwise.
        if (!child || root->indexOfChild(child) != i || child->parent() != root) {
            misplaced << (child ? child->text(QAccessible::Name) : QString("child %1").arg(i));
            // A misplaced child is left out with everything below it, since its own links can't be
            // relied on for the walk.
            continue;
        }
        tree.push_back(child);
        // Adding the child before what lies below it gives the order in which the tree is read.
        const auto below = TreeOf(child, misplaced);
        tree.insert(tree.end(), below.begin(), below.end());
    }
    return tree;
}

std::vector<QAccessibleInterface*> TreeOf(forms::Form& form) {
    QStringList misplaced;
    auto tree = TreeOf(FaceOf(form), misplaced);
    // QVERIFY can't be used in a function that returns a value. qFail records the failure, and the
    // caller still gets the tree and goes on.
    if (!misplaced.isEmpty()) QTest::qFail(qPrintable("misplaced in the tree: " + misplaced.join(", ")), __FILE__, __LINE__);
    return tree;
}

// The showing interface of that name and role in the window's tree.
QAccessibleInterface* Showing(forms::Form& form, const QString& name, QAccessible::Role role = QAccessible::Button) {
    // The first match in tree order wins. With none the result is null, which Press turns into a
    // test failure.
    for (QAccessibleInterface* face : TreeOf(form))
        if (face->text(QAccessible::Name) == name && face->role() == role && !face->state().invisible) return face;
    return nullptr;
}

// A check that fails here leaves this helper only; the failure is recorded, but the calling test
// carries on with its next line.
void Press(QAccessibleInterface* face) {
    QVERIFY(face);
    QVERIFY(face->actionInterface());
    // Press must be the first action, the one a client offers as the default. For an empty list
    // value(0) is an empty string, so a missing action fails here without an index error.
    QCOMPARE(face->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// What the window shows after a press, in words.
QString Effect(Started& s) {
    forms::Form& f = s.f();
    // An ended program is described by its exit status alone, so that "ended with 0" doesn't
    // depend on what was still showing.
    if (s.run->Ended()) return QString("ended with %1").arg(s.run->runtime.ExitStatus());
    QStringList effect;
    // Keeps what follows the first '|' of a recorded line. Without a '|', npos + 1 is 0 and the
    // whole line is kept.
    for (const std::string& line : s.run->processes.started)
        effect << "started " + QString::fromStdString(line.substr(line.find('|') + 1));
    if (f.WindowState() == forms::WindowStateMinimised) effect << "minimised";
    if (f("HelpImage", 0).Visible()) effect << "help in";
    // One of the two is always added, so the plain state after the start reads "list shown" and
    // never as an empty text.
    effect << (f("InfoText").Visible() ? "information shown" : "list shown");
    // The About button's press shows the about picture at 3225 twips high,
    // its release hides it again.
    if (f("AboutImage").Height() == 3225 && !f("AboutImage").Visible()) effect << "about picture shown and hidden";
    return effect.join(", ");
}

} // namespace

void DesktopTest::the_tree_has_each_button_once_in_reading_order() {
    Started s;
    // The tree holds only what shows: no hidden control, such as the idle
    // title or the help screen's Close help, is in it.
    QStringList buttons, unnamed, hidden;
    for (QAccessibleInterface* face : TreeOf(s.f())) {
        const QString name = face->text(QAccessible::Name);
        if (face->role() == QAccessible::Button) buttons << name;
        // Only a pane may go without a name. The role is noted in hexadecimal, so a failure shows
        // which kind of element has none.
        if (name.isEmpty() && face->role() != QAccessible::Pane) unnamed << QString::number(face->role(), 16);
        if (face->state().invisible) hidden << name;
    }
    // Comparing one joined string checks names, order and number together: a missing button, a
    // doubled one or two swapped ones each make it differ.
    QCOMPARE(buttons.join(", "), QString("Help, Minimise, Close, Info, Run, About, Quit, Program 0, Program 1"));
    QCOMPARE(unnamed.join(", "), QString());
    QCOMPARE(hidden.join(", "), QString());

    // A button is its hit area: the lit picture over it, the shadow labels and
    // the help screen's picture are not in the tree.
    using namespace pellomire;
    const std::pair<int, const char*> names[] = {
        {QuitButton, "Quit"}, {AboutButton, "About"},       {RunButton, "Run"},     {InfoButton, "Info"},
        {HelpButton, "Help"}, {MinimiseButton, "Minimise"}, {CloseButton, "Close"}, {HelpCloseButton, "Close help"}};
    const auto tree = TreeOf(s.f());
    // Membership goes by pointer, which works because FaceOf returns the same interface that the
    // walk met.
    const auto inTree = [&](forms::Control& control) {
        return std::find(tree.begin(), tree.end(), FaceOf(control)) != tree.end();
    };
    for (const auto& [index, name] : names) {
        QAccessibleInterface* face = FaceOf(s.f()("UnderButton", index));
        QCOMPARE(face->text(QAccessible::Name), QString(name));
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY2(!face->text(QAccessible::Description).isEmpty(), name);
        // Close help is on the help screen, out of the tree until it slides in.
        QCOMPARE(inTree(s.f()("UnderButton", index)), index != HelpCloseButton);
        // The picture with the same index must stay out of the tree, or a reader would announce
        // the button twice.
        QVERIFY2(!inTree(s.f()("MainButtons", index)), name);
    }
    for (forms::Control* decoration : {&s.f()("MainShadows", 1), &s.f()("HelpImageM"), &s.f()("MainButtons", pellomire::IdleButton),
                                       &s.f()("UnderButton", pellomire::IdleButton)})
        QVERIFY2(!inTree(*decoration), decoration->Name().c_str());

    QAccessibleInterface* title = FaceOf(s.f()("MainPrograms", 1));
    QCOMPARE(title->text(QAccessible::Name), QString("Program 1"));
    QCOMPARE(title->role(), QAccessible::Button);
    QCOMPARE(title->text(QAccessible::Description), QString("Starts Program 1"));
    // The interface was fetched before the caption changed, so this shows that the description is
    // built from the caption when it is asked for.
    s.f()("MainPrograms", 1).SetCaption("Renamed");
    QCOMPARE(title->text(QAccessible::Description), QString("Starts Renamed"));

    // With the help screen in, it comes first: it covers the window.
    pellomire::MainButtons_Click(s.m(), 4);
    // Being the window's first child is what makes a reader come to the help screen before the
    // controls it covers.
    QCOMPARE(FaceOf(s.f())->child(0), FaceOf(s.f()("HelpImage", 0)));
    QVERIFY(Showing(s.f(), "Close help"));
}

void DesktopTest::press_does_what_a_click_does_data() {
    QTest::addColumn<QString>("before");  // a button pressed first, or ""
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Info") << "" << "Info" << "information shown";
    // The list shows from the start, so Run would seem to work even if it did nothing. Pressing
    // Info first hides the list; Help does the same service for Close help.
    QTest::newRow("Run") << "Info" << "Run" << "list shown";
    QTest::newRow("Help") << "" << "Help" << "help in, list shown";
    QTest::newRow("Close help") << "Help" << "Close help" << "list shown";
    QTest::newRow("Minimise") << "" << "Minimise" << "minimised, list shown";
    QTest::newRow("About") << "" << "About" << "list shown, about picture shown and hidden";
    QTest::newRow("Quit") << "" << "Quit" << "ended with 0";
    QTest::newRow("Close") << "" << "Close" << "ended with 0";
    QTest::newRow("a title") << "" << "Program 1" << "started setup 1 style 1, list shown";
}

void DesktopTest::press_does_what_a_click_does() {
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, effect);
    Started s;
    if (!before.isEmpty()) {
        Press(Showing(s.f(), before));
        // The first press must have taken effect before the second is looked for: Close help, for
        // example, can't be found until the help screen is in.
        QTRY_VERIFY(Effect(s) != "list shown");
    }
    Press(Showing(s.f(), button));
    // The effect is polled because it may come in parts, as with About, whose press and release
    // each change the picture.
    QTRY_COMPARE(Effect(s), effect);
    QVERIFY(s.run->boxes.errors.empty());
}

void DesktopTest::press_does_nothing_where_a_click_cannot_reach() {
    Started s;
    // The same interface is used in all three stages, and Press also checks that it keeps offering
    // its action while the title is hidden or disabled.
    QAccessibleInterface* title = FaceOf(s.f()("MainPrograms", 0));
    // The information text hides the list; a disabled title takes no click.
    pellomire::MainButtons_Click(s.m(), pellomire::InfoButton);
    Press(title);
    // Delivers whatever the press may have queued while the list is still hidden. Left until
    // later, it could arrive after Run has brought the list back and start the program.
    QCoreApplication::processEvents();
    pellomire::MainButtons_Click(s.m(), pellomire::RunButton);
    s.f()("MainPrograms", 0).SetEnabled(false);
    Press(title);
    QCoreApplication::processEvents();
    QCOMPARE(s.run->processes.started.size(), std::size_t{0});
    s.f()("MainPrograms", 0).SetEnabled(true);
    // The counter-check: the same press starts one program once the title is enabled, so the zero
    // above was not due to a dead interface.
    Press(title);
    QTRY_COMPARE(s.run->processes.started.size(), std::size_t{1});
}

void DesktopTest::help_text_reads_line_by_line_data() {
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<int>("count");
    // This is 87 characters, so three times make 261. With numbers and separators, 4 paragraphs
    // come to 1064 characters and 80 to 21426, which lie on either side of 16 kB.
    const QString words = "A paragraph long enough to be broken into several lines by the width of the help text. ";
    QTest::newRow("a short text, laid out whole") << words.repeated(3) << 4;
    // Longer than 16 kB: laid out and painted paragraph by paragraph.
    QTest::newRow("a long text, paragraph by paragraph") << words.repeated(3) << 80;
}

void DesktopTest::help_text_reads_line_by_line() {
    QFETCH(QString, paragraph);
    QFETCH(int, count);
    Started s;
    forms::Control& label = s.f()("HelpLabel");
    QStringList paragraphs;
    // The leading number makes each paragraph different, so a line taken from the wrong paragraph
    // doesn't compare equal.
    for (int i = 0; i < count; ++i) paragraphs << QString("%1 %2").arg(i).arg(paragraph);
    const QString caption = paragraphs.join("\r\n\r\n");
    label.SetCaption(caption.toStdString());
    QAccessibleInterface* face = FaceOf(label);
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(face->text(QAccessible::Name), QString("Help text"));
    QVERIFY(face->state().readOnly && face->state().multiLine);
    // The interface counts a line break as one character although the caption holds two. With 4
    // paragraphs the 1064 characters become 1058, and the offsets below count in that shorter
    // text.
    QString shown = caption;
    shown.replace("\r\n", "\n");
    QCOMPARE(text->characterCount(), shown.size());
    QCOMPARE(text->text(0, text->characterCount()), shown);
    QCOMPARE(text->cursorPosition(), 0);
    // Read-only concerns the text, not the caret: a reader must still be able to place it.
    text->setCursorPosition(7);
    QCOMPARE(text->cursorPosition(), 7);

    // Line by line: the lines follow one another without gaps, the width
    // breaks the paragraphs, and they lie one below the other as drawn, down
    // to the label's height.
    const QRect labelRect(label.Widget()->mapToGlobal(QPoint(0, 0)), label.Widget()->size());
    // previousTop starts at the lowest int, so that the first line passes the "further down" check
    // wherever the label is on the screen.
    int start = 0, end = 0, lines = 0, wrapped = 0, previousTop = INT_MIN, bottom = 0;
    for (int offset = 0; offset < text->characterCount(); offset = end, ++lines) {
        const QString line = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, offset);
        // An empty line still holds its '\n', so it has a length too. The loop goes on from end
        // and would never finish if a line were empty.
        QVERIFY(end > start);
        QCOMPARE(line, shown.mid(start, end - start));
        // A line without '\n' at its end was broken by the width. The very last line of the text
        // counts as well, as it has no break after it.
        if (!line.endsWith('\n')) ++wrapped;
        const QRect first = text->characterRect(start);
        QVERIFY2(first.top() > previousTop, qPrintable(line));
        QVERIFY2(labelRect.contains(first.topLeft()), qPrintable(line));
        // The way back: the middle of a character's rectangle must lead to that character. Both
        // calls use screen coordinates, as labelRect does.
        QCOMPARE(text->offsetAtPoint(first.center()), start);
        previousTop = first.top();
        bottom = first.bottom();
        // The first line has none before it. For the others, the line before must end exactly
        // where this one starts.
        if (lines > 0) {
            int beforeStart = 0, beforeEnd = 0;
            text->textBeforeOffset(start, QAccessible::LineBoundary, &beforeStart, &beforeEnd);
            QCOMPARE(beforeEnd, start);
        }
    }
    QVERIFY2(wrapped >= count, qPrintable(QString("%1 lines broken by the width").arg(wrapped)));
    // Unbroken, 4 paragraphs with blank lines between them make 7 lines, or 2 * count - 1, so a
    // number above 2 * count needs real wrapping.
    QVERIFY(lines > 2 * count);
    // The last line must end at the label's lower edge within 2 pixels, which ties the reported
    // lines to the height the label was given.
    QVERIFY(std::abs(labelRect.bottom() - bottom) <= 2);
}

// Supplies main with a QApplication. The moc file has to be included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
