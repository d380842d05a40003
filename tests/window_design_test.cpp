// The design of both forms as the window has it after start-up: every control's
// kind, place, rectangle, tab index, colours, font, pictures, scroll values and
// visibility, and the items of the utilities menu. Where start-up changes a
// design value, the row holds the value start-up leaves.
#include <filesystem>

#include <QtTest>

#include "platform/forms/form.h"
#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"

using testsupport::Lines;

namespace {

QString Number(double value) { return QString::number(value, 'g', 10); }
QString YesNo(bool value) { return value ? "True" : "False"; }

QString NameOf(const forms::Control& c) {
    if (c.GetKind() == forms::Kind::Form) return QString::fromStdString(static_cast<const forms::Form&>(c).FormName());
    const QString name = QString::fromStdString(c.Name());
    return c.Index() < 0 ? name : name + "(" + QString::number(c.Index()) + ")";
}

QString KindOf(forms::Kind kind) {
    switch (kind) {
    case forms::Kind::Form: return "form";
    case forms::Kind::PictureBox: return "picture box";
    case forms::Kind::Label: return "label";
    case forms::Kind::Image: return "image";
    case forms::Kind::TextBox: return "text box";
    case forms::Kind::VScrollBar: return "vertical scroll bar";
    case forms::Kind::Menu: return "menu item";
    }
    return "?";
}

QString ColourOf(forms::Colour c) {
    return QString("RGB(%1, %2, %3)").arg(forms::RedOf(c)).arg(forms::GreenOf(c)).arg(forms::BlueOf(c));
}

QString FontOf(const forms::Control& c) {
    const forms::ControlProperties& p = c.Properties();
    const forms::ControlProperties standard = forms::DefaultProperties(c.GetKind());
    if (p.fontName.empty() && p.fontSize == standard.fontSize && p.fontBold == standard.fontBold)
        return "the runtime's default font";
    return QString::fromStdString(p.fontName.empty() ? "default" : p.fontName) + (p.fontBold ? ", bold, " : ", ") +
           Number(p.fontSize) + " points";
}

QString ItemsOf(const forms::Control& c) {
    QStringList names;
    for (const forms::Control* item : c.MenuItems()) names << NameOf(*item);
    return names.join(", ");
}

// The value of `property` that the control has, written as the tables write it.
QString ValueOf(const forms::Control& c, const QString& property) {
    const forms::ControlProperties& p = c.Properties();
    if (property == "Kind") return KindOf(c.GetKind());
    if (property == "Container") return c.Container() ? NameOf(*c.Container()) : "none";
    if (property == "Rectangle")
        return QString("%1, %2, %3, %4").arg(Number(c.Left()), Number(c.Top()), Number(c.Width()), Number(c.Height()));
    if (property == "Left") return Number(c.Left());
    if (property == "Top") return Number(c.Top());
    if (property == "Width") return Number(c.Width());
    if (property == "Inside size") return Number(c.Width()) + " x " + Number(c.Height());
    if (property == "TabIndex") return c.TabIndex() < 0 ? "none" : QString::number(c.TabIndex());
    if (property == "TabStop") return YesNo(c.TabStop());
    if (property == "Visible") return YesNo(c.Visible());
    if (property == "Enabled") return YesNo(c.Enabled());
    if (property == "Caption") return QString::fromStdString(c.Caption());
    if (property == "Text") return QString::fromStdString(c.Text());
    if (property == "ForeColor") return ColourOf(c.ForeColor());
    if (property == "BackColor") return ColourOf(c.BackColor());
    if (property == "BackStyle") return QString::number(c.BackStyle());
    if (property == "Alignment") return QString::number(c.Alignment());
    if (property == "Font") return FontOf(c);
    if (property == "AutoSize") return YesNo(p.autoSize);
    if (property == "WordWrap") return YesNo(p.wordWrap);
    if (property == "MultiLine") return YesNo(p.multiLine);
    if (property == "VerticalScrollBar") return YesNo(p.verticalScrollBar);
    if (property == "Locked") return YesNo(p.locked);
    if (property == "Picture") return p.picture.empty() ? "none" : QString::fromStdString(p.picture);
    if (property == "Stretch") return YesNo(p.stretch);
    if (property == "Icon") return p.icon.empty() ? "none" : QString::fromStdString(p.icon);
    if (property == "Border") return p.borderStyle == 0 ? "none" : QString::number(p.borderStyle);
    if (property == "Max") return QString::number(c.Max());
    if (property == "Min") return QString::number(c.Min());
    if (property == "Value") return QString::number(c.Value());
    if (property == "SmallChange") return QString::number(c.SmallChange());
    if (property == "LargeChange") return QString::number(c.LargeChange());
    if (property == "Items") return ItemsOf(c);
    return "(no such property in this test)";
}

// "Name" or "Name(index)" of `form`; "" is the form itself.
forms::Control& Find(forms::Form& form, const QString& control) {
    if (control.isEmpty()) return form;
    const qsizetype open = control.indexOf('(');
    if (open < 0) return form(control.toStdString());
    return form(control.left(open).toStdString(), control.mid(open + 1).chopped(1).toInt());
}

} // namespace

