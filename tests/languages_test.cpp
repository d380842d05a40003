// A medium in several languages: the section of autorun.inf that the user's
// languages choose (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), its information
// text, the help text and the pictures and colours of its language, and the
// errors of a language's section at its own lines.
#include <QtTest>

#include "tests/support/medium_fixture.h"
#include "tests/support/medium_pictures.h"
#include "tests/support/test_run.h"

using testsupport::Lines;
using testsupport::MediumFixture;
using testsupport::TestRun;

namespace {

// The variables that give the user's languages, set for one case and put back
// as they were when it ends.
class LanguageEnvironment {
public:
    // "NAME=value" each; the other variables of the four are unset.
    explicit LanguageEnvironment(const QStringList& settings) {
        for (const char* name : Names) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        for (const QString& setting : settings) {
            const int equals = setting.indexOf('=');
            qputenv(setting.left(equals).toLatin1().constData(), setting.mid(equals + 1).toLatin1());
        }
    }
    ~LanguageEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
    }
    LanguageEnvironment(const LanguageEnvironment&) = delete;
    LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;

private:
    static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

// One section: its header, its information file and one program titled `title`.
std::string SectionText(const std::string& header, const std::string& info, const std::string& title) {
    return Lines({header, info, "1", "Shadow", "Title=" + title + ";", "Start=setup.sh;"});
}

// A medium with a plain section, German, Swiss German and Brazilian
// Portuguese ones, a section for IT that no user's language matches (the
// letter case of a language is taken as written), a help text in German and
// one information text for each section.
struct LanguagesMedium {
    LanguagesMedium() {
        fixture.Write("autorun.inf", SectionText("[Pellomire.de]", "Info.de.txt", "Installieren") +
                                         Lines({"; a comment between sections"}) +
                                         SectionText("[Pellomire]", "Info.txt", "Install") +
                                         SectionText("[Pellomire.IT]", "Info.txt", "Installa") +
                                         SectionText("[Pellomire.de_CH]", "Info.de_CH.txt", "Installiere") +
                                         SectionText("[Pellomire.pt_BR]", "Info.pt_BR.txt", "Instalar"));
        fixture.Write("Help.dat", "Help");
        fixture.Write("Help.de.dat", "Hilfe");
        for (const char* language : {"", ".de", ".de_CH", ".pt_BR"})
            fixture.Write(std::string("Info") + language + ".txt", std::string("Information") + language);
    }
    MediumFixture fixture;
};

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void the_users_languages_choose_the_section_data();
    void the_users_languages_choose_the_section();
    void a_language_section_fails_at_its_own_lines_data();
    void a_language_section_fails_at_its_own_lines();
    void a_languages_pictures_and_colours_stand_before_the_skins();
};

void LanguagesTest::the_users_languages_choose_the_section_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language"); // of the section read
    QTest::addColumn<QString>("title");    // of its program
    QTest::addColumn<QString>("info");     // the information text
    QTest::addColumn<QString>("help");     // the help text
    QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << "de" << "Installieren" << "Information.de"
                            << "Hilfe";
    QTest::newRow("Austrian German falls back to German")
        << QStringList{"LANG=de_AT.UTF-8"} << "de" << "Installieren" << "Information.de" << "Hilfe";
    QTest::newRow("Swiss German, with German help") << QStringList{"LC_MESSAGES=de_CH.UTF-8", "LANG=it_IT.UTF-8"}
                                                     << "de_CH" << "Installiere" << "Information.de_CH" << "Hilfe";
    QTest::newRow("the first language of the list is missing")
        << QStringList{"LANGUAGE=fr_FR:pt_BR:de", "LANG=de_DE.UTF-8"} << "pt_BR" << "Instalar"
        << "Information.pt_BR" << "Help";
    QTest::newRow("LC_ALL before LANG") << QStringList{"LC_ALL=pt_BR.UTF-8", "LANG=de_DE.UTF-8"} << "pt_BR"
                                        << "Instalar" << "Information.pt_BR" << "Help";
    QTest::newRow("Italian falls back to the plain section")
        << QStringList{"LANG=it_IT.UTF-8"} << "" << "Install" << "Information" << "Help";
    QTest::newRow("a language in other letters matches no section")
        << QStringList{"LANGUAGE=DE:it"} << "" << "Install" << "Information" << "Help";
    QTest::newRow("C") << QStringList{"LANG=C"} << "" << "Install" << "Information" << "Help";
    QTest::newRow("no language at all") << QStringList{} << "" << "Install" << "Information" << "Help";
}

