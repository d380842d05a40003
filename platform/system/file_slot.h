#pragma once
// The runtime's single sequential file slot: one text file open at a time,
// read line by line or in one piece. Files are read as bytes.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>

#include "text_encoding.h"

namespace os {

// How much of a file the slot reads: a longer file or a longer line is an
// error that names the file, the line and the limit.
struct FileLimits {
    std::int64_t bytes;     // the most bytes the file may have
    std::size_t lineLength; // the longest line, in the units of positions (LineLength); 0: any
};

// The line of `content` that starts at `position`, without its end (CR, CRLF
// or LF); `position` moves past the line's end.
std::string NextLine(const std::string& content, std::size_t& position);

// A file read before a slot opens it, with what tells whether the file at its
// path is still the one that was read.
struct ReadAhead {
    std::string path;
    std::string bytes;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
};

// Reads `path` as a slot's Open does (a regular file, checked before it is
// read, at most `limit` bytes), for a slot that opens it later: nothing when
// it cannot be read so.
std::optional<ReadAhead> ReadFileAhead(const std::string& path, std::int64_t limit);

class FileSlot {
public:
    // Whether a regular file exists at `path`.
    bool Exists(const std::string& path) const;

    // Opens `path` for sequential reading: only a regular file (after links are
    // followed), checked before it is read so that a pipe or a device never
    // blocks, and only up to `limits.bytes`. Throws RuntimeError when a file is
    // already open or this one cannot be read.
    void Open(const std::string& path, const FileLimits& limits);

    // The next line, without its end (CR, CRLF or LF). Throws RuntimeError
    // ("read past the end of the file") when no line is left, and when the line
    // is longer than the limit.
    std::string LineInput();
    // The next line as LineInput gives it, but of any length: for a line that
    // is only looked at to be passed (one before the section that is read).
    std::string PassLine();

    // The length of a line of the open file in the units its positions count:
    // bytes, or characters of a UTF-16 file.
    std::size_t LineLength(const std::string& line) const;
    // The part of a line of the open file from the 1-based position `start`,
    // `length` units long, decoded to UTF-8.
    std::string DecodedPart(const std::string& line, std::size_t start, std::size_t length) const;

    // Whether everything of the open file has been read.
    bool AtEnd() const { return position_ >= content_.size(); }

    // The number of the line last returned by LineInput (1-based), 0 before.
    int LineNumber() const { return lineNumber_; }

    // The length of the open file in bytes as it is held (HeldText): without a
    // byte-order mark, and of its UTF-8 form for a UTF-16 file.
    std::int64_t Length() const;

    // The next `count` bytes. Throws RuntimeError when fewer are left.
    std::string Input(std::int64_t count);

    // Reads the open file again from its first line.
    void Rewind() {
        position_ = 0;
        lineNumber_ = 0;
    }

    void Close();

    bool IsOpen() const { return open_; }
    // The path of the open (or last opened) file, as resolved.
    const std::string& Path() const { return path_; }
    // The encoding of the open file, chosen once for the whole file.
    Encoding FileEncoding() const { return encoding_; }
    // Whether the open file starts with a UTF-8 byte-order mark, which is not
    // held as text.
    bool HasUtf8Mark() const { return utf8Mark_; }
    // Keeps a file read ahead: the next Open of its path takes these bytes when
    // the file there is still the one read, and reads the file otherwise.
    void Offer(std::optional<ReadAhead> file) { offered_ = std::move(file); }
    // The whole text of the open file as it is held (HeldText).
    const std::string& Held() const { return content_; }
    // Called with the slot once each file is opened and read, before any line
    // of it is: for a reader that wants a look at the whole text first.
    void OnOpen(std::function<void(const FileSlot&)> opened) { opened_ = std::move(opened); }
    // Decodes a piece of the open file with the file's encoding.
    std::string Decode(const std::string& bytes) const { return DecodeToUtf8(bytes, encoding_); }

private:
    bool open_ = false;
    std::string path_;
    std::string content_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    bool utf8Mark_ = false;
    FileLimits limits_{0, 0};
    std::function<void(const FileSlot&)> opened_;
    std::optional<ReadAhead> offered_;
};

} // namespace os
