/*
 * Converts twips to pixels, numbers to integers and text to numbers, with the rounding and range
 * rules that the controls rely on.
 */
#include "twips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/system/runtime_error.h"

namespace forms {

int PixelEdge(double twips) {
    // A length far beyond any screen (a list of a billion rows) is held at a
    // limit, so that the pixel and the difference of two edges stay integers.
    constexpr double limit = 1 << 29;
    // Halves go up on both sides of zero: 7.5 twips give 1 and -7.5 give 0.
    const double pixel = std::floor(twips / TwipsPerPixel + 0.5);
    // Tested before the cast, which is undefined for NaN.
    if (std::isnan(pixel)) return 0;
    return static_cast<int>(std::clamp(pixel, -limit, limit));
}

// Sizes come from the edges: two rectangles 10 twips wide, at 0 and 10, have edges at pixels 0, 1
// and 1, so they get widths 1 and 0 and still meet.
PixelRect PixelRectOf(double left, double top, double width, double height) {
    const int x0 = PixelEdge(left), y0 = PixelEdge(top);
    const int x1 = PixelEdge(left + width), y1 = PixelEdge(top + height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

template <typename Integer>
Integer RoundHalfEven(double value) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding: for 16 bits 32767.4 fits, while 32767.5 becomes 32768
    // and throws.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Integer>::min() ||
        rounded > std::numeric_limits<Integer>::max()) {
        throw os::RuntimeError(
            "overflow: " + std::to_string(value) + " does not fit in " + std::to_string(sizeof(Integer) * 8) + " bits",
            os::ErrorKind::Overflow);
    }
    return static_cast<Integer>(rounded);
}

} // namespace

std::int16_t ToInteger16(double value) { return RoundHalfEven<std::int16_t>(value); }
std::int32_t ToInteger32(double value) { return RoundHalfEven<std::int32_t>(value); }

std::optional<double> ParseNumber(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not.
    std::size_t digits = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // The text is checked by hand because strtod alone would also take "1e3", "inf" or
    // hexadecimal.
    if (digits == 0 || i != end) return std::nullopt;
    return std::strtod(text.substr(begin, end - begin).c_str(), nullptr);
}

// Positions and lengths count bytes.
std::string Mid(const std::string& text, long start, std::optional<long> length) {
    if (start < 1) throw os::RuntimeError("invalid argument: a text position starts at 1");
    if (length && *length < 0) throw os::RuntimeError("invalid argument: negative length");
    const std::size_t from = static_cast<std::size_t>(start - 1);
    // A start past the end gives "", where substr could throw; a length past the end is cut by
    // substr.
    if (from >= text.size()) return {};
    return length ? text.substr(from, static_cast<std::size_t>(*length)) : text.substr(from);
}

} // namespace forms
