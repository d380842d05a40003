#include "power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include "bus_probe.h"

namespace os {

namespace {

// The logind method behind a shut-down flag value; null for values that ask for
// nothing we carry out.
const char* LogindMethodFor(std::int32_t flags) {
    switch (flags) {
    case 1: return "PowerOff";
    case 2:
    case 3: return "Reboot";
    default: return nullptr;
    }
}

// How long a request waits for the system bus to answer at all.
constexpr int BusAnswerMilliseconds = 5000;

// The system bus's address, as the bus library finds it.
std::string SystemBusAddress() {
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? "unix:path=/var/run/dbus/system_bus_socket" : address.toStdString();
}

// Connecting says Hello and waits for the bus's answer, which a stalled bus
// never gives: this runs off the user-interface thread, and only once the bus
// has answered at all. The call is sent without awaiting its reply
// (PowerOff/Reboot may wait on an authorisation dialogue); a call to the bus
// itself, answered only after what was sent before it, sees the request off
// before the thread ends.
void SendOnSystemBus(const std::string& address, const QDBusMessage& call) {
    if (!BusAnswers(address, BusAnswerMilliseconds)) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.send(call)) return;
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

} // namespace

LogindPowerService::~LogindPowerService() {
    for (std::thread& request : requests_) request.join();
}

// The reserved argument has no meaning here. The call is built by hand:
// QDBusInterface would introspect logind synchronously. The reply, an error
// included, is dropped unseen.
bool LogindPowerService::ExitWindowsEx(std::int32_t flags, std::int32_t /*reserved*/) {
    const char* method = LogindMethodFor(flags);
    if (!method) return false;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
    // true: interactive, so the desktop may ask the user for authorisation.
    call << true;
    requests_.emplace_back(SendOnSystemBus, SystemBusAddress(), call);
    return true;
}

} // namespace os
