/*
 * Loads a whole file into memory on opening, closes the descriptor at once, and serves all later
 * reads from that copy. Open fills the content and resets the position; LineInput and Input then
 * advance the same position, so calls to them can be mixed, though only LineInput counts lines.
 * Reading, or asking for the length, before Open or after Close throws.
 */
#include "file_slot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"
#include "runtime_error.h"

namespace forms {
namespace {

std::string SystemReason(int error) { return std::string(" (") + std::strerror(error) + ")"; }

// The file's whole content; the files of a medium are small enough to hold.
// Read straight into the string, in one piece when the size is known.
std::string ReadWhole(int fd, const std::string& path, std::size_t expected) {
    std::string content;
    std::size_t used = 0;
    for (;;) {
        // Keeps at least 64 KiB free before each read, so a count of 0 means the end of the file,
        // not a full buffer. For an expected size of 100000 the first pass makes 100001 bytes,
        // enough for one read to take it all.
        if (content.size() - used < 65536) content.resize(std::max(used + 65536, expected + 1));
        const ssize_t count = read(fd, &content[used], content.size() - used);
        if (count == 0) {
            content.resize(used);
            return content;
        }
        if (count < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            const int error = errno;
            close(fd);
            throw RuntimeError::At(path, 0, "cannot read the file" + SystemReason(error), ErrorKind::Unreadable);
        }
        used += static_cast<std::size_t>(count);
    }
}

} // namespace

bool FileSlot::Exists(const std::string& path) const { return IsRegularFile(path); }

void FileSlot::Open(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    if (open_) throw RuntimeError::At(resolved, 0, "a file is already open (" + path_ + ")");

    const int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw RuntimeError::At(resolved, 0, "cannot open the file" + SystemReason(error),
                               error == EACCES ? ErrorKind::Unreadable : ErrorKind::Missing);
    }
    struct stat info {};
    const bool known = fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        close(fd);
        throw RuntimeError::At(resolved, 0, "the file is a folder", ErrorKind::Folder);
    }
    // Only a regular file's size is used; for anything else 0 lets the buffer grow as data
    // arrives.
    const std::size_t expected = known && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    std::string content = ReadWhole(fd, resolved, expected);
    close(fd);

    // The members change only after the read succeeded, so a failed Open leaves the slot closed
    // and the earlier path in place.
    content_ = std::move(content);
    path_ = resolved;
    position_ = 0;
    lineNumber_ = 0;
    encoding_ = DetectEncoding(content_);
    open_ = true;
}

std::string FileSlot::LineInput() {
    if (!open_) throw RuntimeError("a line was read, but no file is open");
    // A final line end adds no empty line: "a\n" gives "a", and the next call throws.
    if (position_ >= content_.size()) {
        throw RuntimeError::At(path_, 0, "read past the end of the file after line " + std::to_string(lineNumber_));
    }
    const std::size_t end = content_.find_first_of("\r\n", position_);
    std::string line;
    if (end == std::string::npos) {
        line = content_.substr(position_);
        position_ = content_.size();
    } else {
        line = content_.substr(position_, end - position_);
        // In "a\r\nb" the end is 1 and the position moves to 3; a CR without an LF after it is
        // skipped alone.
        const bool crlf = content_[end] == '\r' && end + 1 < content_.size() && content_[end + 1] == '\n';
        position_ = end + (crlf ? 2 : 1);
    }
    ++lineNumber_;
    return line;
}

std::int64_t FileSlot::Length() const {
    if (!open_) throw RuntimeError("the length of a file was asked, but no file is open");
    return static_cast<std::int64_t>(content_.size());
}

std::string FileSlot::Input(std::int64_t count) {
    if (!open_) throw RuntimeError("bytes were read, but no file is open");
    if (count < 0) throw RuntimeError::At(path_, 0, "cannot read " + std::to_string(count) + " bytes");
    const std::size_t left = content_.size() - position_;
    // The cast is sound because negative counts are already rejected; comparing with what is left
    // avoids a sum that could overflow.
    if (static_cast<std::uint64_t>(count) > left) {
        throw RuntimeError::At(path_, 0, "read past the end of the file (" + std::to_string(count) +
                                             " bytes asked for, " + std::to_string(left) + " left)");
    }
    std::string bytes = content_.substr(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return bytes;
}

void FileSlot::Close() {
    // The path stays for messages about the file last opened.
    open_ = false;
    // Empty content with position 0 also makes AtEnd true while no file is open.
    content_.clear();
    content_.shrink_to_fit();
    position_ = 0;
    lineNumber_ = 0;
    encoding_ = Encoding::Utf8;
}

} // namespace forms
