/*
 * Walks a PNG's chunks and a JPEG's segments by their declared lengths, without decoding any
 * pixels. Each length is checked against the bytes left before it is stepped over. Data that runs
 * out before the closing IEND or end-of-image marker gives nullopt.
 */
#include "picture_bytes.h"

#include <cstdint>

namespace forms {

namespace {

// The caller makes sure that four bytes are there from `at` on. The cast keeps bytes of 0x80 and
// above from being sign-extended.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

} // namespace

std::optional<std::string> PngWithoutTextChunks(std::string_view png) {
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (png.substr(0, signature.size()) != signature) return std::nullopt;
    std::string kept(signature);
    std::size_t at = signature.size();
    // A chunk: its data's length, its type, the data and a CRC, until IEND.
    while (at + 12 <= png.size()) {
        const std::uint64_t length = BigEndian32(png, at);
        // At least 12 bytes are left here, so the subtraction cannot wrap.
        if (length > png.size() - at - 12) return std::nullopt;
        const std::string_view type = png.substr(at + 4, 4);
        const std::size_t size = static_cast<std::size_t>(length) + 12;
        if (type != "tEXt" && type != "zTXt" && type != "iTXt" && type != "iCCP") kept.append(png, at, size);
        at += size;
        // Bytes after IEND are dropped. Kept chunks still match their copied CRCs.
        if (type == "IEND") return kept;
    }
    return std::nullopt;
}

std::optional<int> JpegScanCount(std::string_view jpeg) {
    if (jpeg.size() < 4 || Byte(jpeg, 0) != 0xFF || Byte(jpeg, 1) != 0xD8) return std::nullopt;
    int scans = 0;
    std::size_t at = 2;
    while (at + 2 <= jpeg.size()) {
        if (Byte(jpeg, at) != 0xFF) return std::nullopt;
        const unsigned marker = Byte(jpeg, at + 1);
        if (marker == 0xFF) { // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0xD9) return scans;                           // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        if (at + 4 > jpeg.size()) return std::nullopt;
        const std::size_t length = Byte(jpeg, at + 2) << 8 | Byte(jpeg, at + 3);
        // The length counts its own two bytes but not the marker: 00 10 is 16, and `at` moves on
        // by 18.
        if (length < 2 || at + 2 + length > jpeg.size()) return std::nullopt;
        at += 2 + length;
        if (marker != 0xDA) continue;
        ++scans;
        // The scan's entropy-coded data ends at the first marker that is no
        // stuffed zero byte and no restart marker.
        while (at + 1 < jpeg.size()) {
            if (Byte(jpeg, at) == 0xFF) {
                const unsigned next = Byte(jpeg, at + 1);
                // Of two FF bytes the second is tested next, as it may begin the marker. The break
                // leaves `at` on the marker's FF, where the outer loop expects it.
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
            }
            ++at;
        }
        if (at + 1 >= jpeg.size()) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace forms
