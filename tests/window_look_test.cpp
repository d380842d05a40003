// The skin: each lit button covers exactly its resting twin, and the list sits
// on the skin without a seam; the rectangles that pellomire-design writes for
// the picture generator and the end-to-end tests are where the window puts its
// controls.
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include "interaction/help_panel.h"
#include "interaction/hover.h"
#include "interaction/main_buttons.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"
#include "window/window_design.h"

using testsupport::Lines;

namespace {

// The window as the screen shows it: at a scale of 2 (QT_SCALE_FACTOR) its
// picture has twice the pixels of the design's rectangles.
struct Started : testsupport::StartedMenu {
    Started() : StartedMenu(testsupport::MenuMedium{1, false, false}) {}
    QImage Grab() { return f().Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int Scale() { return qRound(f().Widget()->devicePixelRatioF()); }
    // The pixels of a control's rectangle in the picture.
    QRect Shown(const QRect& r) { return QRect(r.topLeft() * Scale(), r.size() * Scale()); }
};

// The smallest rectangle that holds every pixel where the two pictures differ.
QRect Difference(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void lit_buttons_cover_their_resting_twins_data();
    void lit_buttons_cover_their_resting_twins();
    void list_area_meets_the_skin_without_a_seam();
    void design_rectangles_are_where_the_window_puts_its_controls();
    void information_text_always_shows_its_scroll_bar();
};

void WindowLookTest::lit_buttons_cover_their_resting_twins_data() {
    QTest::addColumn<int>("button");
    for (int i = 0; i < pellomire::IdleButton; ++i) QTest::newRow(qPrintable(QString("button %1").arg(i))) << i;
}

void WindowLookTest::lit_buttons_cover_their_resting_twins() {
    QFETCH(int, button);
    Started s;
    pellomire::MainModule& m = s.run->m;
    if (button == pellomire::HelpCloseButton) pellomire::SlideHelpPanel(m);
    const QImage rest = s.Grab();
    pellomire::UnderButton_MouseMove(m, button, 0, 0, 0, 0);
    const QImage hot = s.Grab();
    const QRect changed = Difference(rest, hot);
    const QRect picture = s.Shown(m.MainForm("MainButtons", button).Widget()->geometry());
    QVERIFY2(!changed.isEmpty(), "the lit picture looks like the resting button");
    QVERIFY2(picture.contains(changed), qPrintable(QString("changed pixels %1,%2 %3x%4 outside the button %5,%6 %7x%8")
                                                       .arg(changed.x()).arg(changed.y()).arg(changed.width())
                                                       .arg(changed.height()).arg(picture.x()).arg(picture.y())
                                                       .arg(picture.width()).arg(picture.height())));
    // The lit twin lines up with the resting button as the window shows it:
    // of the nearby vertical and horizontal offsets, none matches better.
    const QImage lit = hot.copy(picture);
    const auto mismatch = [&](int dx, int dy) {
        long sum = 0;
        for (int y = 0; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x) {
                const QRgb a = lit.pixel(x, y), b = rest.pixel(picture.x() + x + dx, picture.y() + y + dy);
                sum += std::abs(qGray(a) - qGray(b));
            }
        return sum;
    };
    const long aligned = mismatch(0, 0);
    for (const QPoint& d : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)})
        QVERIFY2(aligned < mismatch(d.x(), d.y()),
                 qPrintable(QString("shifted by %1,%2 the lit picture matches better").arg(d.x()).arg(d.y())));
    pellomire::Form_MouseMove(m, 0, 0, 0, 0);
    QCOMPARE(s.Grab(), rest);
}

void WindowLookTest::list_area_meets_the_skin_without_a_seam() {
    Started s;
    const QImage shot = s.Grab();
    const QRect list = s.Shown(s.run->m.MainForm("ProgramsCont", 0).Widget()->geometry());
    const QRgb background = qRgb(46, 46, 46);
    for (const QPoint& p : {list.topLeft() - QPoint(1, 1), list.topRight() + QPoint(1, -1),
                            list.bottomLeft() + QPoint(-1, 1), list.bottomRight() + QPoint(1, 1)})
        QCOMPARE(QColor(shot.pixel(p)), QColor(background));
}

