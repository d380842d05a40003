#pragma once
// A form's window as the screen shows it, for previews of a medium.
#include <string>

namespace forms {

class Form;

// Shows the form and waits until its window is exposed and the events that
// follow the show (its activation) have run. Returns false when the window is
// not exposed within a few seconds.
bool ShowUntilExposed(Form& form);

// Writes what the form's window shows to a PNG file. Returns false when it
// cannot be written.
bool SaveWindowPicture(const Form& form, const std::string& path);

} // namespace forms
