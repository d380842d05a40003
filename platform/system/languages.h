#pragma once
// The user's languages, in the order the desktop gives them.
#include <string>
#include <vector>

namespace os {

// The languages of the environment, most wanted first: LANGUAGE (a list
// separated by colons), else LC_ALL, else LC_MESSAGES, else LANG, the first of
// them that is set and not empty. Each entry "ll_CC.codeset@modifier" gives
// "ll_CC" and then "ll"; the C and POSIX locales give none; each name once.
std::vector<std::string> UserLanguages();

// The same for the value of such a variable: "de_AT.UTF-8:fr" gives
// "de_AT", "de", "fr".
std::vector<std::string> LanguagesOf(const std::string& list);

} // namespace os
