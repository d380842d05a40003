/*
 * Makes the Qt widgets behind the controls, draws forms, labels and pictures, and turns Qt's
 * events into calls of the program's handlers. A widget passes its input to its EventSource, which
 * remembers the state of a press and converts buttons, keys and positions. Raise, RaiseMouse and
 * Key then find the handler in the control's array and run it through Runtime::Dispatch, where a
 * failure is reported and the end of the program is caught before it reaches Qt. Handlers may wait
 * in a nested event loop, so state is settled before they are called.
 */
#include "widgets.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "form.h"
#include "platform/system/runtime_error.h"
#include "runtime.h"

namespace forms {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// One button, for MouseDown and MouseUp; a button other than these three gives 0.
int ButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
    }
}

// The buttons held together, for MouseMove, where ButtonCode gives the one that changed.
int ButtonsCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= LeftButton;
    if (buttons & Qt::RightButton) code |= RightButton;
    if (buttons & Qt::MiddleButton) code |= MiddleButton;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= ShiftMask;
    if (modifiers & Qt::ControlModifier) code |= CtrlMask;
    if (modifiers & Qt::AltModifier) code |= AltMask;
    return code;
}

// The scroll bar that the wheel moves over `control`: the first visible, enabled
// scroll bar directly inside the control or one of its containers.
Control* WheelTarget(Control& control) {
    Form& form = control.ParentForm();
    // Starts with the control's own children and goes outwards, so the bar nearest in the nesting
    // wins over one of the form.
    for (Control* c = &control; c != nullptr; c = c->Container()) {
        for (Control* child : form.ChildrenOf(*c)) {
            if (child->GetKind() == Kind::VScrollBar && child->ReallyVisible() && child->Enabled()) return child;
        }
    }
    return nullptr;
}

} // namespace

