/*
 * Shows a form and waits, with events still running, until the platform has its window on screen,
 * and renders the form's widget into a PNG file.
 */
#include "window_picture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include "form.h"

namespace forms {

bool ShowUntilExposed(Form& form) {
    form.Show();
    const QWidget* widget = form.Widget();
    // As Qt Test's qWaitForWindowExposed: events are processed until the
    // platform reports the window exposed.
    const QDeadlineTimer deadline(5000);
    // windowHandle() is null until the widget has a native window, so it is tested before
    // isExposed().
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed())) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

bool SaveWindowPicture(const Form& form, const std::string& path) {
    // Format_RGB32 has no alpha channel, so the saved picture is opaque.
    const QImage picture = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return picture.save(QString::fromStdString(path), "PNG");
}

} // namespace forms
