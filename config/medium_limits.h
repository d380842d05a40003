#pragma once
// What a medium may hold. Each file is read only up to its limit, chosen far
// above what a real medium holds (10 MB of information text and 1 MB of help
// text included) and far below what would cost the menu seconds or much
// memory; a longer file or line is a start-up error that names the file, the
// line and the limit.
#include <cstdint>

#include "platform/system/file_slot.h"

namespace pellomire {

inline constexpr std::int64_t MiB = 1024 * 1024;

// autorun.inf: a real one has a few kilobytes. The longest line of its
// section holds a command line as long as Windows takes one (32767
// characters), with its key and closing character; the lines outside the
// section are passed, not read, and have only the file's limit.
inline constexpr os::FileLimits SetupFileLimits{1 * MiB, 32 * 1024};

// The information text: its lines may be of any length, since the text box
// lays out only what it shows.
inline constexpr os::FileLimits InfoTextLimits{16 * MiB, 0};

// Help.dat. The label shows at least one byte per line, so within this limit
// its height stays within what the help scroll bar reaches in 16 bits.
inline constexpr os::FileLimits HelpTextLimits{2 * MiB, 0};

// skin/colours.txt: a few lines of "name = #rrggbb". A larger file, or one
// that is no regular file, gives no colour and never stops the menu.
inline constexpr os::FileLimits SkinColoursLimits{4 * 1024, 0};

// The lift step, in twips up or down: a title lifted further leaves the list,
// and one lifted by much more does not come back to its place in single
// precision.
inline constexpr long LiftStepLimit = 10000;

} // namespace pellomire
