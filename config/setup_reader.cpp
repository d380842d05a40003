/*
 * Reads autorun.inf into the menu's MainModule: the information file name, the program count, the
 * effect with its lift step, and a title and command for each program. The file is gone through
 * twice with one slot: a first pass collects the section headers, then, once a section is chosen
 * by language, the slot is rewound and that section is read line by line. Reading only moves
 * forward, so the lines must be asked for in ascending order. Whatever breaks the expected form
 * ends in a RuntimeError that carries an ErrorKind and, where one is known, the line.
 */
#include "config/setup_reader.h"

#include <cmath>
#include <set>

#include "config/medium_limits.h"
#include "platform/system/languages.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"
#include "window/scroll_bars.h"

namespace pellomire {

namespace {

using os::ErrorKind;

// The file slot with the open configuration, and what a failure names.
struct SetupFile {
    os::FileSlot& slot;
    std::string lastLine; // the line Read returned last

    [[noreturn]] void Fail(int line, ErrorKind kind, const std::string& what) const {
        throw os::RuntimeError::At(slot.Path(), line, what, kind);
    }

    // Line `line` of the file, which must exist: `expected` says what belongs there.
    std::string Read(int line, const std::string& expected) {
        // Nothing is read when the slot already stands at or past the line, so asking again for
        // the current line returns it once more, while an earlier line cannot be had back.
        while (slot.LineNumber() < line) {
            if (slot.AtEnd()) Fail(line, ErrorKind::EarlyEnd, "the file ends where " + expected + " was expected");
            lastLine = slot.LineInput();
        }
        return lastLine;
    }

    // A line of the file in a message.
    std::string Quoted(const std::string& line) const { return os::Quoted(slot.Decode(line)); }

