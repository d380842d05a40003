/*
 * Puts the known place before an error's text.
 */
#include "runtime_error.h"

namespace forms {

RuntimeError RuntimeError::At(const std::string& file, int line, const std::string& what) {
    std::string where = file;
    // A line below 1 is left out: "a", 0, "bad" gives "a: bad".
    if (line > 0) where += (where.empty() ? "line " : ", line ") + std::to_string(line);
    return RuntimeError(where.empty() ? what : where + ": " + what);
}

} // namespace forms
