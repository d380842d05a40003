#pragma once
// What assistive technology (a screen reader, switch access) is told of the
// controls, and what it can do with them. Internal to the runtime.
//
// Interfaces are made only when assistive technology asks for them: without
// it, nothing here runs. A painted control is presented with the role its
// design gives it, its name and description; a button offers the Press
// action, which clicks it as the mouse does; a label that is no button is
// readable as text, line by line; a container lists what it holds in the
// order a reader goes through the window. Decorations, unnamed pictures (a
// button's lit picture: its hit area stands for it) and a text box that has no
// editor yet are not presented.
#include <string>

class QWidget;

namespace forms {

class Control;

// Installs the factory of the painted controls' interfaces.
void InstallAccessibility();

// Tells assistive technology that the caption of a control shown by `widget`
// changed from `previous`: its name, its description and its text follow it.
void AnnounceCaption(Control& control, QWidget* widget, const std::string& previous);

// Tells assistive technology that a widget joined the window: a text box's
// editor, in the place of the widget that stood for it.
void AnnounceCreated(QWidget* widget);

} // namespace forms
