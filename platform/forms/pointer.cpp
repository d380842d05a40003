/*
 * Turns a place given in twips into the Qt widget and the control lying there, and sends that
 * widget synthetic mouse events, whose handlers run before the call returns.
 */
#include "pointer.h"

#include <cmath>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "form.h"
#include "twips.h"

namespace forms {

namespace {

// Floors instead of truncating, so that a place just left of the window stays outside: -1 twip
// gives pixel -1, not 0.
QPoint PixelOf(Place place) {
    return QPoint(static_cast<int>(std::floor(place.x / TwipsPerPixel)),
                  static_cast<int>(std::floor(place.y / TwipsPerPixel)));
}

// The widget under the place, as Qt finds the one a mouse event goes to.
QWidget* WidgetAt(const Form& form, Place place) {
    QWidget* window = form.Widget();
    const QPoint pixel = PixelOf(place);
    if (!window->rect().contains(pixel)) return nullptr;
    QWidget* child = window->childAt(pixel);
    return child ? child : window;
}

void Send(Form& form, Place place, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* target = WidgetAt(form, place);
    if (!target) return;
    const QPointF local = target->mapFrom(form.Widget(), PixelOf(place));
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// The half pixel puts the place inside the middle pixel: pixel 10 gives 157.5 twips, which PixelOf
// takes back to 10.
Place MiddleOf(const Control& control) {
    const QWidget* widget = control.Widget();
    const QPoint middle = widget->mapTo(widget->window(), widget->rect().center());
    return {(middle.x() + 0.5) * TwipsPerPixel, (middle.y() + 0.5) * TwipsPerPixel};
}

Control* ControlAt(const Form& form, Place place) {
    // The widget found may be an inner part, such as a text box's viewport, so the search climbs
    // until the form knows a control for it.
    for (const QWidget* widget = WidgetAt(form, place); widget; widget = widget->parentWidget())
        if (Control* control = form.ControlOfWidget(widget)) return control;
    return nullptr;
}

void MovePointer(Form& form, Place place) { Send(form, place, QEvent::MouseMove, Qt::NoButton, Qt::NoButton); }

void ClickPointer(Form& form, Place place) {
    Send(form, place, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // The target is looked up again after the press's handlers have run.
    Send(form, place, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

} // namespace forms
