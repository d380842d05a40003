#include "window_manager.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "widgets.h"

namespace forms {

namespace {

// On X11 the program moves its window itself, as it places it: Qt's hand-over of
// a move to an X window manager (startSystemMove) can start the move from a
// wrong pointer position and make the window jump. Where the compositor alone
// places windows (Wayland), the move is handed over.
bool CompositorPlacesWindows() { return QGuiApplication::platformName() != QLatin1String("xcb"); }

// Follows the pointer after a press on a window's surface: beyond the drag
// distance it hands the move to the window manager, or moves the window itself
// until the button is released. Removes itself when the drag is over.
class DragTracker : public QObject {
public:
    explicit DragTracker(QWidget* window)
        : window_(window), pressAt_(window->property(PressPositionProperty).toPoint()), windowAt_(window->pos()) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            // After a move the release is the layer's, as a window manager's
            // move takes it: no MouseUp or Click follows a drag.
            const bool moved = manual_;
            Finish(moved);
            return moved;
        }
        if (event->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(event);
        if (!window_ || !(move->buttons() & Qt::LeftButton)) {
            Finish(manual_);
            return false;
        }
        const QPoint travel = move->globalPosition().toPoint() - pressAt_;
        if (!manual_ && travel.manhattanLength() >= QApplication::startDragDistance()) {
            QWindow* handle = window_->windowHandle();
            if (CompositorPlacesWindows() && handle && handle->startSystemMove()) {
                Finish(true);
                return true;
            }
            manual_ = true;
        }
        if (manual_) window_->move(windowAt_ + travel);
        return manual_;
    }

private:
    // After a move the press that began it is over for the runtime too, whether
    // or not a release ever reaches the program.
    void Finish(bool moved) {
        qApp->removeEventFilter(this);
        deleteLater();
        if (moved && window_) EndPress(window_);
    }

    QPointer<QWidget> window_;
    QPoint pressAt_;
    QPoint windowAt_;
    bool manual_ = false;
};

} // namespace

void DesktopWindowManager::ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

std::int32_t DesktopWindowManager::SendMessageA(std::uintptr_t hWnd, std::int32_t message, std::int32_t wParam,
                                                std::int32_t) {
    if (message != WM_NCLBUTTONDOWN || wParam != HTCAPTION) return 0;
    QWidget* window = QWidget::find(static_cast<WId>(hWnd));
    if (!window) return 0;
    new DragTracker(window->window());
    return 0;
}

} // namespace forms