QString DisplayText(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The pair goes first; otherwise the second replacement would leave two line breaks for one
    // line end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Breaks lines longer than MaxBoxLineLength, at a blank where there is one. With a limit of 10,
// "hello wonderful" has its last blank within reach at 5: "hello" is copied with a line break, and
// the 9 characters left then fit.
QString BoxText(const std::string& utf8) {
    const QString text = DisplayText(utf8);
    QString shown;
    // Room for the text and about one added break per full line.
    shown.reserve(text.size() + text.size() / MaxBoxLineLength + 1);
    qsizetype start = 0; // of the part of the line not yet copied
    while (start < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        // A line, or the rest of one, that fits is copied with its own line end, if it has one.
        if (lineEnd - start <= MaxBoxLineLength) {
            shown += QStringView(text).mid(start, (end < 0 ? lineEnd : lineEnd + 1) - start);
            start = end < 0 ? text.size() : lineEnd + 1;
            continue;
        }
        // The last blank within the limit, looked for there alone.
        qsizetype cut = QStringView(text).mid(start, MaxBoxLineLength + 1).lastIndexOf(QLatin1Char(' '));
        // 0 is left out as well as -1: breaking at a blank in first place would give an empty
        // line.
        if (cut > 0) {
            cut += start;
            shown += QStringView(text).mid(start, cut - start);
            start = cut + 1; // the blank becomes the line break
        } else {
            cut = start + MaxBoxLineLength;
            if (text[cut].isLowSurrogate()) --cut; // a character is not cut in two
            shown += QStringView(text).mid(start, cut - start);
            start = cut;
        }
        shown += QLatin1Char('\n');
    }
    return shown;
}

QFont FontOf(const ControlProperties& p) {
    // Arial's metric twin, which is compiled into the program.
    QString family = QStringLiteral("Liberation Sans");
    if (!p.fontName.empty() && p.fontName != "Arial") family = QString::fromStdString(p.fontName);
    QFont font(family);
    font.setBold(p.fontBold);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Cancels the screen's resolution, so that a size gives the same pixels at any dpi: 9 at 120
    // dpi becomes 7.2 points, which is 12 pixels, the same as 9 points at 96 dpi.
    font.setPointSizeF(p.fontSize * 96.0 / dpi);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

int LabelTextFlags(const ControlProperties& p) {
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    // 1 is right and 2 is centred; other values fall back to left.
    switch (p.alignment) {
    case 1: flags |= Qt::AlignRight; break;
    case 2: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    return flags;
}

// A label without a name of its own is read out by its caption. The result refers into the
// control's properties, so it must not be kept beyond them.
const std::string& AccessibleNameOf(const Control& control) {
    const ControlProperties& p = control.Properties();
    return p.accessibleName.empty() && control.GetKind() == Kind::Label ? p.caption : p.accessibleName;
}

void Raise(Control& control, IndexHandler Handlers::*which) {
    // Handler and index are copied first, so that the running call needs neither the control nor
    // its array, whatever the handler does to them.
    const IndexHandler handler = control.Array().handlers.*which;
    if (!handler) return;
    const int index = control.Index();
    control.ParentForm().GetRuntime().Dispatch([&] { handler(index); });
}

void RaiseMouse(Control& control, MouseHandler Handlers::*which, int button, int shift, float x, float y) {
    const MouseHandler handler = control.Array().handlers.*which;
    if (!handler) return;
    const int index = control.Index();
    control.ParentForm().GetRuntime().Dispatch([&] { handler(index, button, shift, x, y); });
}

void EventSource::RaiseMouse(MouseHandler Handlers::*which, int button, QMouseEvent* event) {
    event->accept();
    const float x = static_cast<float>(event->position().x() * TwipsPerPixel);
    // Qt counts from the top of the widget, the handler from the top of the control: row 10 with
    // 100 pixels hidden above is (10 + 100) * 15 = 1650 twips.
    const float y = static_cast<float>((event->position().y() + hiddenAbove) * TwipsPerPixel);
    forms::RaiseMouse(control_, which, button, ShiftCode(event->modifiers()), x, y);
}

void EventSource::Press(QWidget* widget, QMouseEvent* event) {
    // Where the press was made on the screen, for a drag that a handler arms.
    widget->window()->setProperty(PressPositionProperty, event->globalPosition().toPoint());
    // Kept on the form, not here, because DoubleClick has to know whether another control took the
    // press before.
    control_.ParentForm().pressedLast = &control_;
    if (event->button() == Qt::LeftButton) {
        pressedHere_ = true;
        doubleClicked_ = false;
    }
    RaiseMouse(&Handlers::MouseDown, ButtonCode(event->button()), event);
}

void EndPress(QWidget* window) {
    // A window that has not been created on the screen yet has no handle, and so no press to end.
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    // A release of no button held, made by the program: Qt hands it to the
    // control that took the press and then forgets that control.
    const QPointF global = QCursor::pos();
    const QPointF local = handle->mapFromGlobal(global);
    // The source marks this release for EventSource::Release, which then clears its press state
    // and raises neither MouseUp nor Click.
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        QGuiApplication::keyboardModifiers(), Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(handle, &release);
}

void EventSource::Release(QWidget* widget, QMouseEvent* event) {
    if (event->source() == Qt::MouseEventSynthesizedByApplication) {
        // The end of a press that moved the window (EndPress).
        event->accept();
        pressedHere_ = false;
        doubleClicked_ = false;
        return;
    }
    // A click needs the left press and its release on the same control, with the pointer still
    // inside. It is decided before the flags are cleared, and they are cleared before MouseUp,
    // whose handler may dispatch further events.
    const bool click = event->button() == Qt::LeftButton && pressedHere_ && !doubleClicked_ &&
                       widget->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        pressedHere_ = false;
        doubleClicked_ = false;
    }
    RaiseMouse(&Handlers::MouseUp, ButtonCode(event->button()), event);
    if (click) Raise(control_, &Handlers::Click);
}

void EventSource::Move(QMouseEvent* event) { RaiseMouse(&Handlers::MouseMove, ButtonsCode(event->buttons()), event); }

// Two quick left clicks on one control give MouseDown, MouseUp, Click, DblClick, MouseUp.
void EventSource::DoubleClick(QWidget* widget, QMouseEvent* event) {
    // Qt pairs any two quick presses at one spot of the window. Only a second
    // left press on the control that took the first is a double click: it
    // raises DblClick instead of a second MouseDown, and its release no second
    // Click. Any other is an ordinary press.
    if (event->button() != Qt::LeftButton || control_.ParentForm().pressedLast != &control_) {
        Press(widget, event);
        return;
    }
    event->accept();
    pressedHere_ = true;
    // Tells Release to leave out the Click; the next ordinary left press clears it.
    doubleClicked_ = true;
    Raise(control_, &Handlers::DblClick);
}

// Raises KeyPress for Escape and for keys whose text begins with a character below 256. Arrow
// keys, which carry no text, and characters such as the euro sign (U+20AC) raise nothing.
void EventSource::Key(QKeyEvent* event) {
    event->accept();
    int code = -1;
    if (event->key() == Qt::Key_Escape) {
        code = KeyEscape;
    } else if (!event->text().isEmpty()) {
        const char16_t ch = event->text().at(0).unicode();
        if (ch < 256) code = ch;
    }
    if (code < 0) return;
    const KeyHandler handler = control_.Array().handlers.KeyPress;
    if (!handler) return;
    const int index = control_.Index();
    control_.ParentForm().GetRuntime().Dispatch([&] {
        // Lives for this call alone: nothing reads it back after the handler.
        std::int16_t keyAscii = static_cast<std::int16_t>(code);
        handler(index, keyAscii);
    });
}

void EventSource::Wheel(QWheelEvent* event) {
    // Accepted first, so that Qt does not offer the same turn of the wheel to the parent widgets
    // as well.
    event->accept();
    Control* target = WheelTarget(control_);
    if (target && target->Widget()) QCoreApplication::sendEvent(target->Widget(), event);
}

PaintedWidget::PaintedWidget(Control& control, QWidget* parent) : QWidget(parent), events(control) {
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would be
    // missed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

// Places the widget. A control taller than the limit gets a widget just for the part inside its
// parent. One at -5000000 with a height of 20000000, in a parent 600 pixels high, gets rows 0 to
// 599 and hiddenAbove 5000000.
void PaintedWidget::ShownPart(const QRect& control) {
    // Well within Qt's largest widget (QWIDGETSIZE_MAX, 16777215 pixels).
    constexpr int TallestWidget = 1 << 23;
    QRect shown = control;
    if (control.height() > TallestWidget && parentWidget()) {
        // QRect's bottom is the last row inside, hence the + 1. A control wholly outside the
        // parent is left with a height of 0.
        const int top = std::clamp(0, control.top(), control.bottom() + 1);
        const int bottom = std::clamp(parentWidget()->height(), top, control.bottom() + 1);
        shown = QRect(control.left(), top, control.width(), bottom - top);
    }
    const int hidden = shown.top() - control.top();
    // The same part of the widget shows another part of the control.
    if (hidden != events.hiddenAbove && shown == geometry()) update();
    // Set before the geometry, so that events sent by setGeometry already meet the new offset.
    events.hiddenAbove = hidden;
    setGeometry(shown);
}

void PaintedWidget::paintEvent(QPaintEvent* event) {
    const Control& control = events.TheControl();
    const ControlProperties& p = control.Properties();
    const double ratio = devicePixelRatioF();
    // The picture is fetched again when its name or the screen's pixel ratio changes, not at each
    // paint.
    if (p.picture != pictureName_ || ratio != pictureRatio_) {
        picture_ = control.ParentForm().GetRuntime().Pictures().ForScreen(p.picture, ratio);
        pictureName_ = p.picture;
        pictureRatio_ = ratio;
    }
    QPainter painter(this);
    const Kind kind = control.GetKind();
    // For the other cases, images and labels of another back style, the parent shows through where
    // nothing is drawn.
    const bool opaque = kind == Kind::Form || kind == Kind::PictureBox || (kind == Kind::Label && p.backStyle == 1);
    if (opaque) painter.fillRect(rect(), ToQColor(p.backColor));
    if (!picture_.isNull()) {
        if (p.stretch) painter.drawPixmap(rect(), picture_);
        else painter.drawPixmap(0, 0, picture_);
    }
    if (kind == Kind::Label) {
        caption_.Update(p, width());
        painter.setPen(ToQColor(p.foreColor));
        // The caption is laid out in the control's rows. With 100 rows hidden, the painter moves
        // up by 100, and a repaint of widget rows 0 to 49 asks for caption rows 100 to 149.
        painter.translate(0, -events.hiddenAbove);
        caption_.Paint(painter, event->rect().translated(0, events.hiddenAbove));
    }
}

namespace {
// Captions up to this length are laid out and drawn in one piece.
constexpr qsizetype WholeCaptionLength = 16 * 1024;
} // namespace

// Lays the caption out again if its text, width, font or alignment has changed. The colour is not
// compared, since the caller sets the pen at each paint.
void CaptionLayout::Update(const ControlProperties& p, int widthPixels) {
    const QFont font = FontOf(p);
    const int flags = LabelTextFlags(p);
    if (widthPixels == width_ && flags == flags_ && font == font_ && p.caption == caption_) return;
    caption_ = p.caption;
    width_ = widthPixels;
    font_ = font;
    flags_ = flags;
    QString text = DisplayText(p.caption);
    // A final line end ends the last line and starts no line of its own.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    // A long caption is split at its line ends, so that Paint can draw the paragraphs in view and
    // pass over the rest.
    paragraphs_ = text.size() <= WholeCaptionLength ? QStringList{text} : text.split(QLatin1Char('\n'));
    const QFontMetrics metrics(font);
    // Holds one entry more than there are paragraphs: paragraph i reaches from tops_[i] to tops_[i
    // + 1], and the last entry is the whole height.
    tops_.assign(1, 0);
    for (const QString& paragraph : paragraphs_) {
        const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, widthPixels), 1 << 24), flags, paragraph);
        // An empty paragraph still takes up one line.
        tops_.push_back(tops_.back() + std::max(bounds.height(), metrics.height()));
    }
    height_ = tops_.back();
}

