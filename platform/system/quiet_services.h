#pragma once
// System services that start and request nothing, for a run of the menu that
// nobody watches (the author's checker, the fuzz target) and as the base of a
// test's recording doubles.
#include <cstdint>
#include <string>

#include "power.h"
#include "process_starter.h"

namespace os {

// Starts nothing. With `failWith` set, a start fails as one that cannot be
// made, for that reason; otherwise it returns the task number 0.
class NoProcesses : public ProcessStarter {
public:
    double Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) override;

    std::string failWith;
};

// Requests no shut-down and says so.
class NoPower : public PowerService {
public:
    bool ExitWindowsEx(std::int32_t, std::int32_t) override { return false; }
};

} // namespace os
