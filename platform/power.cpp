#include "power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace forms {

namespace {

// The logind method behind a shut-down flag value; null for values that ask for
// nothing we carry out.
const char* LogindMethodFor(std::int32_t flags) {
    switch (flags) {
    case 1:
        return "PowerOff";
    case 2:
    case 3:
        return "Reboot";
    default:
        return nullptr;
    }
}

} // namespace

// The reserved argument has no meaning here. The call is built by hand and
// sent without awaiting a reply: QDBusInterface would introspect logind
// synchronously, and PowerOff/Reboot may wait on an authorisation dialogue.
// The reply, an error included, is dropped unseen.
bool LogindPowerService::ExitWindowsEx(std::int32_t flags, std::int32_t /*reserved*/) {
    const char* method = LogindMethodFor(flags);
    if (!method) return false;

    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
    // true: interactive, so the desktop may ask the user for authorisation.
    call << true;
    return bus.send(call);
}

} // namespace forms
