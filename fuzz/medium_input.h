#pragma once
// One fuzz input is a whole medium in one piece of bytes: the bytes of
// autorun.inf, then optionally a marker line and the bytes of Info.txt, and a
// marker line and the bytes of Help.dat:
//
//   <autorun.inf>\n--Info.txt--\n<Info.txt>\n--Help.dat--\n<Help.dat>
//
// and, optionally, the medium's own pictures of the window's background and
// the about picture, "--skin/background.png--" and "--skin/about.jpg--", and
// its skin's colours, "--skin/colours.txt--".
//
// A section runs to the next marker; a later section of the same name replaces
// an earlier one, and "--autorun.inf--" starts one for autorun.inf. Without an
// Info.txt section the medium has no Info.txt; without a Help.dat section it
// has a short one, so that start-up gets past the texts.
//
// A marker may give the file a shape other than a regular file:
// "--Help.dat as pipe--" (a named pipe), "as device" (a link to /dev/zero),
// "as folder", "as outside" (a link to a file outside the medium, which holds
// the section's bytes), "as inside" (a link to a file beside it in the medium).
//
// Within a section, "{N*TEXT}" stands for N times TEXT (N a decimal number,
// TEXT up to the next "}"), so that a small input, a seed kept in the
// repository too, makes a medium of many megabytes or lines. All that the
// repeats make of one input is held to MaxExpandedBytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace pellomire_fuzz {

inline const std::string DefaultHelp = "Press a title to start its program.\r\n";

// What one input's repeats make at most: beyond every limit of the menu's, so
// that those limits are met, and within what a fuzz run may hold.
inline constexpr std::size_t MaxExpandedBytes = 48u << 20;

enum class Shape { Regular, Pipe, Device, Folder, Outside, Inside };

struct FileInput {
    std::string bytes;
    Shape shape = Shape::Regular;
};

struct MediumInput {
    FileInput autorun;
    std::optional<FileInput> info;
    FileInput help{DefaultHelp};
    std::optional<FileInput> background; // skin/background.png
    std::optional<FileInput> about;      // skin/about.jpg
    std::optional<FileInput> colours;    // skin/colours.txt
};

namespace detail {

struct ShapeName {
    Shape shape;
    const char* suffix;
};
inline constexpr std::array<ShapeName, 6> Shapes{{{Shape::Regular, ""},
                                                  {Shape::Pipe, " as pipe"},
                                                  {Shape::Device, " as device"},
                                                  {Shape::Folder, " as folder"},
                                                  {Shape::Outside, " as outside"},
                                                  {Shape::Inside, " as inside"}}};
inline constexpr std::array<const char*, 6> Names{
    {"autorun.inf", "Info.txt", "Help.dat", "skin/background.png", "skin/about.jpg", "skin/colours.txt"}};

inline std::string Marker(const char* name, const ShapeName& shape) {
    return std::string("\n--") + name + shape.suffix + "--\n";
}

// The bytes with each "{N*TEXT}" written out, `budget` bytes at most in all.
inline std::string Expanded(const std::string& bytes, std::size_t& budget) {
    std::string out;
    std::size_t at = 0;
    const auto take = [&](const std::string& from, std::size_t start, std::size_t count) {
        const std::size_t kept = std::min(count, budget);
        out.append(from, start, kept);
        budget -= kept;
    };
    while (at < bytes.size() && budget > 0) {
        const std::size_t open = bytes.find('{', at);
        take(bytes, at, (open == std::string::npos ? bytes.size() : open) - at);
        if (open == std::string::npos) break;
        std::size_t star = open + 1;
        while (star < bytes.size() && star - open <= 9 && bytes[star] >= '0' && bytes[star] <= '9') ++star;
        const bool repeat = star > open + 1 && star < bytes.size() && bytes[star] == '*';
        const std::size_t close = repeat ? bytes.find('}', star) : std::string::npos;
        if (close == std::string::npos) { // no repeat: the brace is a byte like any other
            take(bytes, open, 1);
            at = open + 1;
            continue;
        }
        const std::string text = bytes.substr(star + 1, close - star - 1);
        for (unsigned long n = std::stoul(bytes.substr(open + 1, star - open - 1));
             n > 0 && budget > 0 && !text.empty(); --n)
            take(text, 0, text.size());
        at = close + 1;
    }
    return out;
}

} // namespace detail

inline MediumInput SplitInput(const std::string& bytes) {
    MediumInput input;
    FileInput* section = &input.autorun;
    std::size_t budget = MaxExpandedBytes;
    std::size_t at = 0;
    for (;;) {
        // The earliest marker of any file and shape.
        std::size_t next = std::string::npos, length = 0;
        std::size_t file = 0;
        Shape shape = Shape::Regular;
        for (std::size_t n = 0; n < detail::Names.size(); ++n) {
            for (const auto& candidate : detail::Shapes) {
                const std::string marker = detail::Marker(detail::Names[n], candidate);
                const std::size_t found = bytes.find(marker, at);
                if (found < next) {
                    next = found;
                    length = marker.size();
                    file = n;
                    shape = candidate.shape;
                }
            }
        }
        section->bytes = detail::Expanded(bytes.substr(at, next == std::string::npos ? next : next - at), budget);
        if (next == std::string::npos) return input;
        section = file == 0   ? &input.autorun
                  : file == 1 ? &input.info.emplace()
                  : file == 2 ? &input.help
                  : file == 3 ? &input.background.emplace()
                  : file == 4 ? &input.about.emplace()
                              : &input.colours.emplace();
        *section = FileInput{{}, shape};
        at = next + length;
    }
}

// The input of a medium of regular files.
inline std::string JoinInput(const MediumInput& input) {
    std::string bytes = input.autorun.bytes;
    if (input.info) bytes += detail::Marker("Info.txt", detail::Shapes[0]) + input.info->bytes;
    bytes += detail::Marker("Help.dat", detail::Shapes[0]) + input.help.bytes;
    if (input.background) bytes += detail::Marker(detail::Names[3], detail::Shapes[0]) + input.background->bytes;
    if (input.about) bytes += detail::Marker(detail::Names[4], detail::Shapes[0]) + input.about->bytes;
    if (input.colours) bytes += detail::Marker(detail::Names[5], detail::Shapes[0]) + input.colours->bytes;
    return bytes;
}

} // namespace pellomire_fuzz
