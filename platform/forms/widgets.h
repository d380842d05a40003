#pragma once
// The Qt widgets behind the controls. Internal to the runtime.
#include <QFont>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include "control.h"
#include "events.h"

namespace forms {

// A caption or text as the screen shows it: plain text, CR and CRLF as line breaks.
QString DisplayText(const std::string& utf8);
// The longest line a text box is given: it lays out each line as one block,
// and a block of millions of characters freezes it for seconds and takes
// hundreds of megabytes.
constexpr qsizetype MaxBoxLineLength = 1000;
// A text box's text as it shows it: DisplayText with each line longer than
// MaxBoxLineLength broken at its last blank within it, where the box would
// wrap it anyway (at the limit where the line has no blank there).
QString BoxText(const std::string& utf8);
// The font of a control: the runtime's default (Liberation Sans) or the named one,
// sized at a fixed 96 dots per inch whatever the desktop's setting.
QFont FontOf(const ControlProperties& properties);
// Qt's alignment and wrapping flags for a label.
int LabelTextFlags(const ControlProperties& properties);
// The name assistive technology is given for a control: a label's caption
// unless the design names it.
const std::string& AccessibleNameOf(const Control& control);

// Mouse and key handling shared by every kind of control widget: raises the
// control's events, and never passes an event on to the container.
class EventSource {
public:
    explicit EventSource(Control& control) : control_(control) {}
    void Press(QWidget* widget, QMouseEvent* event);
    void Release(QWidget* widget, QMouseEvent* event);
    void Move(QMouseEvent* event);
    void DoubleClick(QWidget* widget, QMouseEvent* event);
    void Key(QKeyEvent* event);
    void Wheel(QWheelEvent* event);
    Control& TheControl() const { return control_; }
    // How many pixels of the control lie above its widget (ShownPart): added
    // to the positions of the mouse, which the control's handlers take from
    // the control's own top.
    int hiddenAbove = 0;

private:
    void RaiseMouse(MouseHandler Handlers::*which, int button, QMouseEvent* event);
    Control& control_;
    bool pressedHere_ = false;
    bool doubleClicked_ = false;
};

// The window's property that holds the screen position of the last press.
constexpr const char* PressPositionProperty = "forms.pressPosition";

// Ends the press that began a move of the window, whose release the window
// manager may swallow: Qt's "button held" state and the pressed control's are
// cleared without a MouseUp or Click, so that the pointer lights up what it
// passes over at once and the next press is one of its own.
void EndPress(QWidget* window);

// Raises an event of a control through the runtime's dispatcher.
void Raise(Control& control, IndexHandler Handlers::*which);
// Raises a mouse event of a control through the runtime's dispatcher; X and Y
// in twips from the control's corner.
void RaiseMouse(Control& control, MouseHandler Handlers::*which, int button, int shift, float x, float y);

// A label's caption laid out once for its width and font. A long caption is
// laid out paragraph by paragraph and painted only where a paint needs it:
// drawing a help text of a megabyte whole takes far longer than a frame.
class CaptionLayout {
public:
    // Lays the caption out again when it, the width or the font changed.
    void Update(const ControlProperties& properties, int widthPixels);
    int HeightPixels() const { return height_; }
    void Paint(QPainter& painter, const QRect& area) const;
    // What Paint draws, for assistive technology, which reads the caption line
    // by line: the paragraphs (the text shown, cut at line breaks when it is
    // long), the top of each in pixels, and the font, flags and width.
    const QStringList& Paragraphs() const { return paragraphs_; }
    int ParagraphTop(std::size_t i) const { return tops_[i]; }
    const QFont& Font() const { return font_; }
    int Flags() const { return flags_; }
    int WidthPixels() const { return width_; }

private:
    std::string caption_;
    int width_ = -1;
    QFont font_;
    int flags_ = 0;
    QStringList paragraphs_;
    std::vector<int> tops_; // of each paragraph, and the end of the last
    int height_ = 0;
};

// Picture boxes, labels and images: painted by the runtime itself.
class PaintedWidget : public QWidget {
public:
    PaintedWidget(Control& control, QWidget* parent);
    EventSource events;
    CaptionLayout& Caption() { return caption_; }
    // Places the widget at the control's rectangle in its container's
    // pixels. A control taller than a widget may be (a label of a help text of
    // a million lines) gets a widget of only the part that lies within its
    // container, the only part that can show, and paints itself shifted.
    void ShownPart(const QRect& control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { events.Press(this, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { events.Release(this, event); }
    void mouseMoveEvent(QMouseEvent* event) override { events.Move(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { events.DoubleClick(this, event); }
    void keyPressEvent(QKeyEvent* event) override { events.Key(event); }
    void wheelEvent(QWheelEvent* event) override { events.Wheel(event); }

private:
    QPixmap picture_;
    std::string pictureName_;
    double pictureRatio_ = 0; // the screen's device pixels to a pixel that picture_ is for
    CaptionLayout caption_;
};

// The form's window.
class FormWidget : public PaintedWidget {
public:
    FormWidget(Control& control);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowIcon();
    bool iconRequested_ = false;
};

class TextBoxWidget : public QPlainTextEdit {
public:
    TextBoxWidget(Control& control, QWidget* parent);
    EventSource events;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Qt's read-only editor moves neither caret nor view with Ctrl+End and
    // Ctrl+Home; a locked text box goes with them to the end and the start of
    // its text (with Shift, selecting to there). False for any other key.
    bool GoToEndOrStart(QKeyEvent* event);
};

class ScrollBarWidget : public QScrollBar {
public:
    ScrollBarWidget(Control& control, QWidget* parent);
    EventSource events;
    // Sets range, steps and value without raising Change, except for a value
    // that really changes.
    void Apply(const ControlProperties& properties);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool applying_ = false;
};

// Creates the widget of a control inside its container's widget.
QWidget* CreateWidget(Control& control, QWidget* parent);

} // namespace forms
