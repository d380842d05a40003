#pragma once
// The one error type of the forms runtime. Every failing operation throws it;
// the event dispatcher and start-up catch it at one place and report it.
#include <stdexcept>
#include <string>

namespace forms {

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& what) : std::runtime_error(what) {}
    // "file, line N: what" with the parts that are known.
    static RuntimeError At(const std::string& file, int line, const std::string& what);
};

// Thrown by EndProgram to unwind every handler that is still running, also those
// that wait in a nested event loop. It is not an error.
struct ProgramEnded {
    int exitCode;
};

} // namespace forms
