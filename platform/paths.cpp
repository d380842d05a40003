#include "paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime_error.h"

namespace forms {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when the bytes agree after folding ASCII letters; other bytes, those of
// UTF-8 sequences too, must match exactly.
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}


// The entry of `directory` that matches `name` ignoring ASCII case; of several,
// the one that sorts first by bytes, so the choice does not depend on the order
// in which the file system lists them. Empty when none matches.
std::string MatchIgnoringCase(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (EqualIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    closedir(dir);
    return best;
}

bool HoldsAutorun(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (!EqualIgnoringAsciiCase(entry->d_name, "autorun.inf")) continue;
        struct stat info {};
        if (stat(Joined(directory, entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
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

std::string MediumRoot(const std::string& directory) {
    // Going up a resolved path lexically walks the real folders above it.
    std::string current = Canonical(directory);
    for (;;) {
        if (current == "/" || HoldsAutorun(current)) return current;
        const std::string parent = ParentOf(current);
        struct stat here {}, above {};
        if (stat(current.c_str(), &here) != 0 || stat(parent.c_str(), &above) != 0) return current;
        if (here.st_dev != above.st_dev) return current;  // a mount point
        current = parent;
    }
}

std::string DrivePrefix(const std::string& directory) {
    const std::string root = MediumRoot(directory);
    return root == "/" ? root : root + "/";
}

std::string ProgramDirectory(const std::string& argv0) {
    std::string executable = ReadLink("/proc/self/exe");
    if ((executable.empty() || IsDynamicLoader(executable)) && !argv0.empty()) {
        executable = Canonical(argv0);
    }
    if (executable.empty()) return CurrentDirectory();
    return ParentOf(WithoutFinalSlashes(executable));
}

std::string ResolvePath(const std::string& path) {
    const std::vector<std::string> parts = SplitAtSlashes(WithSlashes(path));
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        const std::string& part = parts[i];
        // Empty parts (a leading, doubled or final slash), "." and ".." stay as written.
        if (part.empty() || part == "." || part == "..") {
            result += part;
            continue;
        }
        // `result` is the folder so far, with its final "/"; empty for the first
        // part of a relative path, which the system resolves against the current
        // directory, so the result stays relative.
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

std::optional<std::string> ResolveBelow(const std::string& base, const std::string& name) {
    const std::string relative = WithSlashes(name);
    if (relative.empty() || relative[0] == '/') return std::nullopt;
    int depth = 0;
    for (const std::string& part : SplitAtSlashes(relative)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (--depth < 0) return std::nullopt;
        } else {
            ++depth;
        }
    }
    return ResolvePath(Joined(base, relative));
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

} // namespace forms
