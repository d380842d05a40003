#pragma once
// One fuzz input is a whole medium in one piece of bytes: the bytes of
// autorun.inf, then optionally a marker line and the bytes of Info.txt, and a
// marker line and the bytes of Help.dat:
//
//   <autorun.inf>\n--Info.txt--\n<Info.txt>\n--Help.dat--\n<Help.dat>
//
// A section runs to the next marker; a later section of the same name replaces
// an earlier one. Without an Info.txt section the medium has no Info.txt; without
// a Help.dat section it has a short one, so that start-up gets past the texts.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace pellomire_fuzz {

inline const std::string InfoMarker = "\n--Info.txt--\n";
inline const std::string HelpMarker = "\n--Help.dat--\n";
inline const std::string DefaultHelp = "Press a title to start its program.\r\n";

struct MediumInput {
    std::string autorun;
    std::optional<std::string> info;
    std::string help = DefaultHelp;
};

inline MediumInput SplitInput(const std::string& bytes) {
    MediumInput input;
    std::string* section = &input.autorun;
    std::size_t at = 0;
    for (;;) {
        const std::size_t info = bytes.find(InfoMarker, at);
        const std::size_t help = bytes.find(HelpMarker, at);
        const std::size_t next = std::min(info, help);
        if (next == std::string::npos) {
            section->assign(bytes, at, std::string::npos);
            return input;
        }
        section->assign(bytes, at, next - at);
        if (next == info) {
            input.info.emplace();
            section = &*input.info;
            at = next + InfoMarker.size();
        } else {
            section = &input.help;
            at = next + HelpMarker.size();
        }
    }
}

inline std::string JoinInput(const MediumInput& input) {
    std::string bytes = input.autorun;
    if (input.info) bytes += InfoMarker + *input.info;
    bytes += HelpMarker + input.help;
    return bytes;
}

} // namespace pellomire_fuzz
