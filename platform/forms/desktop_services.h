#pragma once
// The real system services of a desktop run.
#include "services.h"

namespace forms {

// Message boxes on the desktop; none where there is no display (offscreen).
class DesktopMessageBoxes : public MessageBoxService {
public:
    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
};

class StandardError : public ErrorStream {
public:
    void Report(const os::RuntimeError& error, const std::string& line) override;
};

// Ends Qt's event loop.
class EventLoopExit : public ProgramExit {
public:
    void Exit(int status) override;
};

} // namespace forms
