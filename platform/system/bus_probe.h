#pragma once
// Whether a D-Bus bus answers at all, asked before the bus library connects:
// while it authenticates, the library waits for the bus without end, and Qt's
// D-Bus thread and the program's end would wait with it.
#include <string>

namespace os {

// Whether the bus at `address` (a D-Bus address, entries separated by ";", as
// DBUS_SYSTEM_BUS_ADDRESS gives it) answers the start of a connection within
// `milliseconds`. The entries are tried in order, as the bus library tries
// them: the first Unix socket that takes the connection decides. An entry of
// another kind is not probed and counts as answering. False when no entry
// takes the connection.
bool BusAnswers(const std::string& address, int milliseconds);

} // namespace os
