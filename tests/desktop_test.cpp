// The window on the desktop: centring, dragging by the surface, the Utilities
// menu and its shut-down requests, and what assistive technology is told.
#include <filesystem>

#include <QAccessible>
#include <QMenu>
#include <QtTest>

#include "interaction/hover.h"
#include "interaction/main_buttons.h"
#include "interaction/window_placement.h"
#include "menu/utilities_menu.h"
#include "platform/runtime_error.h"
#include "platform/window_manager.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

struct Started : testsupport::StartedMenu {
    Started() : StartedMenu(testsupport::MenuMedium{2}) {}
    QWindow* window() { return f().Widget()->windowHandle(); }
    std::string Calls() {
        std::string text;
        for (const auto& c : run->windows.calls) text += (text.empty() ? "" : ", ") + c;
        run->windows.calls.clear();
        return text;
    }
};

QPoint Pixel(double x, double y) { return QPoint(static_cast<int>(x / 15), static_cast<int>(y / 15)); }

// The popup's items, "-" for a separator, "(disabled)" after a greyed one,
// a sub-menu's items in brackets.
QString Describe(const QMenu& menu) {
    QStringList items;
    for (QAction* action : menu.actions()) {
        QString text = action->isSeparator() ? "-" : action->text();
        if (!action->isEnabled()) text += " (disabled)";
        if (action->menu()) text += " [" + Describe(*action->menu()) + "]";
        items << text;
    }
    return items.join(", ");
}

QAction* Find(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* inner = Find(*action->menu(), text)) return inner;
    }
    return nullptr;
}

} // namespace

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
    void buttons_and_titles_have_accessible_names();
};

void DesktopTest::centred_on_the_screen() {
    // The test's offscreen screen is 800 x 600 pixels: 12000 x 9000 twips.
    Started s;
    QCOMPARE(s.m().Runtime.ScreenWidth(), 12000.0);
    QCOMPARE(s.f().Left(), 3000.0f);
    QCOMPARE(s.f().Top(), 2550.0f);
    QCOMPARE(s.f().Widget()->pos(), QPoint(200, 170));
    s.f().SetLeft(15);
    s.f().SetTop(30);
    pellomire::Form_DblClick(s.m());
    QCOMPARE(s.f().Widget()->pos(), QPoint(200, 170));
}

void DesktopTest::never_maximised_and_centred_again() {
    Started s;
    s.f().SetLeft(150);
    s.f().SetTop(150);
    s.f().SetWindowState(2);
    QTRY_COMPARE(s.f().WindowState(), 0);
    QTRY_COMPARE(s.f().Widget()->pos(), QPoint(200, 170));
    QCOMPARE(s.f().Widget()->size(), QSize(400, 260));
    // Minimised, moved meanwhile, and back: centred.
    pellomire::MainButtons_Click(s.m(), 5);
    QTRY_COMPARE(s.f().WindowState(), 1);
    s.f().SetLeft(150);
    s.f().SetWindowState(0);
    QTRY_COMPARE(s.f().Widget()->pos(), QPoint(200, 170));
}

void DesktopTest::presses_that_drag_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("popup");
    const QString drag = "ReleaseCapture, SendMessageA 161 2 0";
    QTest::newRow("left on the surface") << "surface" << 1 << drag << false;
    QTest::newRow("left on the help panel") << "help" << 1 << drag << false;
    QTest::newRow("left on the help text") << "helptext" << 1 << drag << false;
    QTest::newRow("left on a hot button") << "button" << 1 << "" << false;
    QTest::newRow("left on the text box") << "text" << 1 << "" << false;
    QTest::newRow("left on the list area") << "list" << 1 << "" << false;
    QTest::newRow("left on a title") << "title" << 1 << "" << false;
    QTest::newRow("right on the surface") << "surface" << 2 << "" << true;
    QTest::newRow("middle on the surface") << "surface" << 4 << "" << true;
    QTest::newRow("right on the help panel") << "help" << 2 << "" << true;
    QTest::newRow("right on a title") << "title" << 2 << "" << false;
}

void DesktopTest::presses_that_drag() {
    QFETCH(QString, place);
    QFETCH(int, button);
    Started s;
    QPoint at = Pixel(300, 3700);  // the window's surface, below the buttons
    if (place == "help" || place == "helptext") {
        pellomire::MainButtons_Click(s.m(), 4);
        at = place == "help" ? Pixel(300, 3700) : Pixel(1500, 700);
    } else if (place == "button") {
        pellomire::UnderButton_MouseMove(s.m(), 0, 0, 0, 0, 0);
        at = Pixel(700, 3000);
    } else if (place == "text") {
        pellomire::MainButtons_Click(s.m(), 3);
        at = Pixel(3000, 1500);
    } else if (place == "list") {
        at = Pixel(3000, 800);
    } else if (place == "title") {
        at = Pixel(3000, 720 + 820 + 100);
    }
    const Qt::MouseButton qtButton = button == 1 ? Qt::LeftButton : button == 2 ? Qt::RightButton : Qt::MiddleButton;
    const QPoint before = s.f().Widget()->pos();
    QTest::mousePress(s.window(), qtButton, {}, at);
    QTEST(QString::fromStdString(s.Calls()), "calls");
    QFETCH(bool, popup);
    QWidget* menu = QApplication::activePopupWidget();
    QCOMPARE(menu != nullptr, popup);
    if (menu) menu->close();
    else QTest::mouseRelease(s.window(), qtButton, {}, at);
    QCOMPARE(s.f().Widget()->pos(), before);
}

