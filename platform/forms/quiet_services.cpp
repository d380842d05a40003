/*
 * Appends a failure and its line at the same index.
 */
#include "quiet_services.h"

namespace forms {

void KeptErrors::Report(const os::RuntimeError& error, const std::string& line) {
    failures.push_back(error);
    lines.push_back(line);
}

} // namespace forms
