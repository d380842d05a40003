/*
 * Prints the standard answers and turns each into an exit status, which the caller passes on as
 * the program's own.
 */
#include "app/command_line.h"

#include <cstdio>

namespace pellomire {

int ShowUsage(const Command& command) {
    std::fputs(command.usage, stdout);
    return 0;
}

int ShowVersion(const Command& command) {
    std::printf("%s %s\n", command.name, PELLOMIRE_VERSION);
    return 0;
}

int BadUsage(const Command& command, const std::string& problem) {
    // No line end follows the last %s, since the usage text brings its own.
    std::fprintf(stderr, "%s: %s\n%s", command.name, problem.c_str(), command.usage);
    return 2;
}

std::optional<int> AnswerHelpOrVersion(const Command& command, const std::string& argument) {
    // Status 0 is still an answer: callers must test the optional, not the number in it.
    if (argument == "--help" || argument == "-h") return ShowUsage(command);
    if (argument == "--version") return ShowVersion(command);
    return std::nullopt;
}

} // namespace pellomire
