/*
 * Holds a control's properties and pushes each change to the Qt widget that shows it. Setters
 * store the value in p_ first, then refresh the geometry, the look, the mouse handling or the
 * scroll bar from it, so p_ stays complete while widget_ is still null. The form is called in for
 * what one control cannot settle alone: making a text box's editor, repairing the focus and moving
 * between containers. Properties that belong to a single kind throw a RuntimeError on another
 * kind.
 */
#include "control.h"

#include <utility>

#include <QFontMetrics>
#include <QPalette>

#include "accessibility.h"
#include "form.h"
#include "platform/system/runtime_error.h"
#include "runtime.h"
#include "widgets.h"

namespace forms {

Control::Control(Form& form, ControlArray* array, Kind kind, int index, const ControlProperties& properties)
    : form_(form), array_(array), kind_(kind), index_(index), p_(properties) {}

Control::~Control() = default;

const std::string& Control::Name() const { return array_->Name(); }

// Callers run this before they change anything, so a refused property leaves the control as it
// was.
void Control::RequireKind(Kind kind, const char* property) const {
    if (kind_ != kind) throw os::RuntimeError(std::string("the control ") + Name() + " has no property " + property);
}

// The cast drops the value to single precision before it is kept, so the double in p_ equals what
// Left() returns.
void Control::SetLeft(double twips) {
    p_.left = static_cast<float>(twips);
    UpdateGeometry();
}
void Control::SetTop(double twips) {
    p_.top = static_cast<float>(twips);
    UpdateGeometry();
}
void Control::SetWidth(double twips) {
    p_.width = static_cast<float>(twips);
    // Must precede UpdateGeometry: a new width can wrap the caption differently and so change the
    // height.
    UpdateAutoSize();
    UpdateGeometry();
}
void Control::SetHeight(double twips) {
    p_.height = static_cast<float>(twips);
    UpdateGeometry();
}

void Control::UpdateGeometry() {
    if (!widget_ || kind_ == Kind::Form) return;
    const PixelRect r = PixelRectOf(p_.left, p_.top, p_.width, p_.height);
    // A painted label is handed its rectangle through ShownPart and not placed directly; the other
    // kinds take it as their widget geometry.
    if (auto* painted = dynamic_cast<PaintedWidget*>(widget_); painted && kind_ == Kind::Label)
        painted->ShownPart(QRect(r.x, r.y, r.width, r.height));
    else widget_->setGeometry(r.x, r.y, r.width, r.height);
}

QWidget* Control::Widget() const {
    if (kind_ == Kind::TextBox) form_.MakeEditor(const_cast<Control&>(*this));
    return widget_;
}

bool Control::ReallyVisible() const {
    for (const Control* c = this; c != nullptr; c = c->container_)
        if (!c->p_.visible) return false;
    return true;
}

void Control::SetVisible(bool visible) {
    p_.visible = visible;
    // Comes before widget_ is used, so that setVisible reaches the editor of a text box. The focus
    // is repaired only after hiding, when p_ and the widget already agree.
    if (visible) form_.MakeEditor(*this);
    if (widget_) widget_->setVisible(visible);
    if (!visible) form_.RepairFocus();
}

void Control::SetEnabled(bool enabled) {
    p_.enabled = enabled;
    if (widget_) widget_->setEnabled(enabled);
    UpdateMouse();
    if (!enabled) form_.RepairFocus();
}

void Control::UpdateMouse() {
    // With this attribute Qt delivers mouse events as if the widget were not there, so a click on
    // a disabled control goes to what lies beneath it.
    if (widget_ && kind_ != Kind::Form)
        widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !p_.enabled || !p_.takesMouse);
}

void Control::SetBackColor(Colour colour) {
    p_.backColor = colour;
    UpdateAppearance();
}
void Control::SetForeColor(Colour colour) {
    p_.foreColor = colour;
    UpdateAppearance();
}
void Control::SetBackStyle(int style) {
    p_.backStyle = style;
    UpdateAppearance();
}

void Control::SetCaption(const std::string& caption) {
    form_.GetRuntime().CoverText(caption);
    // The old caption is kept because AnnounceCaption needs it after the new one has been stored
    // and laid out.
    const std::string previous = std::exchange(p_.caption, caption);
    UpdateAutoSize();
    UpdateAppearance();
    // A painted control's interface reads its name and text when asked.
    AnnounceCaption(*this, widget_, previous);
}

const std::string& Control::Text() const {
    RequireKind(Kind::TextBox, "Text");
    return p_.text;
}

void Control::SetText(const std::string& text) {
    RequireKind(Kind::TextBox, "Text");
    form_.GetRuntime().CoverText(text);
    p_.text = text;
    // The box shows the converted text, while Text() keeps returning the string exactly as
    // assigned.
    if (auto* box = dynamic_cast<TextBoxWidget*>(widget_)) box->setPlainText(BoxText(text));
}

void Control::SetFontSize(double points) {
    p_.fontSize = static_cast<float>(points);
    UpdateAutoSize();
    UpdateAppearance();
}

