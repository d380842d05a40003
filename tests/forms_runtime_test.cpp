// The forms runtime: control arrays, properties as assigned, rounding, label
// wrapping, mouse routing and capture, scroll bar events, focus, errors, waiting.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "platform/forms/font_setup.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/system/runtime_error.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"

using forms::Kind;

namespace {

// A control's entry gives kind, name, array index (-1 for a single control), container with its
// index, then left, top, width and height in twips, the tab index and the properties. Box and Pic
// overlap between 1200 and 1500 both ways, and the mouse tests use that overlap.
const forms::FormDesign& TestDesign() {
    // Built at the first call and shared by the fixtures, so changing an entry shifts the points
    // and expected values of many tests at once.
    static const forms::FormDesign design{
        "TestForm", 3000, 3000, "Caption=Test; BorderStyle=0",
        {
            {Kind::PictureBox, "Box", -1, "Form", -1, 0, 0, 1500, 1500, 2, ""},
            {Kind::VScrollBar, "Bar", -1, "Box", -1, 1300, 0, 200, 1500, 1,
             "Max=10; SmallChange=1; LargeChange=3"},
            {Kind::Label, "Caption", -1, "Box", -1, 0, 0, 1200, 300, -1, "Caption=Hello"},
            {Kind::Label, "Quiet", -1, "Box", -1, 0, 600, 1200, 300, -1, ""},
            {Kind::Label, "Passing", -1, "Box", -1, 0, 900, 1200, 300, -1, "TakesMouse=False"},
            {Kind::Image, "Pic", -1, "Form", -1, 1200, 1200, 900, 900, -1, ""},
            {Kind::TextBox, "Text", -1, "Form", -1, 0, 1800, 1500, 600, 0, "MultiLine; Locked"},
            {Kind::Label, "Wrapped", -1, "Form", -1, 1800, 0, 900, 195, -1, "AutoSize; WordWrap"},
            {Kind::Label, "Item", 0, "Form", -1, 1800, 2400, 600, 300, -1, "Caption=first; ForeColor=RGB(1, 2, 3)"},
            {Kind::Label, "Item", 3, "Form", -1, 2400, 2400, 600, 300, -1, "Caption=third"},
        },
        {}};
    return design;
}

// A form of the test design with recording services and a log of the events.
struct Fixture {
    // The runtime gets the recorders in place of real boxes, error stream and exit. That is why a
    // test can go on after a reported error or the end of the program and look at what was
    // recorded.
    Fixture() : runtime("pellomire", {boxes, errors, exit}), form(runtime, TestDesign()) {
        testsupport::PrepareFonts();
        // Quiet is left out on purpose: it is the label without a handler. Passing has handlers,
        // but as it takes no mouse they must stay silent.
        for (const char* name : {"Form", "Box", "Caption", "Pic", "Text", "Passing"}) {
            forms::Handlers& h = form.On(name);
            // The handler copies the pointer to the name. It points to a string literal, so it
            // remains valid after the loop.
            h.MouseMove = [this, name](int, int button, int, float, float) {
                log.push_back(std::string(name) + ".Move/" + std::to_string(button));
            };
            h.MouseDown = [this, name](int, int button, int, float, float) {
                log.push_back(std::string(name) + ".Down/" + std::to_string(button));
            };
            h.MouseUp = [this, name](int, int button, int, float, float) {
                log.push_back(std::string(name) + ".Up/" + std::to_string(button));
            };
            h.Click = [this, name](int) { log.push_back(std::string(name) + ".Click"); };
            h.DblClick = [this, name](int) { log.push_back(std::string(name) + ".DblClick"); };
            h.KeyPress = [this, name](int, std::int16_t& key) {
                log.push_back(std::string(name) + ".Key/" + std::to_string(key));
            };
        }
        // Logs the value read back inside the event, which shows that the bar has the new value
        // before its handler runs.
        form.On("Bar").Change = [this](int) { log.push_back("Bar.Change/" + std::to_string(form("Bar").Value())); };
        form.On("Bar").Scroll = [this](int) { log.push_back("Bar.Scroll/" + std::to_string(form("Bar").Value())); };
        form.Show();
        // The native window can be asked for only after Show has created it.
        window = form.Widget()->windowHandle();
    }
    // Mouse and key tests call this first, as events sent to a window that isn't exposed yet may
    // not arrive.
    void Shown() { QVERIFY(QTest::qWaitForWindowExposed(form.Widget())); }
    // A window point from twips.
    static QPoint At(double x, double y) { return QPoint(static_cast<int>(x / 15), static_cast<int>(y / 15)); }
    // The events since the last call; moves without a button only when asked.
    std::string TakeLog(bool idleMoves = true) {
        // Joins the entries with blanks. With false, a log of Caption.Move/0 and Caption.Down/1
        // gives just "Caption.Down/1", while Caption.Move/1 would be kept.
        std::string text;
        for (const auto& entry : log)
            if (idleMoves || entry.find(".Move/0") == std::string::npos) text += (text.empty() ? "" : " ") + entry;
        // Moves that were left out are dropped as well; they don't turn up in the next call.
        log.clear();
        return text;
    }

