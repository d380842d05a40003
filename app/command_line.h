#pragma once

#include <optional>
#include <string>

namespace pellomire {

// How every command answers --help and --version, and wrong usage: the usage
// on standard output and status 0; "NAME VERSION" and status 0; the problem
// and the usage on standard error and status 2.
struct Command {
    const char* name;
    const char* usage; // ends with a line end
};

int ShowUsage(const Command& command);
int ShowVersion(const Command& command);
int BadUsage(const Command& command, const std::string& problem);

// The answer to ARGUMENT when it is --help, -h or --version; none otherwise.
std::optional<int> AnswerHelpOrVersion(const Command& command, const std::string& argument);

} // namespace pellomire
