#include "text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace os {
namespace {

// Result of reading one UTF-8 sequence.
struct Sequence {
    enum Kind { Valid, Invalid, CutShort } kind;
    std::size_t length; // bytes taken by a valid sequence
    char32_t codePoint;
};

// Reads the sequence that starts at `at`, strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF. A sequence whose bytes are right so far but
// that runs into the end of the buffer is CutShort.
Sequence ReadSequence(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {Sequence::Valid, 1, lead};

    std::size_t length = 0;
    char32_t value = 0;
    // The allowed range of the second byte excludes overlongs, surrogates and
    // values above U+10FFFF; later bytes are plain continuation bytes.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {Sequence::Invalid, 0, 0};
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return {Sequence::CutShort, 0, 0};
        const unsigned char next = byte(at + i);
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (next < low || next > high) return {Sequence::Invalid, 0, 0};
        value = (value << 6) | (next & 0x3F);
    }
    return {Sequence::Valid, length, value};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252 for 0x80-0x9F. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code point of the same value,
// as the Windows conversion functions do.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

Encoding DetectEncoding(const std::string& bytes) {
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return Encoding::Utf16LittleEndian;
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return Encoding::Utf16BigEndian;
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = ReadSequence(bytes, at);
        if (sequence.kind != Sequence::Valid) return Encoding::Windows1252;
        at += sequence.length;
    }
    return Encoding::Utf8;
}

bool CountsCharacters(Encoding encoding) {
    return encoding == Encoding::Utf16LittleEndian || encoding == Encoding::Utf16BigEndian;
}

std::string HeldText(std::string bytes, Encoding encoding) {
    if (!CountsCharacters(encoding)) {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        return bytes;
    }
    const bool big = encoding == Encoding::Utf16BigEndian;
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        return big ? (first << 8) | second : (second << 8) | first;
    };
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 2; // after the byte-order mark
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t c = unit(at);
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? replacement : c);
    }
    if (at < bytes.size()) AppendUtf8(out, replacement); // an odd final byte
    return out;
}

std::string DecodeToUtf8(const std::string& bytes, Encoding encoding) {
    std::string out;
    out.reserve(bytes.size());
    if (encoding == Encoding::Windows1252) {
        for (const char ch : bytes) {
            const unsigned char byte = static_cast<unsigned char>(ch);
            if (byte >= 0x80 && byte <= 0x9F) AppendUtf8(out, kWindows1252High[byte - 0x80]);
            else AppendUtf8(out, byte); // ASCII and Latin-1 agree with the code page
        }
        return out;
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = ReadSequence(bytes, at);
        if (sequence.kind == Sequence::CutShort) break; // the rest belongs to the next piece
        if (sequence.kind == Sequence::Invalid) {
            ++at; // drop the stray byte and go on with the next one
            continue;
        }
        out.append(bytes, at, sequence.length);
        at += sequence.length;
    }
    return out;
}

// Printable means: valid UTF-8 without control characters, except tab, carriage
// return and line feed. C0 controls, DEL and the C1 controls (U+0080-U+009F) are
// rejected; every other code point, U+FFFD included, counts as printable.
bool IsPrintableText(const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const Sequence sequence = ReadSequence(utf8, at);
        if (sequence.kind != Sequence::Valid) return false;
        const char32_t c = sequence.codePoint;
        const bool lineEndOrTab = c == U'\t' || c == U'\r' || c == U'\n';
        if (!lineEndOrTab && (c < 0x20 || (c >= 0x7F && c <= 0x9F))) return false;
        at += sequence.length;
    }
    return true;
}

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) {
        const Sequence sequence = ReadSequence(utf8, at);
        at += sequence.kind == Sequence::Valid ? sequence.length : 1;
    }
    return count;
}

std::string CharacterPart(const std::string& utf8, std::size_t start, std::size_t length) {
    std::size_t at = 0, begin = utf8.size();
    for (std::size_t character = 1; at < utf8.size(); ++character) {
        if (character == start) begin = at;
        if (character == start + length) return utf8.substr(begin, at - begin);
        const Sequence sequence = ReadSequence(utf8, at);
        at += sequence.kind == Sequence::Valid ? sequence.length : 1;
    }
    return begin < utf8.size() ? utf8.substr(begin) : std::string();
}

namespace {

// The characters that turn or break the text around them where a terminal
// or a message shows it: the bidirectional marks, embeddings, overrides and
// isolates, and the line and paragraph separators.
bool IsLayoutControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x2028 || c == 0x2029;
}

} // namespace

std::string EscapeControls(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    const auto escape = [&escaped](const char* format, unsigned value) {
        char hex[12];
        std::snprintf(hex, sizeof hex, format, value);
        escaped += hex;
    };
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = ReadSequence(text, at);
        if (sequence.kind != Sequence::Valid) {
            escape("\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        const char32_t c = sequence.codePoint;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) escape("\\x%02X", static_cast<unsigned>(c));
        else if (IsLayoutControl(c)) escape("\\u%04X", static_cast<unsigned>(c));
        else escaped.append(text, at, sequence.length);
        at += sequence.length;
    }
    return escaped;
}

std::string Bounded(const std::string& text, std::size_t length) {
    const std::string escaped = EscapeControls(text);
    const std::size_t count = CharacterCount(escaped);
    const std::string cut = " \u2026 "; // " … "
    const std::size_t cutLength = 3;
    if (count <= length || length <= cutLength) return escaped;
    const std::size_t head = (length - cutLength) / 2;
    const std::size_t tail = length - cutLength - head;
    return CharacterPart(escaped, 1, head) + cut + CharacterPart(escaped, count - tail + 1, tail);
}

std::string Quoted(const std::string& text) { return "\"" + Bounded(text) + "\""; }

} // namespace os
