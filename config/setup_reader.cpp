#include "config/setup_reader.h"

#include <cmath>
#include <cstdio>

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "window/program_scroll.h"

namespace pellomire {

namespace {

const char* const Header = "[Pellomire]";

// The file slot with the open configuration, and what a failure names.
struct SetupFile {
    forms::FileSlot& slot;
    std::string lastLine;  // the line Read returned last

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw forms::RuntimeError::At(slot.Path(), line, what);
    }

    // The next line, which must exist: `expected` says what belongs there.
    std::string Read(const std::string& expected) {
        if (slot.AtEnd()) Fail(slot.LineNumber() + 1, "the file ends where " + expected + " was expected");
        lastLine = slot.LineInput();
        return lastLine;
    }

    // A line of the file in a message, its control characters written as \xNN so
    // that none of them reaches a terminal.
    std::string Quoted(const std::string& line) const {
        std::string text = "\"";
        for (const char c : slot.Decode(line)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                text += escaped;
            } else {
                text += c;
            }
        }
        return text + "\"";
    }

    // Characters 7 to L - 1 of a title or command line.
    std::string Value(const std::string& line, const std::string& kind) const {
        if (line.size() < 7)
            Fail(slot.LineNumber(), "a " + kind + " line needs at least 7 characters, found " + Quoted(line));
        return slot.Decode(forms::Mid(line, 7, static_cast<long>(line.size()) - 7));
    }
};

void FindHeader(const SetupFile& file) {
    while (!file.slot.AtEnd())
        if (file.slot.LineInput() == Header) return;
    file.Fail(0, std::string("no line is exactly ") + Header);
}

long ReadCount(SetupFile& file) {
    const std::string line = file.Read("the program count");
    const auto number = forms::ParseNumber(line);
    if (!number || std::floor(*number) != *number)
        file.Fail(file.slot.LineNumber(), "the program count " + file.Quoted(line) + " is not a whole number");
    if (*number < 0) file.Fail(file.slot.LineNumber(), "the program count " + file.Quoted(line) + " is negative");
    return static_cast<long>(std::min(*number, 1e9));
}

} // namespace

void ReadSetup(MainModule& m) {
    const std::string prefix = forms::DrivePrefix(m.Runtime.CurrentDirectory());
    forms::FileSlot& slot = m.Runtime.Files();
    slot.Open(prefix + "autorun.inf");
    SetupFile file{slot, {}};
    FindHeader(file);

    const std::string info = file.Read("the information file name or None");
    if (info != "None") m.InfoFileName = slot.Decode(info);

    m.ProgramCount = ReadCount(file);
    const int countLine = slot.LineNumber();
    const std::string countText = file.Quoted(file.lastLine);
    try {
        SetUpProgramScroll(m);
    } catch (const forms::RuntimeError&) {
        file.Fail(countLine, "the program count " + countText +
                                 " is more than the program list can scroll");
    }

    if (file.Read("the effect line") == "Lift") {
        m.LiftMode = true;
        const std::string step = file.Read("the lift step");
        const auto number = forms::ParseNumber(step);
        if (!number) file.Fail(slot.LineNumber(), "the lift step " + file.Quoted(step) + " is not a number");
        m.LiftStep = *number;
    } else {
        m.LiftMode = false;
    }

    m.ProgramTitles.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    m.ProgramCommands.assign(static_cast<std::size_t>(m.ProgramCount), std::string());
    for (long i = 0; i < m.ProgramCount; ++i) {
        const std::string number = std::to_string(i + 1);
        m.ProgramTitles[i] = file.Value(file.Read("the title line of program " + number), "title");
        m.ProgramCommands[i] = prefix + file.Value(file.Read("the command line of program " + number), "command");
    }
    slot.Close();

    if (!m.LiftMode) m.ShadowColor = m.AccentColor;
}

} // namespace pellomire
