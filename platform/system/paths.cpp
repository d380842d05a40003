#include "paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include "runtime_error.h"
#include "text_encoding.h"

namespace os {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name as it compares ignoring letter case: by Unicode case folding when it
// is UTF-8, else its bytes with ASCII letters folded (so that two different
// names that are not UTF-8 never fold to the same replacement characters).
struct FoldedName {
    explicit FoldedName(const std::string& name) : utf8(DetectEncoding(name) == Encoding::Utf8) {
        if (utf8) {
            folded = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded();
        } else {
            bytes = name;
            for (char& c : bytes) c = FoldAscii(c);
        }
    }
    bool operator==(const FoldedName& other) const {
        return utf8 == other.utf8 && (utf8 ? folded == other.folded : bytes == other.bytes);
    }

    bool utf8;
    QString folded;
    std::string bytes;
};

// The entry of `directory` that matches `name` ignoring letter case and that
// `wanted` accepts; of several, the one that sorts first by bytes, so the choice
// does not depend on the order in which the file system lists them. Empty when
// none matches.
std::string MatchIgnoringCase(const std::string& directory, const std::string& name,
                              const std::function<bool(const std::string&)>& wanted = {}) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return {};
    const FoldedName folded(name);
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == ".." || (!best.empty() && candidate >= best)) continue;
        if (FoldedName(candidate) == folded && (!wanted || wanted(Joined(directory, candidate)))) best = candidate;
    }
    closedir(dir);
    return best;
}

// Anything but a folder: a regular file, a pipe, a device, a link that leads
// nowhere. Reading it later says what is wrong with it.
bool IsNoFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// The autorun.inf of `directory`, exactly so named first, else in any letter
// case; empty when it holds none.
std::string AutorunIn(const std::string& directory) {
    const std::string exact = Joined(directory, "autorun.inf");
    if (IsNoFolder(exact)) return exact;
    const std::string match = MatchIgnoringCase(directory, "autorun.inf", IsNoFolder);
    return match.empty() ? std::string() : Joined(directory, match);
}

std::string WithoutFinalSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The lexical parent of an absolute path without final "/".
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return path.empty() ? CurrentDirectory() : Joined(CurrentDirectory(), path);
}

// realpath() of `path`, or `path` made absolute when it cannot be resolved.
std::string Canonical(const std::string& path) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::string result = resolved;
        std::free(resolved);
        return result;
    }
    return WithoutFinalSlashes(Absolute(path));
}

std::vector<std::string> SplitAtSlashes(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

} // namespace

std::string CurrentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            throw RuntimeError(std::string("cannot find the current directory (") + std::strerror(errno) + ")");
        }
        buffer.resize(buffer.size() * 2);
    }
    return WithoutFinalSlashes(buffer.data());
}

MediumSearch FindMediumRoot(const std::string& directory) {
    // Going up a resolved path lexically walks the real folders above it.
    MediumSearch search;
    std::string current = Canonical(directory);
    for (;;) {
        search.searched.push_back(current);
        search.root = current;
        search.setupFile = AutorunIn(current);
        if (current == "/" || !search.setupFile.empty()) return search;
        const std::string parent = ParentOf(current);
        struct stat here {
        }, above{};
        if (stat(current.c_str(), &here) != 0 || stat(parent.c_str(), &above) != 0) return search;
        if (here.st_dev != above.st_dev) return search; // a mount point
        current = parent;
    }
}

std::string ProgramDirectory(const std::string& argv0) {
    std::string executable = ReadLink("/proc/self/exe");
    if ((executable.empty() || IsDynamicLoader(executable)) && !argv0.empty()) {
        executable = Canonical(argv0);
    }
    if (executable.empty()) return CurrentDirectory();
    return ParentOf(WithoutFinalSlashes(executable));
}

std::string ResolveName(const std::string& base, const std::string& name) {
    const std::vector<std::string> parts = SplitAtSlashes(WithSlashes(name));
    // `result` is the folder so far, with its final "/"; empty for the first part
    // of a name without a base, which the system resolves against the current
    // directory, so the result stays relative.
    std::string result = base.empty() || base.back() == '/' ? base : base + "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        const std::string& part = parts[i];
        // Empty parts (a leading, doubled or final slash), "." and ".." stay as written.
        if (part.empty() || part == "." || part == "..") {
            result += part;
            continue;
        }
        struct stat info {};
        if (lstat((result + part).c_str(), &info) == 0) {
            result += part;
            continue;
        }
        const std::string match = MatchIgnoringCase(result.empty() ? "." : result, part);
        result += match.empty() ? part : match;
    }
    return result;
}

std::string RelativeName(const std::string& name) {
    std::string relative = WithSlashes(name);
    relative.erase(0, relative.find_first_not_of('/'));
    return relative;
}

std::optional<std::string> ResolveBelow(const std::string& base, const std::string& name) {
    const std::string relative = RelativeName(name);
    if (relative.empty()) return std::nullopt;
    int depth = 0;
    for (const std::string& part : SplitAtSlashes(relative)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (--depth < 0) return std::nullopt;
        } else {
            ++depth;
        }
    }
    const std::string path = ResolveName(base, relative);
    // Where links lead: a name that does not exist leads nowhere, and names no file.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    const std::string target = real;
    std::free(real);
    const std::string folder = Canonical(base);
    const std::string inside = folder == "/" ? folder : folder + "/";
    if (target.rfind(inside, 0) != 0) return std::nullopt;
    return path;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadLink(const std::string& link) {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool IsDynamicLoader(const std::string& executable) {
    const std::string name = executable.substr(executable.rfind('/') + 1);
    return name.rfind("ld-", 0) == 0 || name.rfind("ld.so", 0) == 0;
}

std::string Joined(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

} // namespace os
