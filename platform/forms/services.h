#pragma once
// System services behind small interfaces, so that a test can put a recording
// double in place of the real one.
#include <string>

namespace os {
class RuntimeError;
}

namespace forms {

// Modal message boxes. The real one blocks until the user closes it.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
};

// Where the runtime's error reports go besides the message box: the error
// that ended the run, and the line that reports it.
class ErrorStream {
public:
    virtual ~ErrorStream() = default;
    virtual void Report(const os::RuntimeError& error, const std::string& line) = 0;
};

// Ends the program's event loop with an exit status.
class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void Exit(int status) = 0;
};

// What draws the texts the runtime is given: the application's fonts, which
// take in what a text needs before it is laid out.
class TextFonts {
public:
    virtual ~TextFonts() = default;
    // A text that controls may soon be given (a file just read): the fonts may
    // begin finding what it needs.
    virtual void Expect(const std::string& text) = 0;
    virtual void Cover(const std::string& text) = 0;
};

// The services through which a runtime reports a failure and ends the run.
struct RuntimeServices {
    MessageBoxService& MessageBoxes;
    ErrorStream& Errors;
    ProgramExit& Exit;
};

} // namespace forms
