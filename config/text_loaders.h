#pragma once
#include <string>

#include "state/main_module.h"

namespace pellomire {

// The help text's file in the program's own directory.
inline constexpr char HelpFileName[] = "Help.dat";

// Puts the information text named by the configuration, from the program's own
// directory, into the information text box; a missing file loads nothing.
void LoadInfoText(MainModule& m, const std::string& FileName);
// Puts Help.dat from the program's own directory into the help label and sets
// up the help scroll bar.
void LoadHelp(MainModule& m);

} // namespace pellomire
