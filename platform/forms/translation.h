#pragma once
// The menu's own texts in the user's language: the translations compiled into
// the program (translations/), one of which is installed at start-up. The
// design tables and the procedures hold the English texts; the runtime
// translates them where it shows them.
#include <string>
#include <vector>

#include <QString>

namespace forms {

// The contexts of the translations: the menus' captions, and the fixed texts
// of the message boxes.
inline constexpr char MenuContext[] = "Menu";
inline constexpr char MessageBoxContext[] = "MessageBox";

// The languages the program has a translation for ("de", "pt_BR", ...).
std::vector<std::string> TranslatedLanguages();

// Installs the translation of the first of `languages` (most wanted first)
// that the program has, in place of one installed before; returns its name,
// or "" when none fits and the texts stay English.
std::string InstallTranslation(const std::vector<std::string>& languages);

// The same for the user's languages (os::UserLanguages), as the program starts.
std::string InstallUserTranslation();

// `text` of `context` in the installed language; `text` itself without one.
QString Translated(const char* context, const std::string& text);

} // namespace forms