// The area is in the caption's own rows. With tops 0, 15, 45, 60 and an area from 20 to 40,
// upper_bound finds 45, so drawing starts one before, at 15, and stops at 45.
void CaptionLayout::Paint(QPainter& painter, const QRect& area) const {
    painter.setFont(font_);
    // The first paragraph that reaches into the area, then on while they start in it.
    auto first = std::upper_bound(tops_.begin(), tops_.end(), area.top());
    std::size_t i = first == tops_.begin() ? 0 : static_cast<std::size_t>(first - tops_.begin()) - 1;
    for (; i < static_cast<std::size_t>(paragraphs_.size()) && tops_[i] <= area.bottom(); ++i)
        painter.drawText(QRect(0, tops_[i], width_, tops_[i + 1] - tops_[i]), flags_, paragraphs_[i]);
}

FormWidget::FormWidget(Control& control) : PaintedWidget(control, nullptr) {}

bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        auto& form = static_cast<Form&>(events.TheControl());
        // The focus is set at each activation of the window, the Activate event raised at the
        // first alone.
        form.FocusFirst();
        if (!form.activated) {
            // Set before the handler runs: if it waits while events are dispatched, another
            // activation must not raise the event again.
            form.activated = true;
            Raise(form, &Handlers::Activate);
        }
    }
    return PaintedWidget::event(event);
}