class WindowDesignTest : public QObject {
    Q_OBJECT

private:
    testsupport::MediumFixture fixture_;
    std::unique_ptr<testsupport::TestRun> run_;

private slots:
    void initTestCase();
    void design_after_start_up_data();
    void design_after_start_up();
};

// One program with the lift effect, no information text and a help text that
// fits its frame: start-up leaves as many design values as it can.
void WindowDesignTest::initTestCase() {
    fixture_.Write("DISC/autorun.inf", Lines({"[Pellomire]", "None", "1", "Lift", "40", "Title=Program 0;",
                                              "Start=setup 0;"}));
    fixture_.Write("DISC/Help.dat", "Short.");
    const std::string root = std::filesystem::canonical(fixture_.PathOf("DISC")).string();
    run_ = std::make_unique<testsupport::TestRun>(root, root);
    QVERIFY2(run_->LoadAndShow(), run_->ReportedError().c_str());
}

void WindowDesignTest::design_after_start_up_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("values");  // "Property: value"
    const auto mainForm = [](const char* control, const QStringList& values) {
        QTest::newRow(*control ? control : "MainForm") << "MainForm" << control << values;
    };
    const auto menusForm = [](const char* control, const QStringList& values) {
        QTest::newRow(*control ? control : "MenusForm") << "MenusForm" << control << values;
    };
    // The labels' font F.
    const QString fontF = "Font: Arial, bold, 9 points";

    mainForm("", {"Caption: Pellomire", "Border: none", "Inside size: 6000 x 3900", "Picture: P1", "Icon: P2",
              "BackColor: RGB(46, 46, 46)",  // start-up paints the background colour
              "Visible: True"});
    // Start-up hides the help panel just above the window.
    mainForm("HelpImage(0)", {"Kind: picture box", "Container: MainForm", "Rectangle: 0, -3900, 6000, 3900", "TabIndex: 1",
                          "Picture: none", "Visible: False"});
    mainForm("HelpImage(5)", {"Kind: picture box", "Container: HelpImage(0)", "Rectangle: 615, 615, 4770, 2055",
                          "TabIndex: 2", "Picture: P3", "Visible: True"});
    // Start-up sets the value to 0; a help text that fits hides and disables the bar.
    mainForm("HelpScroll", {"Kind: vertical scroll bar", "Container: HelpImage(5)", "Rectangle: 4560, 0, 200, 2055",
                        "TabIndex: 4", "TabStop: True", "Max: 255", "LargeChange: 255", "Value: 0", "Min: 0",
                        "SmallChange: 1", "Visible: False", "Enabled: False"});
    // Start-up centres the label across its frame and gives it the help text;
    // its height follows the text.
    mainForm("HelpLabel", {"Kind: label", "Container: HelpImage(5)", "Left: 97.5", "Top: 0", "Width: 4575", "TabIndex: 3",
                       "Caption: Short.", "ForeColor: RGB(255, 255, 255)", "BackStyle: 0", "AutoSize: True",
                       "WordWrap: True", "Font: the runtime's default font", "Visible: True"});
    // Start-up lays each hit area over its lit picture and hides the picture.
    mainForm("UnderButton(7)", {"Kind: image", "Container: HelpImage(0)", "Rectangle: 4335, 2775, 960, 480",
                            "TabIndex: none", "Picture: none", "Visible: True"});
    mainForm("MainButtons(7)", {"Kind: image", "Container: HelpImage(0)", "Rectangle: 4335, 2775, 960, 480",
                            "TabIndex: none", "Picture: P4", "Visible: False"});
    mainForm("HelpImageM", {"Kind: image", "Container: HelpImage(0)", "Rectangle: 0, 0, 6000, 3915", "TabIndex: none",
                        "Picture: P5", "Stretch: True", "Visible: True"});
    // Start-up gives the text box the list area's rectangle and the background
    // colour, and hides it; "None" leaves its text empty.
    mainForm("InfoText", {"Kind: text box", "Container: MainForm", "Rectangle: 2160, 720, 3135, 2460", "TabIndex: 0",
                      "TabStop: True", "ForeColor: RGB(0, 128, 128)", "BackColor: RGB(46, 46, 46)", "MultiLine: True",
                      "VerticalScrollBar: True", "Locked: True", "Text: ", "Font: the runtime's default font",
                      "Visible: False"});
    mainForm("ProgramsCont(0)", {"Kind: picture box", "Container: MainForm", "Rectangle: 2160, 720, 3135, 2460",
                             "TabIndex: 5", "Picture: none", "BackColor: RGB(46, 46, 46)", "Visible: True"});
    // One program does not scroll: start-up hides the bar.
    mainForm("ProgramsScroll", {"Kind: vertical scroll bar", "Container: ProgramsCont(0)", "Rectangle: 2940, 0, 195, 2460",
                            "TabIndex: 9", "TabStop: True", "LargeChange: 30000", "Value: 0", "Min: 0",
                            "Visible: False"});
    // Start-up brings the inner list to the top, as wide and high as the list area.
    mainForm("ProgramsCont(1)", {"Kind: picture box", "Container: ProgramsCont(0)", "Rectangle: 0, 0, 3135, 2460",
                             "TabIndex: 6", "Picture: none", "BackColor: RGB(46, 46, 46)", "Visible: True"});
    // The list gives the design labels the first title, its colours and the
    // fitted layout of one program: half the list area's height, from its middle.
    mainForm("MainPrograms(0)", {"Kind: label", "Container: ProgramsCont(1)", "Rectangle: 0, 1230, 3135, 1230",
                             "TabIndex: 7", "Caption: Program 0", "ForeColor: RGB(32, 84, 80)",
                             "BackColor: RGB(46, 46, 46)", "Alignment: 2", "BackStyle: 0", fontF, "Visible: True"});
    // With the lift effect the shadow shows, under its title, in black.
    mainForm("MainShadows(0)", {"Kind: label", "Container: ProgramsCont(1)", "Rectangle: 0, 1230, 3135, 270",
                            "TabIndex: 8", "Caption: Program 0", "ForeColor: RGB(0, 0, 0)",
                            "BackColor: RGB(46, 46, 46)", "Alignment: 2", "BackStyle: 0", fontF, "Visible: True"});
    // Start-up hides the about picture.
    mainForm("AboutImage", {"Kind: image", "Container: MainForm", "Rectangle: 1680, 330, 4020, 3240", "TabIndex: none",
                        "Picture: P6", "Visible: False"});
    // The buttons of the window: each hit area takes its lit picture's rectangle.
    struct Button { const char* index; const char* rectangle; const char* picture; };
    for (const Button& b : {Button{"0", "560, 2905, 960, 480", "P7"}, Button{"1", "560, 2265, 960, 480", "P8"},
                            Button{"2", "560, 1585, 960, 480", "P9"}, Button{"3", "555, 905, 960, 480", "P10"},
                            Button{"4", "440, 480, 360, 180", "P11"}, Button{"5", "840, 480, 360, 180", "P12"},
                            Button{"6", "1280, 480, 360, 180", "P13"}}) {
        const QString rectangle = QString("Rectangle: ") + b.rectangle;
        mainForm(qPrintable(QString("UnderButton(%1)").arg(b.index)),
             {"Kind: image", "Container: MainForm", rectangle, "TabIndex: none", "Picture: none", "Visible: True"});
        mainForm(qPrintable(QString("MainButtons(%1)").arg(b.index)),
             {"Kind: image", "Container: MainForm", rectangle, "TabIndex: none", QString("Picture: ") + b.picture,
              "Visible: False"});
    }
    // The idle pair keeps its design.
    mainForm("UnderButton(8)", {"Kind: image", "Container: MainForm", "Rectangle: 5040, 240, 615, 255", "TabIndex: none",
                            "Picture: none", "Visible: True"});
    mainForm("MainButtons(8)", {"Kind: image", "Container: MainForm", "Rectangle: 5280, 240, 375, 255", "TabIndex: none",
                            "Picture: none", "Visible: True"});

    menusForm("", {"Caption: MenusForm", "Icon: none", "Visible: False", "Items: Menustitle"});
    menusForm("Menustitle", {"Kind: menu item", "Caption: Utilities", "Enabled: True",
                         "Items: MenuComm0, Seperator, MenuMenus(0), MenuMenus(1)"});
    // Start-up disables the title item.
    menusForm("MenuComm0", {"Caption: Utilities", "Enabled: False", "Items: "});
    menusForm("Seperator", {"Caption: -", "Enabled: True", "Items: "});
    menusForm("MenuMenus(0)", {"Caption: Shutdown", "Enabled: True", "Items: MenuComm(0), MenuComm(1), MenuComm(2)"});
    menusForm("MenuComm(0)", {"Caption: ShutDown Computer", "Enabled: True", "Items: "});
    menusForm("MenuComm(1)", {"Caption: Restart Computer", "Enabled: True", "Items: "});
    menusForm("MenuComm(2)", {"Caption: Restart Linux", "Enabled: True", "Items: "});
    menusForm("MenuMenus(1)", {"Caption: CD-Rom", "Enabled: True", "Items: MenuComm1(0), MenuComm1(1), MenuComm1(2)"});
    // Start-up disables the CD-Rom items, which have no action.
    menusForm("MenuComm1(0)", {"Caption: Eject CD", "Enabled: False", "Items: "});
    menusForm("MenuComm1(1)", {"Caption: Insert CD", "Enabled: False", "Items: "});
    menusForm("MenuComm1(2)", {"Caption: CD Information", "Enabled: False", "Items: "});
}

void WindowDesignTest::design_after_start_up() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QStringList, values);
    pellomire::MainModule& m = run_->m;
    const forms::Control& c = Find(form == "MainForm" ? m.MainForm : m.MenusForm, control);
    for (const QString& item : values) {
        const qsizetype colon = item.indexOf(": ");
        QVERIFY2(colon > 0, qPrintable("not \"Property: value\": " + item));
        const QString property = item.left(colon);
        QCOMPARE(property + ": " + ValueOf(c, property), item);
    }
}

QTEST_MAIN(WindowDesignTest)
#include "window_design_test.moc"
