#pragma once
// The pointer of a run that nobody watches (the fuzz target): moves and clicks
// at a place of a shown form, delivered to the widget that the screen's pointer
// meets there, as the mouse would deliver them.

namespace forms {

class Control;
class Form;

// A place in a form, in twips from the top left corner of its window.
struct Place {
    double x = 0;
    double y = 0;
};

// The middle of a control, in its form.
Place MiddleOf(const Control& control);

// The control that the pointer meets at a place of the form (the form itself
// where no control lies); nullptr outside the window.
Control* ControlAt(const Form& form, Place place);

// Moves the pointer to the place, with no button held.
void MovePointer(Form& form, Place place);
// Presses and releases the left button at the place.
void ClickPointer(Form& form, Place place);

} // namespace forms
