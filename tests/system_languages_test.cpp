// The user's languages from the environment, in the order the desktop gives them.
#include <QtTest>

#include "platform/system/languages.h"

// Compares the whole list that os::UserLanguages returns, order included, with the row's expected
// one. Each row starts from a cleared set of the four variables, so neither the tester's own
// locale nor the row before shows through.
class SystemLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void languages_data() {
        QTest::addColumn<QStringList>("environment");  // NAME=VALUE; the four variables are unset otherwise
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"de_DE", "de"};
        QTest::newRow("Austrian German") << QStringList{"LANG=de_AT.UTF-8@euro"} << QStringList{"de_AT", "de"};
        QTest::newRow("a list, each country before its language")
            << QStringList{"LANGUAGE=pt_BR:it:de_AT", "LANG=fr_FR.UTF-8"}
            << QStringList{"pt_BR", "pt", "it", "de_AT", "de"};
        // de_AT brings in de directly after itself; de_DE then adds only its own name, and the
        // last de is already there, so three entries remain.
        QTest::newRow("a language twice") << QStringList{"LANGUAGE=de_AT:de_DE:de"}
                                          << QStringList{"de_AT", "de", "de_DE"};
        QTest::newRow("LC_ALL before LC_MESSAGES before LANG")
            << QStringList{"LC_ALL=nl_NL.UTF-8", "LC_MESSAGES=pl_PL.UTF-8", "LANG=it_IT.UTF-8"}
            << QStringList{"nl_NL", "nl"};
        QTest::newRow("LC_MESSAGES before LANG") << QStringList{"LC_MESSAGES=pl_PL.UTF-8", "LANG=it_IT.UTF-8"}
                                                 << QStringList{"pl_PL", "pl"};
        QTest::newRow("an empty LANGUAGE counts as unset") << QStringList{"LANGUAGE=", "LANG=es_ES.UTF-8"}
                                                           << QStringList{"es_ES", "es"};
        QTest::newRow("C") << QStringList{"LANG=C.UTF-8"} << QStringList{};
        // POSIX, x and 1a give nothing, yet they do not end the list: fr after them is still read.
        QTest::newRow("POSIX and no language in a list") << QStringList{"LANGUAGE=POSIX:x:1a:fr"} << QStringList{"fr"};
        QTest::newRow("nothing set") << QStringList{} << QStringList{};
    }

    void languages() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, languages);
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) qunsetenv(name);
        // The text is split at the first equals sign only. "LANGUAGE=" therefore sets the variable
        // to an empty value instead of leaving it unset, which the row on an empty LANGUAGE needs.
        for (const QString& setting : environment)
            qputenv(setting.section('=', 0, 0).toUtf8().constData(), setting.section('=', 1).toUtf8());
        QStringList found;
        for (const std::string& language : os::UserLanguages()) found << QString::fromStdString(language);
        QCOMPARE(found, languages);
    }
};

QTEST_GUILESS_MAIN(SystemLanguagesTest)
#include "system_languages_test.moc"
