#pragma once
// Paths of the medium: the current directory, the root of the medium that holds it,
// the program's own directory, and names from the configuration resolved the way
// media written for case-insensitive systems expect.
#include <optional>
#include <string>

namespace forms {

// The process's current directory, without a final "/" (except for "/" itself).
std::string CurrentDirectory();

// The root of the medium that holds `directory`: going up from it, the first
// directory that holds a file named autorun.inf in any letter case, never higher
// than the mount point of the file system that holds `directory`; the mount point
// when none does.
std::string MediumRoot(const std::string& directory);

// The root followed by one "/" ("/" when the root is "/").
std::string DrivePrefix(const std::string& directory);

// The directory of the running executable, without a final "/" ("/" for the root).
// `argv0` names the program when it was started through the dynamic loader.
std::string ProgramDirectory(const std::string& argv0);

// Resolves a path part by part: each part exactly when it exists, otherwise the
// first entry of that directory whose name matches ignoring ASCII letter case.
// Backslashes are folder separators. A part that matches nothing is kept as it is,
// so the result names the file that does not exist.
std::string ResolvePath(const std::string& path);

// Resolves `name` below `base`: nullopt when the name is absolute, climbs above
// `base` with "..", or is empty. Otherwise ResolvePath(base + "/" + name).
std::optional<std::string> ResolveBelow(const std::string& base, const std::string& name);

// `directory`, one "/" and `name` ("/" itself is not doubled).
std::string Joined(const std::string& directory, const std::string& name);

// Backslashes, folder separators in names from the configuration, as "/".
std::string WithSlashes(std::string path);

// Whether a regular file (not a folder) exists at the resolved path.
bool IsRegularFile(const std::string& path);

// The target of a symbolic link; empty when it is none or cannot be read.
std::string ReadLink(const std::string& link);

// Whether an executable is the system's dynamic loader: ld-linux-x86-64.so.2,
// ld-linux-aarch64.so.1, ld.so, ld-musl-x86_64.so.1 and the like.
bool IsDynamicLoader(const std::string& executable);

} // namespace forms