    // Members are set up in this order and destroyed in reverse. The recorders must come before
    // the runtime that is given them, and the runtime before the form built on it.
    testsupport::RecordingMessageBoxes boxes;
    testsupport::RecordingErrorStream errors;
    testsupport::RecordingExit exit;
    forms::Runtime runtime;
    forms::Form form;
    QWindow* window = nullptr;
    std::vector<std::string> log;
};

} // namespace

class FormsRuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void control_arrays();
    void rounding_data();
    void rounding();
    void lengths_are_kept_as_assigned();
    void wrapped_label_takes_the_height_of_its_caption();
    void mouse_goes_to_the_topmost_control_data();
    void mouse_goes_to_the_topmost_control();
    void release_goes_to_the_pressed_control();
    void double_click_is_one_click_then_dblclick();
    void quick_second_press_on_another_control_is_a_press();
    void scroll_bar_events();
    void focus_and_keys();
    void locked_text_box_goes_to_its_end_and_start_data();
    void locked_text_box_goes_to_its_end_and_start();
    void failing_handler_is_reported_once_and_ends_the_program();
    void error_box_text_is_given_to_the_fonts_first();
    void files_read_are_shown_to_the_fonts();
    void own_font_rules_are_the_desktop_rendering_rules();
    void waiting_dispatches_events();
    void ending_unwinds_a_waiting_handler();
    void malformed_design_is_an_error();
};

void FormsRuntimeTest::control_arrays() {
    Fixture f;
    forms::ControlArray& items = f.form.Array("Item");
    // The count is of elements, not of the highest index: 0 and 3 make two, with a gap between
    // them.
    QCOMPARE(items.Count(), 2);
    QVERIFY(items.Exists(0) && items.Exists(3) && !items.Exists(1));
    // An index in the gap and an unknown name both raise an error, so calling code gets no null
    // control to check for.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, items(1));
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, f.form("Nothing"));

    // A new element copies the design of the first one, not its current values.
    items(0).SetCaption("changed");
    items(0).SetTop(100);
    // Item 0 now says "changed" and has its top at 100, so "first" and 2400 below can only come
    // from the design.
    forms::Control& loaded = items.Load(7);
    QCOMPARE(loaded.Caption(), std::string("first"));
    QCOMPARE(loaded.Top(), 2400.0f);
    QCOMPARE(loaded.ForeColor(), forms::RGB(1, 2, 3));
    QCOMPARE(loaded.Index(), 7);
    // A loaded element stays hidden until it is shown, which leaves time to place it first.
    QVERIFY(!loaded.Visible());
    QCOMPARE(items.Count(), 3);
    // Loading an index that is already taken must fail and not replace the control in use.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, items.Load(3));
    // Visible reads back what was assigned, also inside a hidden container.
    f.form("Box").SetVisible(false);
    // Two different questions: Visible is the control's own setting, while ReallyVisible also
    // depends on its container.
    QVERIFY(f.form("Caption").Visible());
    QVERIFY(!f.form("Caption").ReallyVisible());
}

