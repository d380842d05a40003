#include "bus_probe.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace os {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(separator, at)) != std::string::npos; at = end + 1)
        parts.push_back(text.substr(at, end - at));
    parts.push_back(text.substr(at));
    return parts;
}

// A value of an address, its %XX escapes resolved.
std::string Unescaped(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
            text += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

struct UnixSocket {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The socket that an entry "unix:path=..." or "unix:abstract=..." names; none
// for an entry of another kind.
std::optional<UnixSocket> UnixSocketOf(const std::string& entry) {
    const std::string kind = "unix:";
    if (entry.compare(0, kind.size(), kind) != 0) return std::nullopt;
    for (const std::string& pair : Split(entry.substr(kind.size()), ',')) {
        const std::size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        if (equals == std::string::npos || (key != "path" && key != "abstract")) continue;
        const std::string name = Unescaped(pair.substr(equals + 1));
        // An abstract name starts after a NUL.
        const std::size_t start = key == "abstract" ? 1 : 0;
        UnixSocket socket;
        if (start + name.size() >= sizeof socket.address.sun_path) return std::nullopt;
        socket.address.sun_family = AF_UNIX;
        std::memcpy(socket.address.sun_path + start, name.data(), name.size());
        socket.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + name.size());
        return socket;
    }
    return std::nullopt;
}

enum class Probe { Answered, Silent, Refused };

// A bus says nothing before the client speaks: the probe sends the first line
// of the authentication and waits for any answer, or for the bus to hang up.
Probe ProbeSocket(const UnixSocket& socket, int milliseconds) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Probe::Refused;
    Probe probe = Probe::Refused;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&socket.address), socket.length) == 0) {
        static const char digits[] = "0123456789abcdef";
        std::string line("\0AUTH EXTERNAL ", 15);
        for (const unsigned char c : std::to_string(getuid())) {
            line += digits[c >> 4];
            line += digits[c & 15];
        }
        line += "\r\n";
        pollfd answer{fd, POLLIN, 0};
        const bool sent = send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
        probe = sent && poll(&answer, 1, milliseconds) > 0 ? Probe::Answered : Probe::Silent;
    } else if (errno == EAGAIN) {
        // Its queue of connections is full: it takes none.
        probe = Probe::Silent;
    }
    close(fd);
    return probe;
}

} // namespace

bool BusAnswers(const std::string& address, int milliseconds) {
    for (const std::string& entry : Split(address, ';')) {
        if (entry.empty()) continue;
        const std::optional<UnixSocket> socket = UnixSocketOf(entry);
        if (!socket) return true;
        switch (ProbeSocket(*socket, milliseconds)) {
        case Probe::Answered: return true;
        case Probe::Silent: return false;
        case Probe::Refused: break;
        }
    }
    return false;
}

} // namespace os
