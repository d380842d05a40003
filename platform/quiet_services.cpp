/*
 * Keeps reported errors in memory and starts no program.
 */
#include "quiet_services.h"

namespace forms {

void KeptErrors::Report(const RuntimeError& error, const std::string& line) {
    // Both lists grow together, so equal indexes belong to one report.
    failures.push_back(error);
    lines.push_back(line);
}

double NoProcesses::Shell(const std::string& commandLine, std::size_t, int) {
    if (!failWith.empty()) throw StartFailure(commandLine, failWith);
    return 0;
}

} // namespace forms