void FormsRuntimeTest::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour, so 2.5 falls to 2 and 3.5 rises to 4. Ordinary rounding
    // would give 3 for the first.
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("largest") << 32767.4 << 32767;
    QTest::newRow("10 / 4") << 2.5 << 2;
}

void FormsRuntimeTest::rounding() {
    QFETCH(double, value);
    QTEST(static_cast<int>(forms::ToInteger16(value)), "expected");
    // The range is checked after rounding: 32767.5 goes to the even 32768, one above the largest
    // 16-bit value, while 32767.4 in the table still fits. At the other end -32768.6 becomes
    // -32769.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, forms::ToInteger16(32767.5));
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, forms::ToInteger16(-32768.6));
}

void FormsRuntimeTest::lengths_are_kept_as_assigned() {
    Fixture f;
    forms::Control& label = f.form("Item", 0);
    label.SetTop(-7.5);
    label.SetLeft(307.5);
    label.SetWidth(307.5);
    // The lengths read back as fractions although a widget can stand only on whole pixels. Reading
    // the widget instead would let the rounding creep into later sums.
    QCOMPARE(label.Top(), -7.5f);
    QCOMPARE(label.Width(), 307.5f);
    // Each edge is rounded on its own: 20.5 px to 41 px gives 21 to 41.
    QCOMPARE(label.Widget()->geometry(), QRect(21, 0, 20, 20));
    forms::Control& bar = f.form("Bar");
    // Neither step can fall below 1: 0 is raised to it, and 0.4 first rounds to 0 and is then
    // raised.
    bar.SetSmallChange(0);
    bar.SetLargeChange(0.4);
    QCOMPARE(static_cast<int>(bar.SmallChange()), 1);
    QCOMPARE(static_cast<int>(bar.LargeChange()), 1);
    bar.SetMax(2.5);
    QCOMPARE(static_cast<int>(bar.Max()), 2);
    // A label has no value, and assigning one is an error instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, f.form("Caption").SetValue(1));
}

void FormsRuntimeTest::wrapped_label_takes_the_height_of_its_caption() {
    Fixture f;
    forms::Control& label = f.form("Wrapped");
    label.SetCaption("x");
    // The height of one line depends on the font, so it is measured here and the other captions
    // are compared with it.
    const float oneLine = label.Height();
    QVERIFY(oneLine > 0);
    label.SetCaption("many words that surely wrap over several lines of a narrow label");
    QVERIFY(label.Height() >= 3 * oneLine);
    // Only the height grows; the 900 twips of width are what the text wraps in.
    QCOMPARE(label.Width(), 900.0f);
    label.SetCaption("two\r\nlines");
    // "\r\n" is a single break. Counted as two it would give three lines here.
    QCOMPARE(label.Height(), 2 * oneLine);
    label.SetCaption("");
    // An empty caption still keeps the height of one line and does not shrink to nothing.
    QCOMPARE(label.Height(), oneLine);
}

void FormsRuntimeTest::mouse_goes_to_the_topmost_control_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a label with a handler") << 300.0 << 150.0 << "" << "Caption.Move/0";
    // A label that takes the mouse but has no handler ends the search: the Box behind it hears
    // nothing.
    QTest::newRow("a label without one swallows the move") << 300.0 << 750.0 << "" << "";
    QTest::newRow("a label that takes no mouse passes it on") << 300.0 << 1050.0 << "" << "Box.Move/0";
    // The point lies in the overlap of Box and Pic. The picture box wins although the image comes
    // later in the design.
    QTest::newRow("a picture box lies above an image") << 1250.0 << 1350.0 << "" << "Box.Move/0";
    QTest::newRow("the image where it is alone") << 1800.0 << 1800.0 << "" << "Pic.Move/0";
    QTest::newRow("the form's surface") << 2700.0 << 1500.0 << "" << "Form.Move/0";
    // The same point as in the first row, with the label hidden, so the move goes to the container
    // behind it.
    QTest::newRow("a hidden control is not hit") << 300.0 << 150.0 << "Caption" << "Box.Move/0";
}

