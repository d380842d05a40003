#pragma once
// What of a medium's picture file is handed to the decoder. A file within
// every stated limit may still make a decoder spend gigabytes or minutes: a
// PNG's text and colour-profile chunks unpack to any size and the window
// shows none of them; a progressive JPEG may hold any number of scans, each
// one a pass over the whole picture.
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// The most scans a medium's JPEG picture may hold: a progressive JPEG has some
// ten, a script of its own a few dozen.
constexpr int MaxJpegScans = 100;

// The PNG without its tEXt, zTXt, iTXt and iCCP chunks, every other chunk as
// it was; nullopt when the bytes are not a PNG whose chunks lie within them.
std::optional<std::string> PngWithoutTextChunks(std::string_view png);

// How many scans (start-of-scan markers) the JPEG holds, counted by its
// segments and skipping the entropy-coded data; nullopt when the bytes are not
// a JPEG whose segments lie within them.
std::optional<int> JpegScanCount(std::string_view jpeg);

} // namespace forms
