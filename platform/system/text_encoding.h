#pragma once
// Text files are read as bytes; the encoding is chosen once per file.
#include <cstddef>
#include <string>

namespace os {

// A UTF-16 file is held as UTF-8 once it is read (HeldText): its pieces then
// decode as UTF-8, and its positions count characters, not bytes.
enum class Encoding { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };

// UTF-16 when the buffer starts with a UTF-16 byte-order mark (little or big
// endian as the mark says); else UTF-8 when the whole buffer is valid UTF-8,
// otherwise Windows-1252. A UTF-8 byte-order mark before the rest is valid
// UTF-8 and leaves the choice to the rest.
Encoding DetectEncoding(const std::string& bytes);

// Whether positions in a file of the encoding count characters (UTF-16) or bytes.
bool CountsCharacters(Encoding encoding);

// The text of a file as it is held for reading: a UTF-16 file converted to
// UTF-8 without its byte-order mark (a character that UTF-16 cannot hold, an
// unpaired surrogate or an odd final byte, becomes U+FFFD); any other file's
// bytes without a UTF-8 byte-order mark at their start, which older editors
// write there and which is a mark, not text, and otherwise unchanged.
std::string HeldText(std::string bytes, Encoding encoding);

// Decodes bytes cut from a held file of the given encoding to UTF-8. For UTF-8
// (and UTF-16, held as UTF-8) a sequence cut short at the end of the piece is
// dropped (so are invalid ones).
std::string DecodeToUtf8(const std::string& bytes, Encoding encoding);

// The number of characters of valid UTF-8 text (each invalid byte counts as one).
std::size_t CharacterCount(const std::string& utf8);
// The part of UTF-8 text from the 1-based character `start`, `length` characters
// long (fewer at the end), counted as CharacterCount counts.
std::string CharacterPart(const std::string& utf8, std::size_t start, std::size_t length);

// True when the UTF-8 text holds only printable characters and line ends / tabs.
bool IsPrintableText(const std::string& utf8);

// The text with each control character (C0, DEL and the C1 controls U+0080 to
// U+009F) and each byte that is not part of valid UTF-8 written as \xNN, and
// each character that turns or breaks the text around it (the bidirectional
// controls, U+2028 and U+2029) as \uNNNN, so that none of them reaches a
// terminal or a message, and the result is valid UTF-8.
std::string EscapeControls(const std::string& text);

// How many characters of a thing that a medium supplies (a line, a name, a
// command, a path) a message shows at most.
inline constexpr std::size_t QuotedLength = 120;
// The longest message the runtime shows or writes, in characters: each thing a
// medium supplies is quoted in at most QuotedLength characters.
inline constexpr std::size_t MessageLength = 1024;

// The text with its control characters escaped and, when it is longer than
// `length` characters, cut in its middle: its beginning, " … ", and its end, so
// that a long path keeps its file name and a long command its program.
std::string Bounded(const std::string& text, std::size_t length = QuotedLength);
// Bounded text in double quotes: how a message shows a line, a name or a
// command that a medium's author wrote.
std::string Quoted(const std::string& text);

} // namespace os
