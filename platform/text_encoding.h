#pragma once
// Text files are read as bytes; the encoding is chosen once per file.
#include <string>

namespace forms {

enum class Encoding { Utf8, Windows1252 };

// UTF-8 when the whole buffer is valid UTF-8, otherwise Windows-1252.
Encoding DetectEncoding(const std::string& bytes);

// Decodes bytes cut from a file of the given encoding to UTF-8. For UTF-8 a
// sequence cut short at the end of the piece is dropped (so are invalid ones).
std::string DecodeToUtf8(const std::string& bytes, Encoding encoding);

// True when the UTF-8 text holds only printable characters and line ends / tabs.
bool IsPrintableText(const std::string& utf8);

// The text with each control character (below 0x20, and 0x7F) written as \xNN,
// so that none of them reaches a terminal or a message.
std::string EscapeControls(const std::string& text);
// The text in double quotes, its control characters escaped: how a message
// shows a line or a name that a medium's author wrote.
std::string Quoted(const std::string& text);

} // namespace forms