void FormWidget::paintEvent(QPaintEvent* event) {
    PaintedWidget::paintEvent(event);
    if (iconRequested_) return;
    iconRequested_ = true;
    // The icon is for the task bar: it follows the first frame, which does not
    // wait for it to be decoded.
    QTimer::singleShot(0, this, [this] { ShowIcon(); });
}

void FormWidget::ShowIcon() {
    auto& form = static_cast<Form&>(events.TheControl());
    const std::string icon = form.Properties().icon;
    if (icon.empty()) return;
    Runtime& runtime = form.GetRuntime();
    // Runs as a handler does, so that a failure to load the picture is reported and ends the
    // program instead of passing through Qt.
    runtime.Dispatch([&] { setWindowIcon(QIcon(runtime.Pictures().ForScreen(icon, devicePixelRatioF()))); });
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    PaintedWidget::resizeEvent(event);
    Raise(events.TheControl(), &Handlers::Resize);
}

void FormWidget::changeEvent(QEvent* event) {
    PaintedWidget::changeEvent(event);
    // Minimising or restoring counts as a resize for the program, even if Qt reports no new size.
    if (event->type() == QEvent::WindowStateChange) Raise(events.TheControl(), &Handlers::Resize);
}

void FormWidget::moveEvent(QMoveEvent* event) {
    PaintedWidget::moveEvent(event);
    auto& form = static_cast<Form&>(events.TheControl());
    // For a window, pos() includes the frame, which the position in the event leaves out.
    form.NoteMovedTo(pos().x(), pos().y());
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // Closed by the desktop (a window manager's close): the program ends.
    event->accept();
    auto& form = static_cast<Form&>(events.TheControl());
    Runtime& runtime = form.GetRuntime();
    // EndProgram throws to unwind; Dispatch catches that here, so it does not pass through Qt's
    // event code.
    runtime.Dispatch([&] { runtime.EndProgram(0); });
}

TextBoxWidget::TextBoxWidget(Control& control, QWidget* parent) : QPlainTextEdit(parent), events(control) {
    setMouseTracking(true);
    // The viewport is a widget of its own and receives the mouse, so it needs tracking too.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    QScrollBar* bar = verticalScrollBar();
    // The bar stays disabled while the text fits, and follows the range from then on.
    bar->setEnabled(false);
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setEnabled(max > min); });
}