void Control::UpdateAutoSize() {
    if (kind_ != Kind::Label || !p_.autoSize || !p_.wordWrap) return;
    // The label keeps its width and takes the height of its wrapped caption,
    // as the widget lays it out to paint it.
    auto* painted = dynamic_cast<PaintedWidget*>(widget_);
    if (!painted) return;
    // The width in pixels is the distance between the converted right and left edges, so it
    // depends on the label's position as well as its width.
    painted->Caption().Update(p_, PixelEdge(p_.left + p_.width) - PixelEdge(p_.left));
    // Replaces any height assigned earlier. SetCaption and SetFontSize rely on the UpdateGeometry
    // below, as they make no such call themselves.
    p_.height = static_cast<float>(painted->Caption().HeightPixels() * TwipsPerPixel);
    UpdateGeometry();
}

void Control::UpdateAppearance() {
    if (!widget_) return;
    if (auto* box = dynamic_cast<TextBoxWidget*>(widget_)) {
        QPalette palette = box->palette();
        const QColor back(RedOf(p_.backColor), GreenOf(p_.backColor), BlueOf(p_.backColor));
        const QColor fore(RedOf(p_.foreColor), GreenOf(p_.foreColor), BlueOf(p_.foreColor));
        // Colours are set for all three groups, otherwise Qt would draw an inactive or disabled
        // box in its default colours.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, back);
            palette.setColor(group, QPalette::Window, back);
            palette.setColor(group, QPalette::Text, fore);
        }
        box->setPalette(palette);
        box->setFont(FontOf(p_));
    }
    // The text box and the scroll bars carry their accessible name and
    // description; Qt resolves the widget's accessible interface on every one
    // it is given.
    if (!dynamic_cast<PaintedWidget*>(widget_)) {
        const QString accessibleName = QString::fromStdString(AccessibleNameOf(*this));
        if (widget_->accessibleName() != accessibleName) widget_->setAccessibleName(accessibleName);
        const QString description = QString::fromStdString(p_.accessibleDescription);
        if (widget_->accessibleDescription() != description) widget_->setAccessibleDescription(description);
    }
    // Only schedules a repaint, so several property changes in a row can share one.
    widget_->update();
}

void Control::SetContainer(Control& container) { form_.MoveToContainer(*this, container); }

void Control::SetTabStop(bool tabStop) {
    p_.tabStop = tabStop;
    // A text box without its editor yet never takes the focus (Form::MakeEditor).
    if (!widget_ || (kind_ == Kind::TextBox && !dynamic_cast<TextBoxWidget*>(widget_))) return;
    // Without a tab stop the control is skipped by the Tab key but still takes the focus from a
    // click.
    if (kind_ == Kind::TextBox || kind_ == Kind::VScrollBar)
        widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::SetFocus() {
    if (kind_ == Kind::Form) {
        // Focusing the form itself means taking the focus away from the child that holds it.
        if (QWidget* focused = widget_->focusWidget()) focused->clearFocus();
        return;
    }
    if (!widget_ || kind_ == Kind::Label || kind_ == Kind::Image) return;
    // Starts at the control itself and climbs its containers; one hidden or disabled link is
    // enough to refuse the focus.
    for (const Control* c = this; c != nullptr; c = c->container_)
        if (!c->p_.visible || !c->p_.enabled) return;
    form_.MakeEditor(*this);
    widget_->setFocus(Qt::OtherFocusReason);
}

std::int16_t Control::Value() const {
    RequireKind(Kind::VScrollBar, "Value");
    if (auto* bar = dynamic_cast<const ScrollBarWidget*>(widget_); bar && bar->isSliderDown())
        return static_cast<std::int16_t>(bar->sliderPosition());
    return p_.value;
}

namespace {
void ApplyScrollBar(QWidget* widget, const ControlProperties& p) {
    // The cast yields null for a null widget, so values set before the bar exists are just stored.
    if (auto* bar = dynamic_cast<ScrollBarWidget*>(widget)) bar->Apply(p);
}
} // namespace

void Control::SetValue(double value) {
    RequireKind(Kind::VScrollBar, "Value");
    const std::int16_t v = ToInteger16(value);
    // The check follows the rounding: with a range of 0 to 10, 10.5 becomes 10 and passes, while
    // 11.5 becomes 12 and throws with the old value kept. Min may exceed Max, so 100 to 0 accepts
    // the same values as 0 to 100.
    if (v < std::min(p_.min, p_.max) || v > std::max(p_.min, p_.max))
        throw os::RuntimeError("invalid property value: " + Name() + ".Value " + std::to_string(v) + " lies outside " +
                               std::to_string(p_.min) + " to " + std::to_string(p_.max));
    p_.value = v;
    ApplyScrollBar(widget_, p_);
}

void Control::SetMin(double value) {
    RequireKind(Kind::VScrollBar, "Min");
    p_.min = ToInteger16(value);
    ApplyScrollBar(widget_, p_);
}

void Control::SetMax(double value) {
    RequireKind(Kind::VScrollBar, "Max");
    p_.max = ToInteger16(value);
    ApplyScrollBar(widget_, p_);
}

void Control::SetSmallChange(double value) {
    RequireKind(Kind::VScrollBar, "SmallChange");
    // Rounded first, then raised to the minimum: 0.4 becomes 0 and is stored as 1, as is -5.
    p_.smallChange = std::max<std::int16_t>(1, ToInteger16(value));
    ApplyScrollBar(widget_, p_);
}

void Control::SetLargeChange(double value) {
    RequireKind(Kind::VScrollBar, "LargeChange");
    p_.largeChange = std::max<std::int16_t>(1, ToInteger16(value));
    ApplyScrollBar(widget_, p_);
}

} // namespace forms