void FormsRuntimeTest::mouse_goes_to_the_topmost_control() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, hide);
    Fixture f;
    f.Shown();
    if (!hide.isEmpty()) f.form(hide.toStdString()).SetVisible(false);
    // Puts the pointer on a free spot of the form first, so that the next move is a real change of
    // place. What this move logs is thrown away.
    QTest::mouseMove(f.window, Fixture::At(2900, 2900));
    QTest::qWait(20);
    f.TakeLog();
    QTest::mouseMove(f.window, Fixture::At(x, y));
    // Waits for the first event. The row that expects none has nothing to wait for, so its tag
    // lets the check through at once.
    QTRY_VERIFY(!f.log.empty() || QTest::currentDataTag() == QByteArray("a label without one swallows the move"));
    // The extra wait lets a surplus event arrive, such as the same move delivered to a second
    // control, before the log is compared.
    QTest::qWait(20);
    QTEST(QString::fromStdString(f.TakeLog()), "expected");
}

void FormsRuntimeTest::release_goes_to_the_pressed_control() {
    Fixture f;
    f.Shown();
    QTest::mousePress(f.window, Qt::LeftButton, {}, Fixture::At(300, 150));
    QTest::mouseMove(f.window, Fixture::At(2700, 1500));
    QTest::mouseRelease(f.window, Qt::LeftButton, {}, Fixture::At(2700, 1500));
    // The pressed control keeps the mouse until the release, even with the pointer over the form.
    // Releasing outside it gives Up but no Click.
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Caption.Down/1 Caption.Move/1 Caption.Up/1"));
    QTest::mouseClick(f.window, Qt::LeftButton, {}, Fixture::At(300, 150));
    QCOMPARE(QString::fromStdString(f.TakeLog(false)), QString("Caption.Down/1 Caption.Up/1 Caption.Click"));
    QTest::mouseClick(f.window, Qt::RightButton, {}, Fixture::At(300, 150));
    // The right button gives Down and Up with button 2 and no Click.
    QCOMPARE(QString::fromStdString(f.TakeLog(false)), QString("Caption.Down/2 Caption.Up/2"));
}

void FormsRuntimeTest::double_click_is_one_click_then_dblclick() {
    Fixture f;
    f.Shown();
    QTest::mouseDClick(f.window, Qt::LeftButton, {}, Fixture::At(2700, 1500));
    // mouseDClick leaves the button down after its second press, so the release is sent
    // separately.
    QTest::mouseRelease(f.window, Qt::LeftButton, {}, Fixture::At(2700, 1500));
    const std::string log = f.TakeLog();
    QCOMPARE(std::count(f.log.begin(), f.log.end(), "Form.Click"), 0);
    QVERIFY2(log.find("Form.Click Form.DblClick") != std::string::npos, log.c_str());
    // Searching from DblClick onwards finds no other Click: the second release must not add one.
    QCOMPARE(log.find("Form.Click", log.find("Form.DblClick")), std::string::npos);
}

