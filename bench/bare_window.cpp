// The baseline of the start-up benchmarks: the least that a Qt 6 program does
// to show a frameless window with one picture compiled in, of the picture's
// size (the main window's background, 400 x 260).
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QPixmap& picture) : picture_(picture) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(picture.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, picture_); }

private:
    QPixmap picture_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow window(QPixmap(QStringLiteral(":/bare/picture.jpg")));
    window.show();
    return app.exec();
}
