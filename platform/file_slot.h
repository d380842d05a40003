#pragma once
// The runtime's single sequential file slot: one text file open at a time,
// read line by line or in one piece. Files are read as bytes.
#include <cstdint>
#include <string>

#include "text_encoding.h"

namespace forms {

class FileSlot {
public:
    // Whether a regular file exists at `path` (resolved as ResolvePath does).
    bool Exists(const std::string& path) const;

    // Opens `path` (resolved as ResolvePath does) for sequential reading.
    // Throws RuntimeError when a file is already open or it cannot be read.
    void Open(const std::string& path);

    // The next line, without its end (CR, CRLF or LF). Throws RuntimeError
    // ("read past the end of the file") when no line is left.
    std::string LineInput();

    // Whether everything of the open file has been read.
    bool AtEnd() const { return position_ >= content_.size(); }

    // The number of the line last returned by LineInput (1-based), 0 before.
    int LineNumber() const { return lineNumber_; }

    // The length of the open file in bytes.
    std::int64_t Length() const;

    // The next `count` bytes. Throws RuntimeError when fewer are left.
    std::string Input(std::int64_t count);

    void Close();

    bool IsOpen() const { return open_; }
    // The path of the open (or last opened) file, as resolved.
    const std::string& Path() const { return path_; }
    // The encoding of the open file, chosen once for the whole file.
    Encoding FileEncoding() const { return encoding_; }
    // Decodes a piece of the open file with the file's encoding.
    std::string Decode(const std::string& bytes) const { return DecodeToUtf8(bytes, encoding_); }

private:
    bool open_ = false;
    std::string path_;
    std::string content_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    Encoding encoding_ = Encoding::Utf8;
};

} // namespace forms
