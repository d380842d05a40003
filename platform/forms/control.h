#pragma once
// A control of a form: the properties the program uses, held exactly as assigned
// (lengths in twips, colours as 0x00BBGGRR), and a widget behind it that shows them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design.h"
#include "twips.h"

class QWidget;

namespace forms {

class Form;
class ControlArray;

struct ControlProperties {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    Colour backColor = RGB(46, 46, 46);
    Colour foreColor = RGB(0, 0, 0);
    int backStyle = 1; // 0 transparent, 1 opaque
    std::string caption;
    std::string text;
    std::string fontName; // "" for the runtime's default font
    double fontSize = 8;
    bool fontBold = false;
    int alignment = 0; // 0 left, 1 right, 2 centred
    bool autoSize = false;
    bool wordWrap = false;
    std::string picture; // name of a picture resource, "" for none
    bool stretch = false;
    bool multiLine = false;
    bool locked = false;
    bool verticalScrollBar = false;
    bool tabStop = true;
    int tabIndex = -1;
    bool takesMouse = true; // False: the mouse passes to what lies beneath
    std::int16_t value = 0, min = 0, max = 32767, smallChange = 1, largeChange = 1;
    std::string accessibleName;        // "" for a label: its caption
    bool accessibleButton = false;     // presented to assistive technology as a button
    std::string accessibleDescription; // what it does; "{Caption}" stands for the caption
    std::string hitAreaOf;             // a hit area: the name of the array whose element of the
                                       // same index it stands for to assistive technology
    bool decoration = false;           // for the looks only: assistive technology never sees it
    std::string icon;                  // forms: name of the icon picture
    int borderStyle = 2;               // forms: 0 none, no title bar
};

// Reads a design's "Name=Value; Flag" items into properties that start from
// `defaults`. Throws RuntimeError naming the item for an unknown or malformed one.
ControlProperties ParseProperties(const std::string& items, const ControlProperties& defaults);
// The properties a control of `kind` has before its design sets any.
ControlProperties DefaultProperties(Kind kind);

class Control {
public:
    Control(Form& form, ControlArray* array, Kind kind, int index, const ControlProperties& properties);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& Name() const;
    int Index() const { return index_; }
    Form& ParentForm() const { return form_; }
    ControlArray& Array() const { return *array_; }

    float Left() const { return static_cast<float>(p_.left); }
    float Top() const { return static_cast<float>(p_.top); }
    float Width() const { return static_cast<float>(p_.width); }
    float Height() const { return static_cast<float>(p_.height); }
    virtual void SetLeft(double twips);
    virtual void SetTop(double twips);
    virtual void SetWidth(double twips);
    virtual void SetHeight(double twips);

    // The value assigned to this control, whatever its containers show.
    bool Visible() const { return p_.visible; }
    virtual void SetVisible(bool visible);
    // The control and all its containers are visible.
    bool ReallyVisible() const;
    bool Enabled() const { return p_.enabled; }
    void SetEnabled(bool enabled);

    Colour BackColor() const { return p_.backColor; }
    void SetBackColor(Colour colour);
    Colour ForeColor() const { return p_.foreColor; }
    void SetForeColor(Colour colour);
    int BackStyle() const { return p_.backStyle; }
    void SetBackStyle(int style);
    const std::string& Caption() const { return p_.caption; }
    virtual void SetCaption(const std::string& caption);
    const std::string& Text() const;
    void SetText(const std::string& text);
    float FontSize() const { return static_cast<float>(p_.fontSize); }
    void SetFontSize(double points);
    bool FontBold() const { return p_.fontBold; }
    int Alignment() const { return p_.alignment; }
    const std::string& Picture() const { return p_.picture; }

    Control* Container() const { return container_; }
    void SetContainer(Control& container);

    bool TabStop() const { return p_.tabStop; }
    void SetTabStop(bool tabStop);
    int TabIndex() const { return p_.tabIndex; }
    // Gives this control the keyboard focus; does nothing when it cannot take it
    // (hidden, disabled, or a kind that never holds the focus).
    void SetFocus();

    // Scroll bars. Values are rounded to 16 bits, halves to even; the two changes
    // are at least 1. While the thumb is dragged, Value is the thumb's position.
    std::int16_t Value() const;
    void SetValue(double value);
    std::int16_t Min() const { return p_.min; }
    void SetMin(double value);
    std::int16_t Max() const { return p_.max; }
    void SetMax(double value);
    std::int16_t SmallChange() const { return p_.smallChange; }
    void SetSmallChange(double value);
    std::int16_t LargeChange() const { return p_.largeChange; }
    void SetLargeChange(double value);

    const ControlProperties& Properties() const { return p_; }
    // The widget that shows this control; for the runtime and for tests. Asked
    // for, a text box gets its editor (Form::MakeEditor).
    QWidget* Widget() const;
    // Menu items: the items one level below this one, in menu order.
    const std::vector<Control*>& MenuItems() const { return menuItems_; }
    void AddMenuItem(Control& item) { menuItems_.push_back(&item); }

    // Kept up to date by the scroll bar widget when the user moves it.
    void StoreValueFromWidget(std::int16_t value) { p_.value = value; }

protected:
    void SetWidget(QWidget* widget) { widget_ = widget; }
    void UpdateGeometry();
    void UpdateAppearance();
    void UpdateAutoSize();
    void UpdateMouse();
    void RequireKind(Kind kind, const char* property) const;

    Form& form_;
    ControlArray* array_;
    Kind kind_;
    int index_;
    ControlProperties p_;
    Control* container_ = nullptr;
    QWidget* widget_ = nullptr;
    std::vector<Control*> menuItems_;

    friend class Form;
};

} // namespace forms
