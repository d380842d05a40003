/*
 * A preset reason is thrown through StartFailure with its default kind, StartFailed.
 */
#include "quiet_services.h"

namespace os {

double NoProcesses::Shell(const std::string& commandLine, std::size_t, int) {
    if (!failWith.empty()) throw StartFailure(commandLine, failWith);
    return 0;
}

} // namespace os
