/*
 * Turns locale settings into a duplicate-free preference list: the first non-empty environment
 * variable is split at colons, each entry is reduced to its language name, and a name with a
 * region is followed by its bare language.
 */
#include "languages.h"

#include <algorithm>
#include <cstdlib>

namespace os {

namespace {

// "ll_CC" of "ll_CC.codeset@modifier"; empty for C, POSIX or a name that is
// no language.
std::string LanguageOf(std::string entry) {
    // Cutting first lets "C.UTF-8" be recognised as "C" below; without a "." or "@" the whole
    // entry stays.
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (entry.empty() || entry == "C" || entry == "POSIX") return {};
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const std::size_t underscore = entry.find('_');
    const std::string language = entry.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), letter)) return {};
    return entry;
}

} // namespace

std::vector<std::string> LanguagesOf(const std::string& list) {
    std::vector<std::string> languages;
    const auto add = [&languages](const std::string& name) {
        if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.push_back(name);
    };
    std::size_t start = 0;
    while (start <= list.size()) {
        // Capping at the size makes the last entry end the loop; npos + 1 would wrap to 0 and
        // start over.
        const std::size_t colon = std::min(list.find(':', start), list.size());
        const std::string language = LanguageOf(list.substr(start, colon - start));
        if (!language.empty()) {
            // "de_AT:de_DE" gives "de_AT", "de", "de_DE": the bare language precedes the second
            // region.
            add(language);
            const std::size_t underscore = language.find('_');
            if (underscore != std::string::npos) add(language.substr(0, underscore));
        }
        start = colon + 1;
    }
    return languages;
}

std::vector<std::string> UserLanguages() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty value decides even if it yields nothing: LC_ALL=C hides LANG=de_DE.
        if (value && *value) return LanguagesOf(value);
    }
    return {};
}

} // namespace os
