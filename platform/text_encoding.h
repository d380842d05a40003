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

} // namespace forms
