/*
 * Reads a skin's colours line by line and lays the ones it finds over the design's.
 * ReadSkinColours settles which file to read and hands each decoded line to TakeLine, which either
 * fills one optional colour or records why the line gives none. An unset colour means that the
 * design's stays. LoadSkinColours uses only the colours; the path, failure and ignored lines in
 * the result serve a caller that reports them.
 */
#include "config/skin_colours.h"

#include <cctype>
#include <iterator>

#include "config/medium_limits.h"
#include "config/text_loaders.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"
#include "window/picture_files.h"

namespace pellomire {

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Both ends are inclusive, hence the + 1: for "  a b " first is 2 and last is 4, which keeps 3
    // characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The colour of "#rrggbb"; nullopt for anything else.
std::optional<forms::Colour> ParseColour(const std::string& value) {
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    for (std::size_t i = 1; i < value.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return std::nullopt;
    // Every digit is checked by now, so stoi cannot throw. "#5aa6a6" gives 90, 166 and 166.
    const auto part = [&value](std::size_t at) { return std::stoi(value.substr(at, 2), nullptr, 16); };
    return forms::RGB(part(1), part(3), part(5));
}

// The colour of that name in `colours`, and in `which` its place among
// SkinColourNames; nullptr for a name of none.
std::optional<forms::Colour>* Slot(SkinColours& colours, const std::string& name, std::size_t& which) {
    // Names and slots are matched by index, so this order must follow SkinColourNames; the
    // assertion compares only the lengths.
    std::optional<forms::Colour>* const slots[] = {&colours.title, &colours.hotTitle, &colours.shadow,
                                                   &colours.infoText};
    static_assert(std::size(slots) == std::size(SkinColourNames));
    for (which = 0; which < std::size(slots); ++which)
        if (name == SkinColourNames[which]) return slots[which];
    return nullptr;
}

// Takes one line of the file into `file`: its colour, or why it gives none.
void TakeLine(SkinColoursFile& file, int number, const std::string& text, std::vector<int>& givenOn) {
    const std::string line = Trimmed(text);
    // A # opens a comment only at the start of a line, since colour values begin with one too.
    if (line.empty() || line[0] == '#') return;
    const auto ignore = [&](const std::string& why) { file.ignored.push_back({number, text, why}); };
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return ignore("it is not of the form name = #rrggbb");
    const std::string name = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    std::size_t which = 0;
    std::optional<forms::Colour>* slot = Slot(file.colours, name, which);
    if (!slot) return ignore(os::Quoted(name) + " is none of the colours " + SkinColourNameList());
    const auto colour = ParseColour(value);
    if (!colour) return ignore(os::Quoted(value) + " is no colour #rrggbb");
    // The first valid line wins. A line with a bad value has returned above and leaves the slot
    // empty, so a later line may still give that colour.
    if (*slot) return ignore(name + " is given on line " + std::to_string(givenOn[which]) + " already");
    *slot = colour;
    givenOn[which] = number;
}

} // namespace

std::string SkinColourNameList() {
    std::string names;
    for (const char* name : SkinColourNames) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

SkinColoursFile ReadSkinColours(os::FileSlot& slot, const std::string& programDirectory, const std::string& language) {
    SkinColoursFile file;
    const std::string name =
        LanguageFile(programDirectory, language, std::string(MediumPictureFolder) + "/",
                     std::string("/") + SkinColoursFileName, os::Joined(MediumPictureFolder, SkinColoursFileName));
    const auto path = os::ResolveBelow(programDirectory, name);
    if (!path) {
        // A link that leads out of the program's folder is not followed.
        file.path = os::ResolveName(programDirectory, name);
        // Set although nothing was opened, so that a refused file is told apart from one that is
        // not there.
        file.found = true;
        file.failure = "it leads out of the program's folder, where it must lie";
        return file;
    }
    file.path = *path;
    std::vector<int> givenOn(std::size(SkinColourNames), 0);
    try {
        slot.Open(file.path, SkinColoursLimits);
        file.found = true;
        while (!slot.AtEnd()) {
            const std::string line = slot.Decode(slot.LineInput());
            TakeLine(file, slot.LineNumber(), line, givenOn);
        }
        slot.Close();
    } catch (const os::RuntimeError& error) {
        // A skin never stops the menu: the design's colours stay.
        if (slot.IsOpen()) slot.Close();
        // A missing file is the ordinary case and leaves failure empty. After any other error the
        // file counts for nothing: colours taken from lines before the error are dropped too.
        file.found = error.Kind() != os::ErrorKind::Missing;
        if (file.found) file.failure = error.Text();
        file.colours = {};
        file.ignored.clear();
    }
    return file;
}

void LoadSkinColours(MainModule& m) {
    const SkinColours colours =
        ReadSkinColours(m.Runtime.Files(), m.Runtime.ProgramDirectory(), m.SetupLanguage).colours;
    m.ProgramTextColor = colours.title.value_or(m.ProgramTextColor);
    m.ProgramHoverColor = colours.hotTitle.value_or(m.ProgramHoverColor);
    m.ShadowColor = colours.shadow.value_or(m.ShadowColor);
    // This colour has no field in the module to fall back on, so the control is touched only when
    // the skin gives one.
    if (colours.infoText) m.MainForm("InfoText").SetForeColor(*colours.infoText);
}

} // namespace pellomire
