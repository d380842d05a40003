#pragma once
#include <string>

namespace testsupport {

// The dynamic loader named in the running test program's own header.
std::string ProgramInterpreter();

} // namespace testsupport
