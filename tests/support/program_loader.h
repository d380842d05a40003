#pragma once
#include <string>

namespace testsupport {

// The dynamic loader named in the running test program's own header.
std::string ProgramInterpreter();

// The ELF machine of the running test program, and one that is not it.
unsigned OwnMachine();
unsigned ForeignMachine();

// The bytes of /bin/true: for another machine; naming no dynamic loader (as a
// program built statically); naming `interpreter` as its loader (no longer
// than the one it names).
std::string TrueForAnotherMachine();
std::string TrueWithoutLoader();
std::string TrueNaming(const std::string& interpreter);

} // namespace testsupport
