#include "window_picture.h"

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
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
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed())) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

bool SaveWindowPicture(const Form& form, const std::string& path) {
    const QImage picture = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A new file of its own beside the picture, renamed into place when it is
    // whole: an existing file is replaced only by a complete picture, and a
    // link at the path is replaced itself, never written through.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string temporary = folder + "/.pellomire-preview.XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0;
    {
        QFile file;
        written = written && file.open(fd, QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.flush();
    }
    written = close(fd) == 0 && written;
    if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace forms