// Qt pairs two quick presses at one spot; when the first one made its control
// go away, the second reached another control and is an ordinary press there.
void FormsRuntimeTest::quick_second_press_on_another_control_is_a_press() {
    Fixture f;
    f.Shown();
    // Replaces the fixture's handler for Pic. The image removes itself during the first click, so
    // the form's surface lies under the pointer at the second press.
    f.form.On("Pic").Click = [&](int) {
        f.log.push_back("Pic.Click");
        f.form("Pic").SetVisible(false);
    };
    QTest::mouseDClick(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    QTest::mouseRelease(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    // The form gets a full Down, Up and Click of its own. A DblClick would be wrong, as it never
    // had the first press.
    QCOMPARE(QString::fromStdString(f.TakeLog(false)),
             QString("Pic.Down/1 Pic.Up/1 Pic.Click Form.Down/1 Form.Up/1 Form.Click"));
    // On the control that took the first press, the pair stays a double click.
    QTest::mouseDClick(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    QTest::mouseRelease(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    // Now the form takes both presses. The second appears as DblClick in place of Down and ends in
    // an Up without a Click.
    QCOMPARE(QString::fromStdString(f.TakeLog(false)),
             QString("Form.Down/1 Form.Up/1 Form.Click Form.DblClick Form.Up/1"));
}

void FormsRuntimeTest::scroll_bar_events() {
    Fixture f;
    f.Shown();
    forms::Control& bar = f.form("Bar");
    bar.SetValue(3);
    // Assigning the value it already has raises no event, so Change appears once.
    bar.SetValue(3);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Bar.Change/3"));
    // A range that clips the value changes it silently.
    bar.SetMax(2);
    QCOMPARE(static_cast<int>(bar.Value()), 2);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString());
    bar.SetMax(10);
    // A drag raises Scroll with the thumb's position, then one Change at its end.
    auto* widget = static_cast<QScrollBar*>(bar.Widget());
    // Holding the slider down through Qt's own calls makes the positions that follow count as a
    // drag.
    widget->setSliderDown(true);
    widget->setSliderPosition(5);
    widget->setSliderPosition(6);
    widget->setSliderDown(false);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Bar.Scroll/5 Bar.Scroll/6 Bar.Change/6"));
    // Keys and the wheel over the bar's container change the value too.
    bar.SetFocus();
    // The drag left 6. The arrow adds SmallChange 1 and gives 7, and PageDown below adds
    // LargeChange 3 and gives 10, which is also Max.
    QTest::keyClick(widget, Qt::Key_Down);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Bar.Change/7"));
    QTest::keyClick(widget, Qt::Key_PageDown);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Bar.Change/10"));
    // One notch of the wheel upwards, away from Max where the bar now stands; turned the other way
    // it could not change the value.
    QWheelEvent wheel(QPointF(20, 10), f.form.Widget()->mapToGlobal(QPointF(20, 10)), {}, QPoint(0, 120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.form("Caption").Widget(), &wheel);
    // Only the start of the entry is compared, because how far one notch scrolls depends on a Qt
    // setting.
    QVERIFY2(f.TakeLog().rfind("Bar.Change/", 0) == 0, "the wheel over a label moves its container's scroll bar");
}

// A locked text box goes to the end of its text and back to the start with
// Ctrl+End and Ctrl+Home, its caret and its view alike, with Shift selecting
// the text on the way; End and Home move the view so too (a locked box shows
// no caret to move in its line).
void FormsRuntimeTest::locked_text_box_goes_to_its_end_and_start_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("caretMoves");
    QTest::addColumn<bool>("selects");
    QTest::newRow("Ctrl+End, Ctrl+Home") << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+Shift+End, Ctrl+Shift+Home") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << true;
    // Without Ctrl only the view is promised to go to the end, so the caret isn't checked after
    // End.
    QTest::newRow("End, Home") << int(Qt::NoModifier) << false << false;
}

void FormsRuntimeTest::locked_text_box_goes_to_its_end_and_start() {
    QFETCH(int, modifiers);
    QFETCH(bool, caretMoves);
    QFETCH(bool, selects);
    Fixture f;
    std::string text;
    // 201 lines in a box 40 pixels high are far more than it can show, so the view has to scroll.
    for (int i = 0; i < 200; ++i) text += "Line " + std::to_string(i) + "\r\n";
    forms::Control& box = f.form("Text");
    box.SetText(text + "The end.");
    f.Shown();
    auto* editor = qobject_cast<QPlainTextEdit*>(box.Widget());
    QVERIFY(editor);
    box.SetFocus();
    QScrollBar* view = editor->verticalScrollBar();
    // With nothing to scroll, minimum and maximum would be equal and the checks on the view would
    // pass without any movement.
    QVERIFY(view->maximum() > 0);
    const auto modifier = Qt::KeyboardModifiers(modifiers);
    QTest::keyClick(editor, Qt::Key_End, modifier);
    QCOMPARE(view->value(), view->maximum());
    // Qt counts one closing paragraph mark beyond the text, so the last place for the caret is
    // characterCount() - 1.
    if (caretMoves) QCOMPARE(editor->textCursor().position(), editor->document()->characterCount() - 1);
    QCOMPARE(editor->textCursor().hasSelection(), selects);
    QTest::keyClick(editor, Qt::Key_Home, modifier);
    QCOMPARE(view->value(), 0);
    // Position 0 holds in all three rows: the two with Ctrl bring the caret back, and in the plain
    // row it never has to leave.
    QCOMPARE(editor->textCursor().position(), 0);
}

void FormsRuntimeTest::focus_and_keys() {
    Fixture f;
    f.Shown();
    // The window gives the focus to the first control in tab order that takes it.
    QCOMPARE(f.form.ActiveControl(), &f.form("Text"));
    QTest::keyClick(f.window, Qt::Key_Escape);
    // The arrow key produces no character and so no KeyPress; only Escape is logged.
    QTest::keyClick(f.window, Qt::Key_Down);
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Text.Key/%1").arg(forms::KeyEscape));

    // A hidden control holds no focus: it moves on in tab order, else to the window.
    f.form("Text").SetVisible(false);
    QCOMPARE(f.form.ActiveControl(), &f.form("Bar"));
    // Bar lies inside Box and disappears with it, and no other control is left that takes the
    // focus.
    f.form("Box").SetVisible(false);
    QCOMPARE(f.form.ActiveControl(), nullptr);
    f.form("Text").SetFocus();
    // SetFocus on a hidden control has no effect and raises no error.
    QCOMPARE(f.form.ActiveControl(), nullptr);
    QTest::keyClick(f.window, Qt::Key_M);
    // With no active control the key goes to the form. 109 is the code of a small m, as Shift was
    // not held.
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString("Form.Key/109"));
    // A control that does not take the focus by Tab still takes it from SetFocus.
    f.form("Box").SetVisible(true);
    f.form("Bar").SetTabStop(false);
    f.form("Bar").SetFocus();
    QCOMPARE(f.form.ActiveControl(), &f.form("Bar"));
}

void FormsRuntimeTest::failing_handler_is_reported_once_and_ends_the_program() {
    Fixture f;
    f.Shown();
    f.form.On("Pic").Click = [](int) { throw os::RuntimeError::At("/m/autorun.inf", 9, "what failed"); };
    QTest::mouseClick(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    // The report is put together as program name, file, line and message, and stream and box get
    // the same text.
    const std::vector<std::string> expected{"pellomire: /m/autorun.inf, line 9: what failed"};
    QCOMPARE(f.errors.lines, expected);
    // The error stream is given the error itself, with its parts.
    QCOMPARE(f.errors.failures.size(), std::size_t{1});
    QCOMPARE(f.errors.failures.front().File(), std::string("/m/autorun.inf"));
    QCOMPARE(f.errors.failures.front().Line(), 9);
    QCOMPARE(f.boxes.errors, expected);
    // A failing handler ends the program with status 1; an ordinary end gives 0.
    QCOMPARE(f.exit.statuses, std::vector<int>{1});
    QVERIFY(f.runtime.Ended());
    f.TakeLog();
    // After the end a click reaches no handler, so the handler that throws can't report a second
    // time.
    QTest::mouseClick(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    QCOMPARE(QString::fromStdString(f.TakeLog()), QString());
    QCOMPARE(f.errors.lines.size(), std::size_t{1});
}

// The fonts take in an error box's text before the box shows, so that a title
// in another script that the report quotes is drawn.
void FormsRuntimeTest::error_box_text_is_given_to_the_fonts_first() {
    struct RecordingFonts : forms::TextFonts {
        explicit RecordingFonts(const testsupport::RecordingMessageBoxes& shown) : boxes(shown) {}
        void Expect(const std::string&) override {}
        void Cover(const std::string& text) override {
            // Other texts may be handed to the fonts as well, so only the report is noted, along
            // with how many boxes had been shown by then.
            if (text.find("will not start") != std::string::npos) coveredBeforeBoxes.push_back(boxes.errors.size());
        }
        const testsupport::RecordingMessageBoxes& boxes;
        std::vector<std::size_t> coveredBeforeBoxes;
    };
    Fixture f;
    RecordingFonts fonts(f.boxes);
    f.runtime.SetTextFonts(&fonts);
    f.Shown();
    f.form.On("Pic").Click = [](int) { throw os::RuntimeError("program \"\u97f3\u697d\" will not start"); };
    QTest::mouseClick(f.window, Qt::LeftButton, {}, Fixture::At(1800, 1800));
    QCOMPARE(f.boxes.errors.size(), std::size_t{1});
    // Exactly one entry, and it is 0: no box was up yet. Had the text been given after the box,
    // the entry would be 1.
    QCOMPARE(fonts.coveredBeforeBoxes, std::vector<std::size_t>{0});
    // fonts is declared after the fixture and is destroyed before it, so the runtime must let go
    // of the pointer here.
    f.runtime.SetTextFonts(nullptr);
}

// Each file that the runtime's slot reads is shown to the fonts whole, as it is
// held, before its lines are read; a Windows-1252 file is not, and after the
// fonts are taken away no file is.
void FormsRuntimeTest::files_read_are_shown_to_the_fonts() {
    // Records each text with the line its slot had reached.
    struct ExpectingFonts : forms::TextFonts {
        explicit ExpectingFonts(const os::FileSlot& read) : slot(read) {}
        void Expect(const std::string& text) override {
            expected.push_back(text);
            // Notes how far the slot had read when the text came, or -1 if no file was open at
            // that moment.
            linesRead.push_back(slot.IsOpen() ? slot.LineNumber() : -1);
        }
        void Cover(const std::string&) override {}
        const os::FileSlot& slot;
        std::vector<std::string> expected;
        std::vector<int> linesRead;
    };
    testsupport::MediumFixture medium;
    const std::string utf8 = "Title=\u97f3\u697d;\r\n";
    const QString text = QString::fromStdString(utf8);
    medium.Write("utf8.inf", utf8);
    // The same text again as UTF-16 with the byte order mark FF FE. The string's own memory is
    // copied, two bytes for each unit.
    medium.Write("utf16.inf", "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.utf16()),
                                                        static_cast<std::size_t>(text.size()) * 2));
    // The single byte E9 is not valid UTF-8 here, so the file can only be read as Windows-1252.
    medium.Write("cp1252.inf", "Caf\xE9;\r\n");
    const std::vector<std::string> files = {medium.PathOf("utf8.inf"), medium.PathOf("utf16.inf"),
                                            medium.PathOf("cp1252.inf")};
    Fixture f;
    os::FileSlot& slot = f.runtime.Files();
    ExpectingFonts fonts(slot);
    const auto readAll = [&] {
        for (const std::string& path : files) {
            slot.Open(path, {1 << 16, 0});
            slot.LineInput();
            slot.Close();
        }
    };
    f.runtime.SetTextFonts(&fonts);
    readAll();
    // Two equal entries for three files: the UTF-16 file arrives as UTF-8, and the Windows-1252
    // one is absent.
    QCOMPARE(fonts.expected, (std::vector<std::string>{utf8, utf8}));
    QCOMPARE(fonts.linesRead, (std::vector<int>{0, 0}));
    f.runtime.SetTextFonts(nullptr);
    readAll();
    // Still the two from the first round: reading the files again without fonts adds nothing.
    QCOMPARE(fonts.expected.size(), std::size_t{2});
}

// Of a conf.d, the program's own font configuration takes the files that set
// how faces are drawn, or include others, in fontconfig's order; the files
// that only name families stay out.
void FormsRuntimeTest::own_font_rules_are_the_desktop_rendering_rules() {
    testsupport::MediumFixture confd;
    // Each file gets the same outer element, so the files differ only in name and in the rule
    // inside.
    const auto write = [&](const char* name, const char* rules) {
        confd.Write(name, std::string("<fontconfig>") + rules + "</fontconfig>");
    };
    write("10-hinting-slight.conf", R"(<match target="pattern"><edit name="hintstyle"><const>hintslight</const></edit></match>)");
    write("11-lcdfilter-default.conf", R"(<match target="font"><edit name="lcdfilter"><const>lcddefault</const></edit></match>)");
    // Only maps one family to another and says nothing about drawing, so it stays out, as
    // 60-latin.conf does.
    write("30-metric-aliases.conf", R"(<alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>)");
    write("50-user.conf", R"(<include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>)");
    write("60-latin.conf", R"(<alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>)");
    // The word alone isn't enough: fontconfig reads from such a folder only files whose names
    // begin with a digit and end in .conf. The hidden file below holds a real rule and is left out
    // because of its name.
    write("README", "antialias");
    write(".09-hidden.conf", R"(<match><edit name="antialias"><bool>false</bool></edit></match>)");
    // The name fits but it is a folder, so the name alone must not decide.
    confd.MakeFolder("20-folder.conf");
    std::vector<std::string> expected;
    for (const char* name : {"10-hinting-slight.conf", "11-lcdfilter-default.conf", "50-user.conf"})
        expected.push_back(confd.PathOf(name));
    // Full paths in the order of the file names, since a later rule may build on or override an
    // earlier one.
    QCOMPARE(forms::RenderingRuleFiles(confd.Root()), expected);
}

void FormsRuntimeTest::waiting_dispatches_events() {
    Fixture f;
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // Zero and negative times return without handling a single event, even one that is already
    // due.
    f.runtime.RunEventsFor(0);
    QVERIFY(!fired);
    f.runtime.RunEventsFor(-1);
    QVERIFY(!fired);
    std::vector<std::string> order;
    // The first timer is still waiting, so both fire during the next wait, and this one starts a
    // wait of its own inside the outer one.
    QTimer::singleShot(0, [&] {
        fired = true;
        f.runtime.RunEventsFor(0.05);
        order.push_back("inner");
    });
    f.runtime.RunEventsFor(0.02);
    order.push_back("outer");
    QVERIFY(fired);
    // The outer wait asks for 0.02 and the inner one for 0.05, yet "inner" comes first: the outer
    // call can't return until the handler it is running has finished.
    QCOMPARE(order, (std::vector<std::string>{"inner", "outer"}));
}

void FormsRuntimeTest::ending_unwinds_a_waiting_handler() {
    Fixture f;
    bool after = false;
    // Ends the program from a second handler while the first is still waiting, as when a window is
    // closed during a pause.
    QTimer::singleShot(10, [&] { f.runtime.Dispatch([&] { f.runtime.EndProgram(0); }); });
    f.runtime.Dispatch([&] {
        // The wait is far longer than the timer needs, so only the ending can cut it short.
        f.runtime.RunEventsFor(30);
        after = true;
    });
    // The line after the wait must not run: the ending leaves the waiting handler altogether and
    // doesn't just shorten its wait.
    QVERIFY(!after);
    QCOMPARE(f.exit.statuses, std::vector<int>{0});
    // Leaving the handler this way is no failure: nothing is reported, and the status stays 0 and
    // is given once.
    QVERIFY(f.errors.lines.empty());
}

void FormsRuntimeTest::malformed_design_is_an_error() {
    // The three errors are an unknown property, a colour with too few parts and a word that is
    // neither true nor false. Each is refused instead of falling back to a default.
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, forms::ParseProperties("Colour=red", {}));
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, forms::ParseProperties("ForeColor=RGB(1, 2)", {}));
    QVERIFY_THROWS_EXCEPTION(os::RuntimeError, forms::ParseProperties("AutoSize=Maybe", {}));
    // Blanks around an entry don't count, but the one inside "A b" is kept. A property without a
    // value, such as AutoSize, is switched on by its name.
    const forms::ControlProperties p = forms::ParseProperties("Caption=A b; AutoSize; Max=400 ", {});
    QCOMPARE(p.caption, std::string("A b"));
    QVERIFY(p.autoSize);
}

QTEST_MAIN(FormsRuntimeTest)
#include "forms_runtime_test.moc"
