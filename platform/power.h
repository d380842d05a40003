#pragma once
// The operating system's shut-down service, over logind on the system D-Bus.
#include <cstdint>

namespace forms {

class PowerService {
public:
    virtual ~PowerService() = default;
    // Flags 1 ask to power off, 2 and 3 to restart. Returns at once; the
    // answer is not awaited. Returns whether a request was sent.
    virtual bool ExitWindowsEx(std::int32_t flags, std::int32_t reserved) = 0;
};

// Calls org.freedesktop.login1.Manager PowerOff(true) or Reboot(true) on the
// system bus (DBUS_SYSTEM_BUS_ADDRESS points it elsewhere), asynchronously, so
// that a slow or absent bus never freezes the window.
class LogindPowerService : public PowerService {
public:
    bool ExitWindowsEx(std::int32_t flags, std::int32_t reserved) override;
};

} // namespace forms
