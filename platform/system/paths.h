#pragma once
// Paths of the medium: the current directory, the root of the medium that holds it,
// the program's own directory, and names from the configuration resolved the way
// media written for case-insensitive systems expect.
#include <optional>
#include <string>
#include <vector>

namespace os {

// The process's current directory, without a final "/" (except for "/" itself).
std::string CurrentDirectory();

// Where the root of the medium that holds a directory was looked for, and found.
struct MediumSearch {
    std::string root;                  // the root; the mount point when no folder holds autorun.inf
    std::string setupFile;             // the root's autorun.inf as its folder spells it; empty when none
    std::vector<std::string> searched; // the folders looked in, from the directory up

    // The root followed by one "/" ("/" when the root is "/").
    std::string Prefix() const { return root == "/" ? root : root + "/"; }
};

// Going up from `directory`, the first directory that holds a file (not a
// folder) named autorun.inf in any letter case, never higher than the mount
// point of the file system that holds `directory`.
MediumSearch FindMediumRoot(const std::string& directory);

// The directory of the running executable, without a final "/" ("/" for the root).
// `argv0` names the program when it was started through the dynamic loader.
std::string ProgramDirectory(const std::string& argv0);

// Resolves `name`, a name from the configuration, in the folder `base`, which
// is used as it is (empty: the current directory, and the result stays
// relative). Backslashes in the name are folder separators; each of its parts
// is taken exactly when it exists, otherwise the entry of its folder whose name
// matches by Unicode case folding (ASCII letters only where a name is not
// UTF-8). A part that matches nothing is kept as it is, so the result names the
// file that does not exist.
std::string ResolveName(const std::string& base, const std::string& name);

// A name from the configuration as it lies below a folder: backslashes as
// slashes, without leading separators.
std::string RelativeName(const std::string& name);

// Resolves `name` below `base` as ResolveName does, and keeps it there: leading
// separators of the name name `base` itself (\Info.txt is the file in it).
// nullopt when the name is empty, climbs above `base` with "..", or leads out
// of it once symbolic links are followed.
std::optional<std::string> ResolveBelow(const std::string& base, const std::string& name);

// `directory`, one "/" and `name` ("/" itself is not doubled).
std::string Joined(const std::string& directory, const std::string& name);

// Backslashes, folder separators in names from the configuration, as "/".
std::string WithSlashes(std::string path);

// Whether a regular file (not a folder, a pipe or a device) exists at `path`,
// after links are followed.
bool IsRegularFile(const std::string& path);

// The target of a symbolic link; empty when it is none or cannot be read.
std::string ReadLink(const std::string& link);

// Whether an executable is the system's dynamic loader: ld-linux-x86-64.so.2,
// ld-linux-aarch64.so.1, ld.so, ld-musl-x86_64.so.1 and the like.
bool IsDynamicLoader(const std::string& executable);

} // namespace os
