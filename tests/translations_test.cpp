// The menu's own texts in the user's language: every translation complete,
// the choice among them by the user's languages, and the Utilities menu and an
// error box as the user sees them. The program is run by ctest under several
// environments; PELLOMIRE_EXPECTED_LANGUAGE names the language each should
// show ("de"; English when unset).
#include <map>
#include <set>
#include <utility>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QtTest>

#include "menu/utilities_menu.h"
#include "platform/forms/desktop_services.h"
#include "platform/forms/translation.h"
#include "platform/system/languages.h"
#include "tests/support/started_menu.h"
#include "tests/support/test_run.h"
#include "window/window_design.h"

namespace {

using Entry = std::pair<QString, QString>; // context, source text

// What every translation must translate: the menus' captions of the design
// and the boxes' fixed texts.
std::set<Entry> SourceTexts() {
    std::set<Entry> texts;
    for (const forms::MenuDesign& row : pellomire::MenusFormDesign().menus)
        if (row.caption != "-") texts.insert({forms::MenuContext, QString::fromStdString(row.caption)});
    for (const std::string& text : forms::MessageBoxTexts())
        texts.insert({forms::MessageBoxContext, QString::fromStdString(text)});
    return texts;
}

// The finished entries of a .ts file; each unfinished, empty or obsolete one,
// and a file that is no translation, adds to `problems`.
std::set<Entry> FinishedEntries(const QString& path, QStringList& problems) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) problems << path + ": cannot be read";
    QXmlStreamReader xml(&file);
    std::set<Entry> entries;
    QString context, source;
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            const QString translation = xml.readElementText();
            if (type.isEmpty() && !translation.isEmpty())
                entries.insert({context, source});
            else
                problems << QString("%1: %2 \"%3\" is %4").arg(path, context, source, type.isEmpty() ? "empty" : type);
        }
    }
    if (xml.hasError()) problems << path + ": " + xml.errorString();
    return entries;
}

QString Expected() { return qEnvironmentVariable("PELLOMIRE_EXPECTED_LANGUAGE", "en"); }

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void every_translation_is_complete();
    void utilities_menu_in_the_users_language();
    void error_box_in_the_users_language();
    void choosing_a_translation_data();
    void choosing_a_translation();
};

void TranslationsTest::initTestCase() {
    // As the program starts: the toolkit installs the translation of the environment.
    QCoreApplication::setApplicationName("Pellomire");
    testsupport::PrepareFonts();
}

void TranslationsTest::every_translation_is_complete() {
    const QDir folder(PELLOMIRE_TRANSLATIONS);
    const QStringList files = folder.entryList({"pellomire_*.ts"}, QDir::Files, QDir::Name);
    QStringList languages;
    for (const QString& file : files) {
        languages << file.mid(10, file.size() - 13);
        QStringList problems;
        const std::set<Entry> entries = FinishedEntries(folder.filePath(file), problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY2(entries == SourceTexts(), qPrintable(file + " translates other texts than the menu has"));
    }
    // Each is compiled into the program, and the languages shipped are there.
    QStringList compiled;
    for (const std::string& language : forms::TranslatedLanguages()) compiled << QString::fromStdString(language);
    QCOMPARE(compiled, languages);
    for (const char* language : {"de", "es", "fr", "it", "nl", "pl", "pt_BR"})
        QVERIFY2(languages.contains(language), language);
}

void TranslationsTest::utilities_menu_in_the_users_language() {
    const std::map<QString, QString> menus{
        {"en", "Utilities (disabled), -, Shutdown [ShutDown Computer, Restart Computer, Restart Linux], "
               "CD-Rom [Eject CD (disabled), Insert CD (disabled), CD Information (disabled)]"},
        {"de", "Dienstprogramme (disabled), -, Herunterfahren [Computer herunterfahren, Computer neu starten, "
               "Linux neu starten], CD-ROM [CD auswerfen (disabled), CD einlegen (disabled), "
               "CD-Informationen (disabled)]"},
    };
    testsupport::StartedMenu s(testsupport::MenuMedium{2});
    pellomire::PopUpUtilitiesMenu(s.m());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(testsupport::DescribeMenu(*menu), menus.at(Expected()));
    // The design's captions stay English; the menu shows them translated.
    QCOMPARE(s.m().MenusForm("MenuComm", 0).Caption(), std::string("ShutDown Computer"));
    // Drawn: the sub-menu is as wide as its longest caption, in the language shown.
    QMenu* shutdown = menu->actions().at(2)->menu();
    QVERIFY(shutdown);
    shutdown->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(shutdown));
    const QImage image = shutdown->grab().toImage();
    QVERIFY(image.width() >= shutdown->fontMetrics().horizontalAdvance(shutdown->actions().at(0)->text()));
    QVERIFY(image.width() == shutdown->width());
    shutdown->close();
    menu->close();
}

void TranslationsTest::error_box_in_the_users_language() {
    // English: the report alone, as the box always was; German: a lead above it.
    const std::map<QString, std::pair<QString, QString>> boxes{
        {"en", {"", "OK"}},
        {"de", {"Ein Fehler ist aufgetreten.", "OK"}},
    };
    const auto& [lead, button] = boxes.at(Expected());
    // The report keeps its words: it quotes the medium and names its files.
    const QString report = "pellomire: autorun.inf: no line is exactly [Pellomire]";
    QMessageBox box;
    forms::BuildErrorBox(box, report.toStdString());
    QCOMPARE(box.windowTitle(), QString("Pellomire"));
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.text(), lead.isEmpty() ? report : lead);
    QCOMPARE(box.informativeText(), lead.isEmpty() ? QString() : report);
    QCOMPARE(box.buttons().size(), 1);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), button);
}

void TranslationsTest::choosing_a_translation_data() {
    QTest::addColumn<QString>("languages"); // as LANGUAGE gives them
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("eject");
    QTest::newRow("German") << "de_DE.UTF-8" << "de" << "CD auswerfen";
    QTest::newRow("Austrian German falls back to German") << "de_AT.UTF-8" << "de" << "CD auswerfen";
    QTest::newRow("first language missing") << "ja_JP:fr_FR" << "fr" << "Éjecter le CD";
    QTest::newRow("Brazilian Portuguese") << "pt_BR.UTF-8" << "pt_BR" << "Ejetar o CD";
    QTest::newRow("Portugal's Portuguese has none") << "pt_PT.UTF-8" << "" << "Eject CD";
    QTest::newRow("Spanish") << "es_ES" << "es" << "Expulsar el CD";
    QTest::newRow("Italian") << "it_IT" << "it" << "Espelli il CD";
    QTest::newRow("Dutch") << "nl_NL" << "nl" << "Cd uitwerpen";
    QTest::newRow("Polish") << "pl_PL" << "pl" << "Wysuń płytę CD";
    QTest::newRow("Japanese has none") << "ja_JP.UTF-8" << "" << "Eject CD";
    QTest::newRow("C") << "C" << "" << "Eject CD";
    QTest::newRow("a name that leads elsewhere") << "../de" << "" << "Eject CD";
}

void TranslationsTest::choosing_a_translation() {
    QFETCH(QString, languages);
    QFETCH(QString, chosen);
    QFETCH(QString, eject);
    const std::string installed = forms::InstallTranslation(os::LanguagesOf(languages.toStdString()));
    const QString shown = forms::Translated(forms::MenuContext, "Eject CD");
    // The environment's own, for the tests after this one.
    forms::InstallUserTranslation();
    QCOMPARE(QString::fromStdString(installed), chosen);
    QCOMPARE(shown, eject);
}

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