void DesktopTest::drag_layer_moves_the_window_itself_without_a_window_manager() {
    Started s;
    forms::DesktopWindowManager windows;
    const QPoint start = s.f().Widget()->pos();
    // A press and release without travel moves nothing.
    QTest::mousePress(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    windows.ReleaseCapture();
    windows.SendMessageA(s.f().hWnd(), forms::WM_NCLBUTTONDOWN, forms::HTCAPTION, 0);
    QTest::mouseRelease(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    QCOMPARE(s.f().Widget()->pos(), start);
    // The offscreen platform has no window manager: the layer follows the pointer.
    QTest::mousePress(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    windows.SendMessageA(s.f().hWnd(), forms::WM_NCLBUTTONDOWN, forms::HTCAPTION, 0);
    // The pointer travels on the screen; the window follows it.
    const QPoint pressed = start + QPoint(20, 240);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(s.window(), pressed + QPoint(5 * step, 3 * step) - s.f().Widget()->pos());
    QTRY_COMPARE(s.f().Widget()->pos(), start + QPoint(50, 30));
    QTest::mouseRelease(s.window(), Qt::LeftButton, {}, QPoint(20, 240));
    const QPoint dropped = s.f().Widget()->pos();
    QTest::mouseMove(s.window(), QPoint(10, 10));
    QTest::qWait(50);
    QCOMPARE(s.f().Widget()->pos(), dropped);
    QCOMPARE(s.f().Left(), static_cast<float>(dropped.x() * 15));
    // The window manager may swallow the release, as the layer does after a
    // move of its own: the pointer then lights up what it passes over all the
    // same, and one click on a lit button works.
    QTest::mouseMove(s.window(), Pixel(3000, 720 + 820 + 100));
    QTRY_VERIFY(s.m().HotProgram->Index() != s.m().ProgramCount);
    const QPoint info = s.f()("UnderButton", 3).Widget()->geometry().center();
    QTest::mouseMove(s.window(), info);
    QTRY_VERIFY(s.f()("MainButtons", 3).Visible());
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, info);
    QTRY_VERIFY(s.f()("InfoText").Visible());
}

void DesktopTest::utilities_menu() {
    Started s;
    QTest::mousePress(s.window(), Qt::RightButton, {}, Pixel(300, 3700));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(Describe(*menu), QString("Utilities (disabled), -, Shutdown [ShutDown Computer, Restart Computer, "
                                      "Restart Windows], CD-Rom [Eject CD, Insert CD, CD Information]"));
    // The CD-Rom items have no handler: choosing one changes nothing.
    for (const char* item : {"Eject CD", "Insert CD", "CD Information"}) Find(*menu, item)->trigger();
    QVERIFY(s.run->power.flags.empty());
    QVERIFY(!s.run->Ended());
    menu->close();
}

void DesktopTest::shut_down_requests_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("flags");
    QTest::newRow("shut down") << "ShutDown Computer" << 1;
    QTest::newRow("restart") << "Restart Computer" << 2;
    QTest::newRow("restart windows") << "Restart Windows" << 3;
}

void DesktopTest::shut_down_requests() {
    QFETCH(QString, item);
    QFETCH(int, flags);
    Started s;
    pellomire::PopUpUtilitiesMenu(s.m());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    Find(*menu, item)->trigger();
    QCOMPARE(s.run->power.flags, std::vector<int>{flags});
    // No confirmation, and the program does not end itself.
    QVERIFY(!s.run->Ended());
    QVERIFY(s.run->boxes.informations.empty());
    menu->close();
    QVERIFY_THROWS_EXCEPTION(forms::RuntimeError, pellomire::MenuComm_Click(s.m(), 32767));
}

void DesktopTest::buttons_and_titles_have_accessible_names() {
    Started s;
    const std::pair<int, const char*> buttons[] = {{0, "Quit"}, {1, "About"}, {2, "Run"}, {3, "Info"},
                                                   {4, "Help"}, {5, "Minimise"}, {6, "Close"}, {7, "Close help"}};
    for (const auto& [index, name] : buttons) {
        for (const char* array : {"MainButtons", "UnderButton"}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(s.f()(array, index).Widget());
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), QString(name));
            QCOMPARE(face->role(), QAccessible::Button);
        }
    }
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(s.f()("MainPrograms", 1).Widget());
    QCOMPARE(title->text(QAccessible::Name), QString("Program 1"));
    QCOMPARE(title->role(), QAccessible::Button);
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