// Qt's own handling comes first here and in the three methods below, so that a handler finds the
// cursor and selection up to date. Positions count from the viewport, which is why that is passed
// on.
void TextBoxWidget::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    events.Press(viewport(), event);
}
void TextBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    events.Release(viewport(), event);
}
void TextBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    events.Move(event);
}
void TextBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    events.DoubleClick(viewport(), event);
}
void TextBoxWidget::keyPressEvent(QKeyEvent* event) {
    // KeyPress comes before Qt's handling, and its handler may hide the box; the key then goes no
    // further.
    events.Key(event);
    // The text box is locked: only navigation, selection and copying go through.
    if (isVisible() && !GoToEndOrStart(event)) QPlainTextEdit::keyPressEvent(event);
    // Qt ignores keys that it has no use for, which would send them on to the parent.
    event->accept();
}

// Handles the jumps to either end of a read-only text and returns whether the key was one.
// Selecting to the end sets both end and select, so the cursor goes to the end while the anchor
// stays. For an editable text, Qt does it all.
bool TextBoxWidget::GoToEndOrStart(QKeyEvent* event) {
    if (!isReadOnly()) return false;
    const bool select =
        event->matches(QKeySequence::SelectEndOfDocument) || event->matches(QKeySequence::SelectStartOfDocument);
    const bool end =
        event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument);
    if (!end && !select && !event->matches(QKeySequence::MoveToStartOfDocument)) return false;
    moveCursor(end ? QTextCursor::End : QTextCursor::Start, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // Brings the view to the very end or start, along with the cursor.
    verticalScrollBar()->triggerAction(end ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
    return true;
}

ScrollBarWidget::ScrollBarWidget(Control& control, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), events(control) {
    setMouseTracking(true);
    // While the slider is dragged, sliderMoved raises Scroll; the value changes, with its Change
    // event, when the slider is let go.
    setTracking(false);
    connect(this, &QScrollBar::valueChanged, this, [this](int value) {
        // Stored before the event, so that a Change handler reads the new value.
        events.TheControl().StoreValueFromWidget(static_cast<std::int16_t>(value));
        if (!applying_) Raise(events.TheControl(), &Handlers::Change);
    });
    connect(this, &QScrollBar::sliderMoved, this, [this](int) { Raise(events.TheControl(), &Handlers::Scroll); });
}

void ScrollBarWidget::Apply(const ControlProperties& p) {
    // A design may give Min above Max; Qt's range needs them in order.
    const int low = std::min(p.min, p.max), high = std::max(p.min, p.max);
    // Worked out before setRange, which may move the value and store it in the properties that p
    // may refer to. With the bar at 2, a value of 50 and a new range of 10 to 100, setRange first
    // stores 10, yet 50 is still what gets set.
    const int wanted = std::clamp<int>(p.value, low, high);
    // A range that clips the value changes it without a Change event.
    applying_ = true;
    setRange(low, high);
    setSingleStep(p.smallChange);
    setPageStep(p.largeChange);
    applying_ = false;
    // A real change of value goes through setValue and raises Change. If the bar is there already,
    // the value is just stored, since the one in p may lie outside the range.
    if (value() != wanted) setValue(wanted);
    else events.TheControl().StoreValueFromWidget(static_cast<std::int16_t>(value()));
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* event) {
    QScrollBar::mousePressEvent(event);
    events.Press(this, event);
}
void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    events.Release(this, event);
}
void ScrollBarWidget::mouseMoveEvent(QMouseEvent* event) {
    QScrollBar::mouseMoveEvent(event);
    events.Move(event);
}
void ScrollBarWidget::keyPressEvent(QKeyEvent* event) {
    events.Key(event);
    // As in the text box, a handler may have hidden the bar, and the key stops here either way.
    if (isVisible()) QScrollBar::keyPressEvent(event);
    event->accept();
}

// A form's widget gets no parent, so no other widget deletes it; the others belong to the parent
// given. A menu has no widget, so callers must expect nullptr.
QWidget* CreateWidget(Control& control, QWidget* parent) {
    switch (control.GetKind()) {
    case Kind::Form: return new FormWidget(control);
    case Kind::PictureBox:
    case Kind::Label:
    case Kind::Image: return new PaintedWidget(control, parent);
    case Kind::TextBox: return new TextBoxWidget(control, parent);
    case Kind::VScrollBar: return new ScrollBarWidget(control, parent);
    case Kind::Menu: return nullptr;
    }
    return nullptr;
}

} // namespace forms
