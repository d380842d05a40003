#pragma once
// Lengths in twips, colours as 0x00BBGGRR, and the runtime's number conversions.
#include <cstdint>
#include <optional>
#include <string>

namespace forms {

using Colour = std::uint32_t;

constexpr Colour RGB(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr double TwipsPerPixel = 15.0;

// The pixel on which an edge at `twips` falls: each edge is rounded on its own,
// so that neighbours neither gap nor overlap. Held within +-2^29 pixels (NaN: 0).
int PixelEdge(double twips);

// The pixels that a rectangle in twips covers in its container: its edges
// rounded each on its own, an inverted rectangle taken as empty.
struct PixelRect {
    int x, y, width, height;
};
PixelRect PixelRectOf(double left, double top, double width, double height);

// Rounds to the nearest integer, halves to the even neighbour, as a 16-bit or
// 32-bit value. Throws RuntimeError ("overflow") when it does not fit.
std::int16_t ToInteger16(double value);
std::int32_t ToInteger32(double value);

// The runtime's conversion of a decimal text to a number: optional blanks around,
// an optional sign, digits with an optional fraction. nullopt for anything else.
std::optional<double> ParseNumber(const std::string& text);

// Substring from a 1-based position, `length` characters or to the end.
// Throws RuntimeError ("invalid argument") for a start below 1 or a negative length.
std::string Mid(const std::string& text, long start, std::optional<long> length = std::nullopt);

} // namespace forms
