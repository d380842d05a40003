#pragma once
// The operating system's shut-down service, over logind on the system D-Bus.
#include <cstdint>
#include <thread>
#include <vector>

namespace os {

class PowerService {
public:
    virtual ~PowerService() = default;
    // Flags 1 ask to power off, 2 and 3 to restart. Returns at once; the
    // answer is not awaited. Returns whether a request was made.
    virtual bool ExitWindowsEx(std::int32_t flags, std::int32_t reserved) = 0;
};

// Calls org.freedesktop.login1.Manager PowerOff(true) or Reboot(true) on the
// system bus (DBUS_SYSTEM_BUS_ADDRESS points it elsewhere). Each request
// connects and sends on a thread of its own, so that a slow, stalled or absent
// bus never freezes the window; a request that finds no bus, or a bus that
// does not answer within a few seconds, is dropped.
class LogindPowerService : public PowerService {
public:
    LogindPowerService() = default;
    // Waits for the requests still on their way, until each has left or has
    // been dropped.
    ~LogindPowerService() override;
    LogindPowerService(const LogindPowerService&) = delete;
    LogindPowerService& operator=(const LogindPowerService&) = delete;

    bool ExitWindowsEx(std::int32_t flags, std::int32_t reserved) override;

private:
    std::vector<std::thread> requests_;
};

} // namespace os
