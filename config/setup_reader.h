#pragma once
#include "state/main_module.h"

namespace pellomire {

// The line that begins the section, exactly so and alone on its line.
inline constexpr char SetupHeader[] = "[Pellomire]";

// Where the lines of the section stand (1-based line numbers): each at its
// fixed place after the header, the lift step only after the effect line
// Lift, then a title line and a command line for each program.
struct SectionLines {
    int header = 0; // the line of the header; 0 when the file has none

    int Info() const { return header + 1; }
    int Count() const { return header + 2; }
    int Effect() const { return header + 3; }
    int Step() const { return header + 4; }
    int Title(long program, bool lift) const { return Step() + (lift ? 1 : 0) + 2 * static_cast<int>(program); }
    int Command(long program, bool lift) const { return Title(program, lift) + 1; }
};

// A title or command line holds its value between a key of this many
// characters (such as "Title=") and one closing character (such as ";").
inline constexpr long ValueKeyLength = 6;

// Reads the [Pellomire] section of autorun.inf in the root of the medium that
// holds the current directory into the shared state.
void ReadSetup(MainModule& m);

} // namespace pellomire
