#pragma once
// A form's design as data: one row per control, in the stacking order of each
// container (topmost first), and one row per menu item in menu order.
#include <string>
#include <vector>

namespace forms {

enum class Kind { Form, PictureBox, Label, Image, TextBox, VScrollBar, Menu };

// Properties beyond the rectangle, as "Name=Value" items separated by ";".
// Values: numbers, RGB(r, g, b), texts, or flags without a value (True).
// Examples: "Picture=P3", "Caption=Label1; ForeColor=RGB(255, 255, 255); AutoSize".
struct ControlDesign {
    Kind kind;
    std::string name;
    int index;             // -1 for a control that is not an array element
    std::string container; // "" for the form itself
    int containerIndex;
    double left, top, width, height;
    int tabIndex; // -1 when the control has none
    std::string properties;
};

struct MenuDesign {
    std::string name;
    int index;              // -1 for an item that is not an array element
    int level;              // 1 for a root of the menu bar
    std::string caption;    // "-" is a separator line
    std::string properties; // "Enabled=False" and the like
};

struct FormDesign {
    std::string name;
    double width, height;   // inside size, twips
    std::string properties; // Caption, Picture, Icon, BorderStyle
    std::vector<ControlDesign> controls;
    std::vector<MenuDesign> menus;
};

} // namespace forms
