#pragma once
// The one error type of the program. Every failing operation throws it, the
// system services and the forms runtime alike; the forms runtime's event
// dispatcher catches it at one place and reports it.
#include <stdexcept>
#include <string>

namespace os {

// What failed, as far as the code that throws knows it; a reader of the error
// (the author's checker) chooses its advice by it.
enum class ErrorKind {
    Other,          // none of the kinds below
    Missing,        // a file that is not there, or cannot be opened for another reason
    Unreadable,     // a file that may not be read, or whose reading failed
    Folder,         // a folder where a file belongs
    NotAFile,       // a pipe, a device or a socket where a regular file belongs
    Outside,        // a name that leads out of the folder it must stay in, by ".." or a link
    TooLarge,       // a file longer than its limit, or one the memory cannot hold
    LineTooLong,    // a line longer than the file's limit
    NoSetup,        // no autorun.inf in the current folder or any folder above it
    NoHeader,       // no line of the configuration is exactly its section's header
    EarlyEnd,       // the configuration ends where a line of the section belongs
    ShortLine,      // a title or command line too short to hold a value
    BadCount,       // a program count that is no whole number, or negative
    CountTooLarge,  // more programs than the program list can scroll
    BadLiftStep,    // a lift step that is no number, or beyond its limit
    Overflow,       // a number that does not fit the integer it is stored in
    NoInterpreter,  // a script that names no interpreter after #!
    BadInterpreter, // a script whose interpreter is missing or no program
    NoOpener,       // a document, and no application to open it
    NotRunnable,    // an empty file, a program for another system, or one only execute bits can start
    StartFailed,    // a program that cannot be started for another reason
};

class RuntimeError : public std::runtime_error {
public:
    // An error that concerns no file: `text` is the whole message.
    explicit RuntimeError(const std::string& text, ErrorKind kind = ErrorKind::Other);
    // An error in `file` (may be empty) at `line` (0 when no line is concerned);
    // its message is "file, line N: what" with the parts that are known. The
    // message (what()) has its control characters escaped; the parts keep them.
    static RuntimeError At(const std::string& file, int line, const std::string& what,
                           ErrorKind kind = ErrorKind::Other);

    ErrorKind Kind() const { return kind_; }
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    // What was expected or what failed, without the file and the line.
    const std::string& Text() const { return text_; }

private:
    RuntimeError(ErrorKind kind, const std::string& file, int line, const std::string& text);

    ErrorKind kind_;
    std::string file_;
    int line_;
    std::string text_;
};

} // namespace os
