#pragma once
// The real system services of a desktop run.
#include <string>
#include <vector>

#include "services.h"

class QMessageBox;

namespace forms {

// The boxes' own texts in English, which every translation holds.
std::vector<std::string> MessageBoxTexts();

// Makes `box` the box that shows the error report `text`: the program's name,
// a lead in the user's language, the report, and OK.
void BuildErrorBox(QMessageBox& box, const std::string& text);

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
