#pragma once
#include <functional>

#include <QString>

#include "platform/runtime_error.h"

namespace testsupport {

// The message of the RuntimeError that `action` throws; a null string when it
// throws none.
inline QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const forms::RuntimeError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace testsupport
