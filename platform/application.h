#pragma once
// The application of one run: Qt, the program's fonts, the real system services
// and the runtime, and the event loop that runs the start-up form.
#include <memory>
#include <string>

namespace forms {

class Form;
class Runtime;

// Registers the fonts compiled into the program, before anything is measured,
// and presents the painted controls to assistive technology.
void PrepareToolkit();

class Application {
public:
    Application(int& argc, char** argv, const std::string& name);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& GetRuntime();
    // Raises the form's Load; unless that ended the program, shows the form and
    // runs the event loop. Returns the program's exit status.
    int Run(Form& startForm);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::string argv0_;
};

} // namespace forms