    // The value of the title or command line `line`: its characters after the
    // key, without the closing one.
    std::string Value(int line, const std::string& kind, const std::string& expected) {
        const std::string text = Read(line, expected);
        const std::size_t length = slot.LineLength(text);
        const std::size_t shortest = ValueKeyLength + 1;
        // This check keeps the unsigned subtraction below from wrapping. A line of exactly the
        // shortest length passes and gives an empty value.
        if (length < shortest)
            Fail(line, ErrorKind::ShortLine,
                 "a " + kind + " line needs at least " + std::to_string(shortest) + " characters, found " +
                     Quoted(text));
        // With a six-character key, "Title=Sound Studio;" has 19 characters, so 19 - 7 = 12 are
        // taken from the seventh on: "Sound Studio".
        return slot.DecodedPart(text, ValueKeyLength + 1, length - shortest);
    }
};

// Passes the lines up to the header of `section`, whatever their length:
// only the section's lines are held to the limit.
SectionLines PassTo(const SetupFile& file, const SetupSection& section) {
    // FindSections has left the slot at the end of the file.
    file.slot.Rewind();
    while (file.slot.LineNumber() < section.header) file.slot.PassLine();
    return SectionLines{section.header};
}

long ReadCount(SetupFile& file, int line) {
    const std::string text = file.Read(line, "the program count");
    const auto number = forms::ParseNumber(text);
    if (!number || std::floor(*number) != *number)
        file.Fail(line, ErrorKind::BadCount, "the program count " + file.Quoted(text) + " is not a whole number");
    if (*number < 0) file.Fail(line, ErrorKind::BadCount, "the program count " + file.Quoted(text) + " is negative");
    // The cap keeps the conversion to long in range where long has 32 bits; SetUpProgramScroll
    // then decides whether the count is usable.
    return static_cast<long>(std::min(*number, 1e9));
}

// No folder from the current one up to the mount point holds autorun.inf:
// the error names the one the mount point would hold, and where it looked.
[[noreturn]] void NoSetupFile(const os::MediumSearch& search) {
    // The folders looked in, at most this many of them named.
    const std::size_t named = 8;
    std::string folders;
    for (std::size_t i = 0; i < search.searched.size(); ++i) {
        // With ten folders the first seven are named, then "2 more, and" and the last one, which
        // makes eight; setting i to the last index also ends the loop.
        if (i == named - 1 && search.searched.size() > named) {
            folders += ", " + std::to_string(search.searched.size() - named) + " more, and ";
            i = search.searched.size() - 1;
        } else if (i > 0) {
            folders += ", ";
        }
        folders += os::Bounded(search.searched[i]);
    }
    throw os::RuntimeError::At(os::Joined(search.root, "autorun.inf"), 0,
                               "no file autorun.inf (in any letter case) in the current folder or in a folder "
                               "above it up to the mount point; looked in " +
                                   folders,
                               ErrorKind::NoSetup);
}

} // namespace

std::string LanguageHeader(const std::string& language) { return "[Pellomire." + language + "]"; }

// Leaves the slot at its end. A language is listed once, at its first header; the plain header
// counts as the empty language.
std::vector<SetupSection> FindSections(os::FileSlot& slot) {
    const std::string prefix = "[Pellomire.";
    std::vector<SetupSection> sections;
    std::set<std::string> seen;
    while (!slot.AtEnd()) {
        const std::string line = slot.PassLine();
        std::string language;
        if (line != SetupHeader) {
            // The size test demands at least one character between prefix and bracket:
            // "[Pellomire.]" is passed over, "[Pellomire.de]" yields "de".
            if (line.size() <= prefix.size() + 1 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != ']')
                continue;
            language = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            const std::vector<std::string> named = os::LanguagesOf(language);
            // Only a tag that LanguagesOf gives back unchanged as its first entry counts, so a
            // header in another spelling is ignored.
            if (named.empty() || named.front() != language) continue;
        }
        if (seen.insert(language).second) sections.push_back({language, slot.LineNumber()});
    }
    return sections;
}

// The order of `languages` decides, not the order in the file. The result points into `sections`,
// which must outlive it, and is null when neither a listed language nor the plain header is there.
const SetupSection* ChooseSection(const std::vector<SetupSection>& sections,
                                  const std::vector<std::string>& languages) {
    const auto find = [&sections](const std::string& language) -> const SetupSection* {
        for (const SetupSection& section : sections)
            if (section.language == language) return &section;
        return nullptr;
    };
    for (const std::string& language : languages)
        if (!language.empty())
            if (const SetupSection* section = find(language)) return section;
    return find("");
}

// Languages and AccentColor must be set in `m` beforehand, since both are read here.
void ReadSetup(MainModule& m) {
    const os::MediumSearch search = os::FindMediumRoot(m.Runtime.CurrentDirectory());
    if (search.setupFile.empty()) NoSetupFile(search);
    const std::string prefix = search.Prefix();
    os::FileSlot& slot = m.Runtime.Files();
    slot.Open(search.setupFile, SetupFileLimits);
    SetupFile file{slot, {}};
    const std::vector<SetupSection> sections = FindSections(slot);
    const SetupSection* chosen = ChooseSection(sections, m.Languages);
    if (!chosen) file.Fail(0, ErrorKind::NoHeader, std::string("no line is exactly ") + SetupHeader);
    m.SetupLanguage = chosen->language;
    const SectionLines section = PassTo(file, *chosen);

    const std::string info = file.Read(section.Info(), "the information file name or None");
    if (info != "None") m.InfoFileName = slot.Decode(info);

    m.ProgramCount = ReadCount(file, section.Count());
    try {
        // Done before the title and command lists are sized, so a count that is refused here never
        // allocates them.
        SetUpProgramScroll(m);
    } catch (const os::RuntimeError&) {
        // No line has been read since the count, so lastLine still holds it.
        file.Fail(section.Count(), ErrorKind::CountTooLarge,
                  "the program count " + file.Quoted(file.lastLine) + " is more than the program list can scroll");
    }

    // The comparison is exact. Any other text selects the shadow effect, and the section then has
    // no step line, which is why the title and command positions below depend on LiftMode.
    if (file.Read(section.Effect(), "the effect line") == "Lift") {
        m.LiftMode = true;
        const std::string step = file.Read(section.Step(), "the lift step");
        const auto number = forms::ParseNumber(step);
        if (!number)
            file.Fail(section.Step(), ErrorKind::BadLiftStep,
                      "the lift step " + file.Quoted(step) + " is not a number");
        if (std::fabs(*number) > LiftStepLimit)
            file.Fail(section.Step(), ErrorKind::BadLiftStep,
                      "the lift step " + file.Quoted(step) + " is beyond the limit of " +
                          std::to_string(LiftStepLimit) + " twips up or down");
        m.LiftStep = *number;
    } else {
        m.LiftMode = false;
    }

    m.ProgramTitles.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    m.ProgramCommands.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    for (long i = 0; i < m.ProgramCount; ++i) {
        const std::string number = std::to_string(i + 1);
        m.ProgramTitles[i] = file.Value(section.Title(i, m.LiftMode), "title", "the title line of program " + number);
        m.ProgramCommands[i] =
            prefix + file.Value(section.Command(i, m.LiftMode), "command", "the command line of program " + number);
    }
    slot.Close();

    if (!m.LiftMode) m.ShadowColor = m.AccentColor;
}

} // namespace pellomire
