#pragma once
#include <string>

#include "state/main_module.h"

namespace pellomire {

// The help text's file in the program's own directory.
inline constexpr char HelpFileName[] = "Help.dat";

// Puts the information text named by the configuration, from the program's own
// directory, into the information text box; a missing file loads nothing.
void LoadInfoText(MainModule& m, const std::string& FileName);
// The name of a file of a section's language ("" for [Pellomire]) below
// `folder`: `before` + "de_AT" + `after`, else the same with "de", when
// `folder` holds a regular file of that name (in any letter case, as every
// name of the medium is found); else `otherwise`.
std::string LanguageFile(const std::string& folder, const std::string& language, const std::string& before,
                         const std::string& after, const std::string& otherwise);
// The help text of a section's language: Help.de_AT.dat, Help.de.dat or Help.dat.
std::string HelpFileFor(const std::string& folder, const std::string& language);
// Puts the help text of the section's language (HelpFileFor) from the
// program's own directory into the help label and sets up the help scroll bar.
void LoadHelp(MainModule& m);

} // namespace pellomire
