#pragma once
// The colours a medium's skin gives the window's texts, in the file
// skin/colours.txt beside the program (README, "A skin of the medium's own"):
//
//   # a comment
//   title = #5aa6a6
//   hot-title = #e0ffff
//
// one "name = #rrggbb" to a line. A colour the file does not give keeps the
// design's. The file never stops the menu: a line that is not of this shape,
// names no colour or names one a second time is ignored, and a file that
// cannot be read gives no colour; the author's checker reports each.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/twips.h"
#include "platform/system/file_slot.h"
#include "state/main_module.h"

namespace pellomire {

// The file's name in the medium's folder of pictures.
inline constexpr char SkinColoursFileName[] = "colours.txt";

// The colours the file may give, each by its name there: the titles at rest
// (ProgramTextColor) and under the pointer (ProgramHoverColor), the shadow
// of the hot title (ShadowColor, either effect) and the information text.
struct SkinColours {
    std::optional<forms::Colour> title;
    std::optional<forms::Colour> hotTitle;
    std::optional<forms::Colour> shadow;
    std::optional<forms::Colour> infoText;
};

// The names of the colours, in the order the file is written.
inline constexpr const char* SkinColourNames[] = {"title", "hot-title", "shadow", "info-text"};
// Those names, "title, hot-title, ...", for a message.
std::string SkinColourNameList();

// A line of the file that gives no colour, and why.
struct IgnoredColourLine {
    int line = 0;     // 1-based
    std::string text; // the line, decoded
    std::string why;
};

// What the file gives, as the menu reads it.
struct SkinColoursFile {
    std::string path;    // the file as resolved; empty when the medium has no folder of pictures
    bool found = false;  // a file (of any kind) is there
    std::string failure; // why it is not read at all; empty when it is read, or not there
    SkinColours colours;
    std::vector<IgnoredColourLine> ignored;
};

// Reads the colours file of the medium's folder of pictures below
// `programDirectory` through `slot`, within SkinColoursLimits: the one of the
// section's `language` in skin/de_AT/ or skin/de/ when there is one, which
// stands for skin/colours.txt whole, else skin/colours.txt. Never throws for
// what the file holds or is.
SkinColoursFile ReadSkinColours(os::FileSlot& slot, const std::string& programDirectory,
                                const std::string& language = {});

// The skin's colours over the design's: the module's colours of the titles
// and the shadow, and the information text's. Runs after ReadSetup, which
// chooses the design's shadow by the effect.
void LoadSkinColours(MainModule& m);

} // namespace pellomire
