#pragma once
#include <string>
#include <vector>

#include "platform/system/file_slot.h"
#include "state/main_module.h"

namespace pellomire {

// The line that begins the section, exactly so and alone on its line.
inline constexpr char SetupHeader[] = "[Pellomire]";

// The header of a language's section, "[Pellomire.de]" for "de": the same
// lines as [Pellomire], read instead of it by a user of that language.
std::string LanguageHeader(const std::string& language);

// A section of autorun.inf: the language it is for ("" for [Pellomire]) and
// the line of its header.
struct SetupSection {
    std::string language;
    int header = 0;
};

// The sections of the open file `slot`, in the order of their headers, each
// language's first header only; the slot is left at the file's end. A header
// is [Pellomire] or [Pellomire.LANGUAGE] exactly, LANGUAGE a name such as de
// or pt_BR in the letter case the environment gives it (os::LanguagesOf).
std::vector<SetupSection> FindSections(os::FileSlot& slot);

// The section a user of `languages` (most wanted first) reads: the first
// language's that the file holds, else [Pellomire]; nullptr when there is none.
const SetupSection* ChooseSection(const std::vector<SetupSection>& sections, const std::vector<std::string>& languages);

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

// Reads the section of autorun.inf in the root of the medium that holds the
// current directory that the user's languages choose (ChooseSection) into the
// shared state, its language into SetupLanguage.
void ReadSetup(MainModule& m);

} // namespace pellomire
