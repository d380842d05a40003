#include "config/setup_reader.h"

#include <cmath>

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/text_encoding.h"
#include "window/program_scroll.h"

namespace pellomire {

namespace {

using forms::ErrorKind;

// The file slot with the open configuration, and what a failure names.
struct SetupFile {
    forms::FileSlot& slot;
    std::string lastLine;  // the line Read returned last

    [[noreturn]] void Fail(int line, ErrorKind kind, const std::string& what) const {
        throw forms::RuntimeError::At(slot.Path(), line, what, kind);
    }

    // Line `line` of the file, which must exist: `expected` says what belongs there.
    std::string Read(int line, const std::string& expected) {
        while (slot.LineNumber() < line) {
            if (slot.AtEnd()) Fail(line, ErrorKind::EarlyEnd, "the file ends where " + expected + " was expected");
            lastLine = slot.LineInput();
        }
        return lastLine;
    }

    // A line of the file in a message.
    std::string Quoted(const std::string& line) const { return forms::Quoted(slot.Decode(line)); }

    // The value of the title or command line `line`: its characters after the
    // key, without the closing one.
    std::string Value(int line, const std::string& kind, const std::string& expected) {
        const std::string text = Read(line, expected);
        const long shortest = ValueKeyLength + 1;
        if (static_cast<long>(text.size()) < shortest)
            Fail(line, ErrorKind::ShortLine,
                 "a " + kind + " line needs at least " + std::to_string(shortest) + " characters, found " +
                     Quoted(text));
        return slot.Decode(forms::Mid(text, ValueKeyLength + 1, static_cast<long>(text.size()) - shortest));
    }
};

// The line of the header.
int FindHeader(const SetupFile& file) {
    while (!file.slot.AtEnd())
        if (file.slot.LineInput() == SetupHeader) return file.slot.LineNumber();
    file.Fail(0, ErrorKind::NoHeader, std::string("no line is exactly ") + SetupHeader);
}

long ReadCount(SetupFile& file, int line) {
    const std::string text = file.Read(line, "the program count");
    const auto number = forms::ParseNumber(text);
    if (!number || std::floor(*number) != *number)
        file.Fail(line, ErrorKind::BadCount, "the program count " + file.Quoted(text) + " is not a whole number");
    if (*number < 0) file.Fail(line, ErrorKind::BadCount, "the program count " + file.Quoted(text) + " is negative");
    return static_cast<long>(std::min(*number, 1e9));
}

} // namespace

void ReadSetup(MainModule& m) {
    const std::string prefix = forms::DrivePrefix(m.Runtime.CurrentDirectory());
    forms::FileSlot& slot = m.Runtime.Files();
    slot.Open(prefix + "autorun.inf");
    SetupFile file{slot, {}};
    const SectionLines section{FindHeader(file)};

    const std::string info = file.Read(section.Info(), "the information file name or None");
    if (info != "None") m.InfoFileName = slot.Decode(info);

    m.ProgramCount = ReadCount(file, section.Count());
    try {
        SetUpProgramScroll(m);
    } catch (const forms::RuntimeError&) {
        file.Fail(section.Count(), ErrorKind::CountTooLarge,
                  "the program count " + file.Quoted(file.lastLine) + " is more than the program list can scroll");
    }

    if (file.Read(section.Effect(), "the effect line") == "Lift") {
        m.LiftMode = true;
        const std::string step = file.Read(section.Step(), "the lift step");
        const auto number = forms::ParseNumber(step);
        if (!number)
            file.Fail(section.Step(), ErrorKind::BadLiftStep,
                      "the lift step " + file.Quoted(step) + " is not a number");
        m.LiftStep = *number;
    } else {
        m.LiftMode = false;
    }

    m.ProgramTitles.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    m.ProgramCommands.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    for (long i = 0; i < m.ProgramCount; ++i) {
        const std::string number = std::to_string(i + 1);
        m.ProgramTitles[i] =
            file.Value(section.Title(i, m.LiftMode), "title", "the title line of program " + number);
        m.ProgramCommands[i] =
            prefix + file.Value(section.Command(i, m.LiftMode), "command", "the command line of program " + number);
    }
    slot.Close();

    if (!m.LiftMode) m.ShadowColor = m.AccentColor;
}

} // namespace pellomire