void LanguagesTest::the_users_languages_choose_the_section() {
    QFETCH(QStringList, environment);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, info);
    QFETCH(QString, help);
    LanguagesMedium medium;
    const LanguageEnvironment languages(environment);
    TestRun run(medium.fixture.Root(), medium.fixture.Root());
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    QCOMPARE(QString::fromStdString(run.m.SetupLanguage), language);
    QCOMPARE(run.m.ProgramTitles, std::vector<std::string>{title.toStdString()});
    QCOMPARE(QString::fromStdString(run.m.MainForm("InfoText").Text()), info);
    QCOMPARE(QString::fromStdString(run.m.MainForm("HelpLabel").Caption()), help);
}

// A chosen section is read by the rules of [Pellomire] and fails as it does,
// at its own lines; a user of another language reads [Pellomire] and starts.
void LanguagesTest::a_language_section_fails_at_its_own_lines_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("error"); // after "pellomire: MEDIUM/autorun.inf, "
    const std::string plain = SectionText("[Pellomire]", "None", "Install");
    QTest::newRow("a count after the plain section")
        << QByteArray::fromStdString(plain + Lines({"[Pellomire.de]", "None", "drei"}))
        << "line 9: the program count \"drei\" is not a whole number";
    QTest::newRow("a short title line before the plain section")
        << QByteArray::fromStdString(Lines({"[Pellomire.de]", "None", "1", "Shadow", "Titel"}) + plain)
        << "line 5: a title line needs at least 7 characters, found \"Titel\"";
    QTest::newRow("the file ends in the section")
        << QByteArray::fromStdString(plain + Lines({"[Pellomire.de]", "None", "2", "Lift", "25", "Title=A;"}))
        << "line 13: the file ends where the command line of program 1 was expected";
    QTest::newRow("the section's first header counts")
        << QByteArray::fromStdString(Lines({"[Pellomire.de]", "None", "-1"}) + plain +
                                     SectionText("[Pellomire.de]", "None", "Installieren"))
        << "line 3: the program count \"-1\" is negative";
}

void LanguagesTest::a_language_section_fails_at_its_own_lines() {
    QFETCH(QByteArray, setup);
    QFETCH(QString, error);
    MediumFixture medium;
    medium.Write("autorun.inf", setup.toStdString());
    medium.Write("Help.dat", "Help");
    {
        const LanguageEnvironment german({"LANG=de_DE.UTF-8"});
        TestRun run(medium.Root(), medium.Root());
        run.Load();
        QVERIFY(run.Ended());
        QCOMPARE(QString::fromStdString(run.ReportedError()),
                 QString::fromStdString("pellomire: " + medium.Root() + "/autorun.inf, ") + error);
    }
    const LanguageEnvironment italian({"LANG=it_IT.UTF-8"});
    TestRun run(medium.Root(), medium.Root());
    run.Load();
    QVERIFY2(!run.Ended(), run.ReportedError().c_str());
    QCOMPARE(run.m.ProgramTitles, std::vector<std::string>{"Install"});
}

// skin/de/ holds a background and colours.txt: a German user sees them, the
// plain section's user sees skin/'s own.
void LanguagesTest::a_languages_pictures_and_colours_stand_before_the_skins() {
    testsupport::PicturesMedium medium;
    medium.fixture.Write("My Disc/autorun.inf", SectionText("[Pellomire]", "None", "Install") +
                                            SectionText("[Pellomire.de]", "None", "Installieren"));
    const QSize size = testsupport::OwnSize("background");
    medium.Picture("background.png", testsupport::Flat(size, qRgb(0, 0, 255)));
    medium.Picture("de/background.png", testsupport::Flat(size, testsupport::Magenta));
    medium.File("colours.txt", "title = #102030\n");
    medium.File("de/colours.txt", "hot-title = #405060\n");
    struct Case {
        const char* lang;
        QRgb background;
        bool german; // skin/de/colours.txt stands for skin/colours.txt whole
    };
    const Case cases[] = {{"de_AT.UTF-8", testsupport::Magenta, true}, {"it_IT.UTF-8", qRgb(0, 0, 255), false}};
    for (const Case& c : cases) {
        const LanguageEnvironment languages({QString("LANG=") + c.lang});
        TestRun run(medium.root, medium.root);
        run.Load();
        QVERIFY2(!run.Ended(), run.ReportedError().c_str());
        const QImage shown = run.runtime.Pictures().ForScreen("P1", 1).toImage();
        QCOMPARE(shown.pixel(0, 0), c.background);
        QCOMPARE(run.m.ProgramHoverColor == forms::RGB(0x40, 0x50, 0x60), c.german);
        QCOMPARE(run.m.ProgramTextColor == forms::RGB(0x10, 0x20, 0x30), !c.german);
    }
}

QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
