#pragma once
// The application of one run: Qt, the program's fonts, the real services the
// runtime reports through, and the event loop that runs the start-up form.
#include <memory>
#include <string>

#include "services.h"

namespace forms {

class Form;

// Registers the fonts compiled into the program, before anything is measured,
// presents the painted controls to assistive technology and installs the
// translation of the menu's own texts for the user's language.
void PrepareToolkit();

class Application {
public:
    // `name` is the application's name for the desktop; `programName` begins
    // the program's own report when no display can be used.
    Application(int& argc, char** argv, const std::string& name, const std::string& programName);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Message boxes on the desktop, the standard error, the end of the event loop.
    RuntimeServices Services();
    // The directory of the program's own file.
    const std::string& ProgramDirectory() const { return programDirectory_; }
    // Raises the form's Load; unless that ended the program, shows the form and
    // runs the event loop. Returns the program's exit status.
    int Run(Form& startForm);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::string programDirectory_;
};

} // namespace forms
