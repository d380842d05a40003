#include "file_slot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"
#include "runtime_error.h"

namespace os {
namespace {

std::string SystemReason(int error) { return std::string(" (") + std::strerror(error) + ")"; }

[[noreturn]] void FailToOpen(const std::string& path, int error) {
    throw RuntimeError::At(path, 0, "cannot open the file" + SystemReason(error),
                           error == EACCES ? ErrorKind::Unreadable : ErrorKind::Missing);
}

[[noreturn]] void TooLarge(const std::string& path, const std::string& size, std::int64_t limit) {
    throw RuntimeError::At(
        path, 0, "the file has " + size + " bytes, more than the limit of " + std::to_string(limit) + " bytes",
        ErrorKind::TooLarge);
}

// A file that is no regular file is never read: a pipe or a terminal would
// block, and a device such as /dev/zero never ends.
void CheckKind(const std::string& path, const struct stat& info, std::int64_t limit) {
    if (S_ISDIR(info.st_mode)) throw RuntimeError::At(path, 0, "the file is a folder", ErrorKind::Folder);
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISFIFO(info.st_mode)                           ? "a pipe"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                            : "something else";
        throw RuntimeError::At(path, 0, std::string("the file is ") + kind + ", not a regular file",
                               ErrorKind::NotAFile);
    }
    if (info.st_size > limit) TooLarge(path, std::to_string(info.st_size), limit);
}

// The file's whole content, at most `limit` bytes: a file that grows past its
// limit while it is read fails as one that was too long from the start.
std::string ReadWhole(int fd, const std::string& path, std::size_t expected, std::int64_t limit) {
    std::string content;
    std::size_t used = 0;
    const auto most = static_cast<std::size_t>(limit) + 1; // one byte more shows a longer file
    for (;;) {
        if (used == content.size()) content.resize(std::min(most, std::max(used + 65536, expected + 1)));
        const ssize_t count = read(fd, &content[used], content.size() - used);
        if (count == 0) {
            content.resize(used);
            return content;
        }
        if (count < 0) {
            if (errno == EINTR) continue;
            throw RuntimeError::At(path, 0, "cannot read the file" + SystemReason(errno), ErrorKind::Unreadable);
        }
        used += static_cast<std::size_t>(count);
        if (used >= most) TooLarge(path, "more than " + std::to_string(limit), limit);
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// Opens `path` into `file` for reading, with its status in `info`: only a
// regular file of at most `limit` bytes, checked before it is opened so that a
// pipe or a device never blocks, and checked again once open, since what was
// checked may have been swapped since. The open does not wait for a writer.
void OpenChecked(const std::string& path, std::int64_t limit, Descriptor& file, struct stat& info) {
    if (stat(path.c_str(), &info) != 0) FailToOpen(path, errno);
    CheckKind(path, info, limit);
    file.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) FailToOpen(path, errno);
    if (fstat(file.fd, &info) != 0) FailToOpen(path, errno);
    CheckKind(path, info, limit);
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the file read ahead is the one whose status is `info`.
bool IsFileRead(const ReadAhead& ahead, const struct stat& info) {
    return ahead.device == info.st_dev && ahead.inode == info.st_ino &&
           static_cast<off_t>(ahead.bytes.size()) == info.st_size && SameTime(ahead.modified, info.st_mtim) &&
           SameTime(ahead.changed, info.st_ctim);
}

} // namespace

std::string NextLine(const std::string& content, std::size_t& position) {
    const std::size_t end = content.find_first_of("\r\n", position);
    std::string line;
    if (end == std::string::npos) {
        line = content.substr(position);
        position = content.size();
    } else {
        line = content.substr(position, end - position);
        const bool crlf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
        position = end + (crlf ? 2 : 1);
    }
    return line;
}

std::optional<ReadAhead> ReadFileAhead(const std::string& path, std::int64_t limit) {
    try {
        Descriptor file;
        struct stat info {};
        OpenChecked(path, limit, file, info);
        std::string bytes = ReadWhole(file.fd, path, static_cast<std::size_t>(info.st_size), limit);
        ReadAhead ahead{path, std::move(bytes), info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
        // A file written while it was read is left to be read when it is opened.
        if (fstat(file.fd, &info) != 0 || !IsFileRead(ahead, info)) return std::nullopt;
        return ahead;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool FileSlot::Exists(const std::string& path) const { return IsRegularFile(path); }

void FileSlot::Open(const std::string& path, const FileLimits& limits) {
    if (open_) throw RuntimeError::At(path, 0, "a file is already open (" + path_ + ")");

    Descriptor file;
    struct stat info {};
    std::optional<ReadAhead> offered;
    if (offered_ && offered_->path == path) offered.swap(offered_);
    OpenChecked(path, limits.bytes, file, info);

    std::string content;
    Encoding encoding = Encoding::Utf8;
    bool utf8Mark = false;
    try {
        std::string bytes = offered && IsFileRead(*offered, info)
                                ? std::move(offered->bytes)
                                : ReadWhole(file.fd, path, static_cast<std::size_t>(info.st_size), limits.bytes);
        encoding = DetectEncoding(bytes);
        utf8Mark = !CountsCharacters(encoding) && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        content = HeldText(std::move(bytes), encoding);
    } catch (const std::bad_alloc&) {
        throw RuntimeError::At(
            path, 0, "there is not enough memory to read the file (" + std::to_string(info.st_size) + " bytes)",
            ErrorKind::TooLarge);
    }

    content_ = std::move(content);
    path_ = path;
    position_ = 0;
    lineNumber_ = 0;
    encoding_ = encoding;
    utf8Mark_ = utf8Mark;
    limits_ = limits;
    open_ = true;
    if (opened_) opened_(*this);
}

std::string FileSlot::PassLine() {
    if (!open_) throw RuntimeError("a line was read, but no file is open");
    if (position_ >= content_.size()) {
        throw RuntimeError::At(path_, 0, "read past the end of the file after line " + std::to_string(lineNumber_));
    }
    ++lineNumber_;
    return NextLine(content_, position_);
}

std::string FileSlot::LineInput() {
    const std::string line = PassLine();
    if (limits_.lineLength > 0 && LineLength(line) > limits_.lineLength) {
        throw RuntimeError::At(path_, lineNumber_,
                               "the line is longer than the limit of " + std::to_string(limits_.lineLength) +
                                   (CountsCharacters(encoding_) ? " characters" : " bytes"),
                               ErrorKind::LineTooLong);
    }
    return line;
}

std::size_t FileSlot::LineLength(const std::string& line) const {
    return CountsCharacters(encoding_) ? CharacterCount(line) : line.size();
}

std::string FileSlot::DecodedPart(const std::string& line, std::size_t start, std::size_t length) const {
    if (CountsCharacters(encoding_)) return Decode(CharacterPart(line, start, length));
    return Decode(start > line.size() ? std::string() : line.substr(start - 1, length));
}

std::int64_t FileSlot::Length() const {
    if (!open_) throw RuntimeError("the length of a file was asked, but no file is open");
    return static_cast<std::int64_t>(content_.size());
}

std::string FileSlot::Input(std::int64_t count) {
    if (!open_) throw RuntimeError("bytes were read, but no file is open");
    if (count < 0) throw RuntimeError::At(path_, 0, "cannot read " + std::to_string(count) + " bytes");
    const std::size_t left = content_.size() - position_;
    if (static_cast<std::uint64_t>(count) > left) {
        throw RuntimeError::At(path_, 0,
                               "read past the end of the file (" + std::to_string(count) + " bytes asked for, " +
                                   std::to_string(left) + " left)");
    }
    std::string bytes = content_.substr(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return bytes;
}

void FileSlot::Close() {
    // The path stays for messages about the file last opened.
    open_ = false;
    content_.clear();
    content_.shrink_to_fit();
    position_ = 0;
    lineNumber_ = 0;
    encoding_ = Encoding::Utf8;
    limits_ = {0, 0};
}

} // namespace os
