#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include "platform/system/languages.h"

namespace forms {

namespace {

// Where the build puts the compiled translations, pellomire_LL[_CC].qm.
const QString Folder = QStringLiteral(":/translations");
const QString Prefix = QStringLiteral("pellomire_");
const QString Suffix = QStringLiteral(".qm");

// The translator lives as a child of the application, found again by name.
const QString TranslatorName = QStringLiteral("pellomire-translation");

QString FileOf(const std::string& language) {
    return Folder + '/' + Prefix + QString::fromStdString(language) + Suffix;
}

bool IsLanguageName(const std::string& language) {
    if (language.empty()) return false;
    for (const char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    return true;
}

} // namespace

std::vector<std::string> TranslatedLanguages() {
    std::vector<std::string> languages;
    const QStringList files = QDir(Folder).entryList({Prefix + '*' + Suffix}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        languages.push_back(file.mid(Prefix.size(), file.size() - Prefix.size() - Suffix.size()).toStdString());
    return languages;
}

std::string InstallTranslation(const std::vector<std::string>& languages) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return {};
    // Deleting a translator takes it out of the application's.
    delete app->findChild<QTranslator*>(TranslatorName, Qt::FindDirectChildrenOnly);
    for (const std::string& language : languages) {
        // Only the exact file: QTranslator's own fall-back search is not asked.
        if (!IsLanguageName(language) || !QFile::exists(FileOf(language))) continue;
        auto* translator = new QTranslator(app);
        translator->setObjectName(TranslatorName);
        if (translator->load(FileOf(language)) && QCoreApplication::installTranslator(translator)) return language;
        delete translator;
    }
    return {};
}

std::string InstallUserTranslation() { return InstallTranslation(os::UserLanguages()); }

QString Translated(const char* context, const std::string& text) {
    return QCoreApplication::translate(context, text.c_str());
}

} // namespace forms