void WindowLookTest::design_rectangles_are_where_the_window_puts_its_controls() {
    // The window as its design builds it, before any code moves a control.
    const std::string folder = std::filesystem::temp_directory_path().string();
    testsupport::TestRun run(folder, folder);
    const forms::Form& f = run.m.MainForm;
    QWidget* window = f.Widget();
    std::ifstream lines(PELLOMIRE_DESIGN_RECTANGLES);
    QVERIFY2(lines, PELLOMIRE_DESIGN_RECTANGLES);
    std::string name;
    int index = 0, x = 0, y = 0, width = 0, height = 0;
    std::size_t count = 0;
    std::map<std::pair<std::string, int>, QRect> listed;
    while (lines >> name >> index >> x >> y >> width >> height) {
        ++count;
        listed[{name, index}] = QRect(x, y, width, height);
        const QWidget* widget = name == f.FormName() ? window : f(name, index).Widget();
        const QRect shown(widget == window ? QPoint(0, 0) : widget->mapTo(window, QPoint(0, 0)), widget->size());
        QVERIFY2(shown == QRect(x, y, width, height),
                 qPrintable(QString("%1(%2) is at %3,%4 %5x%6 in the window, not at %7,%8 %9x%10")
                                .arg(QString::fromStdString(name)).arg(index).arg(shown.x()).arg(shown.y())
                                .arg(shown.width()).arg(shown.height()).arg(x).arg(y).arg(width).arg(height)));
    }
    QVERIFY(lines.eof());
    QCOMPARE(count, pellomire::MainFormDesign().controls.size() + 1);

    // A few of them worked out by hand from the design's twips, 15 to a
    // pixel, each edge rounded to the nearest pixel on its own, a contained
    // control's from its container's place in the window.
    struct Expected {
        const char* name;
        int index;
        QRect rect;
    };
    const Expected byHand[] = {
        // 6000 x 3900
        {"MainForm", -1, QRect(0, 0, 400, 260)},
        // 2160, 720, 3135 x 2460: right 5295 (353), bottom 3180 (212)
        {"InfoText", -1, QRect(144, 48, 209, 164)},
        // in ProgramsCont(0) at 144, 48: 2940, 0, 195 x 2460: 196 to 209
        {"ProgramsScroll", -1, QRect(340, 48, 13, 164)},
        // 555, 905, 960 x 480: top 60.3 (60), right 1515 (101), bottom 1385 (92.3)
        {"MainButtons", 3, QRect(37, 60, 64, 32)},
        // in HelpImage(5) at 41, 41 (615 twips): 4560, 0, 200 x 2055: 304 to 317.3 (317), 137 high
        {"HelpScroll", -1, QRect(345, 41, 13, 137)},
        // in HelpImage(0) at 0, 0: 4335, 2775, 960 x 480: 289 to 353, 185 to 217
        {"MainButtons", 7, QRect(289, 185, 64, 32)},
        // 1680, 330, 4020 x 3240: 112 to 380, 22 to 238
        {"AboutImage", -1, QRect(112, 22, 268, 216)},
        // 5040, 240, 615 x 255: 336 to 377, 16 to 33
        {"UnderButton", 8, QRect(336, 16, 41, 17)},
    };
    for (const Expected& e : byHand) {
        const auto it = listed.find({e.name, e.index});
        QVERIFY2(it != listed.end(), e.name);
        QVERIFY2(it->second == e.rect, qPrintable(QString("%1(%2) is listed at %3,%4 %5x%6")
                                                      .arg(e.name).arg(e.index).arg(it->second.x())
                                                      .arg(it->second.y()).arg(it->second.width())
                                                      .arg(it->second.height())));
    }
}

void WindowLookTest::information_text_always_shows_its_scroll_bar() {
    Started s;
    forms::Control& info = s.run->m.MainForm("InfoText");
    info.SetText("A short text.");
    pellomire::MainButtons_Click(s.run->m, pellomire::InfoButton);
    auto* box = qobject_cast<QPlainTextEdit*>(info.Widget());
    QVERIFY(box);
    QScrollBar* bar = box->verticalScrollBar();
    // Shown while the text fits, but disabled.
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(!bar->isEnabled());
    const int width = box->viewport()->width();
    std::string text;
    for (int line = 0; line < 60; ++line) text += "A line of a long information text.\r\n";
    info.SetText(text);
    QTRY_VERIFY(bar->isEnabled());
    QVERIFY(bar->isVisible());
    // The lines keep their width: nothing re-wraps as the text grows.
    QCOMPARE(box->viewport()->width(), width);
    info.SetText("Short again.");
    QTRY_VERIFY(!bar->isEnabled());
    QVERIFY(bar->isVisible());
}

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
