#pragma once
#include <functional>
#include <optional>

#include <QString>

#include "platform/system/runtime_error.h"

namespace testsupport {

// The RuntimeError that `action` throws; none when it throws none.
inline std::optional<os::RuntimeError> ThrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const os::RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

// The message of the RuntimeError that `action` throws; a null string when it
// throws none.
inline QString ErrorOf(const std::function<void()>& action) {
    const auto error = ThrownBy(action);
    return error ? QString::fromStdString(error->what()) : QString();
}

} // namespace testsupport
