#include "accessibility.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextLayout>
#include <QTimer>

#include "form.h"
#include "runtime.h"
#include "widgets.h"

namespace forms {

namespace {

// --- what is presented, and as what ---------------------------------------

bool Presented(const Control& control, const QWidget* widget) {
    const ControlProperties& p = control.Properties();
    if (p.decoration) return false;
    switch (control.GetKind()) {
    case Kind::Image: return p.accessibleButton || !p.accessibleName.empty();
    case Kind::TextBox: return dynamic_cast<const TextBoxWidget*>(widget) != nullptr;
    case Kind::Menu: return false;
    default: return true;
    }
}

bool IsButton(const Control& control) { return control.Properties().accessibleButton; }

// A label that is no button is read as text.
bool HasCaptionText(const Control& control) { return control.GetKind() == Kind::Label && !IsButton(control); }

QAccessible::Role RoleOf(const Control& control) {
    if (IsButton(control)) return QAccessible::Button;
    switch (control.GetKind()) {
    case Kind::Form: return QAccessible::Window;
    case Kind::Label: return QAccessible::StaticText;
    case Kind::Image: return QAccessible::Graphic;
    default: return QAccessible::Pane;
    }
}

QString OneLine(const std::string& text) {
    QString line = DisplayText(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString DescriptionOf(const Control& control) {
    QString description = QString::fromStdString(control.Properties().accessibleDescription);
    description.replace(QStringLiteral("{Caption}"), OneLine(control.Caption()));
    return description;
}

// --- reading order ---------------------------------------------------------

struct Placed {
    QWidget* widget;
    QRect rect; // in the container, pixels
    int depth;  // in the container's stacking order, 0 for the topmost
};

// Cuts `items` into the runs along one axis that no item reaches across,
// first to last.
std::vector<std::vector<Placed>> Runs(std::vector<Placed> items, bool vertical) {
    const auto low = [vertical](const Placed& p) { return vertical ? p.rect.top() : p.rect.left(); };
    const auto high = [vertical](const Placed& p) {
        return vertical ? p.rect.top() + p.rect.height() : p.rect.left() + p.rect.width();
    };
    std::stable_sort(items.begin(), items.end(), [&](const Placed& a, const Placed& b) { return low(a) < low(b); });
    std::vector<std::vector<Placed>> runs;
    int reach = 0;
    for (const Placed& item : items) {
        if (runs.empty() || low(item) >= reach) {
            runs.emplace_back();
            reach = high(item);
        } else {
            reach = std::max(reach, high(item));
        }
        runs.back().push_back(item);
    }
    return runs;
}

// Appends `items` to `order` as one reads them: rows that nothing reaches
// across from top to bottom, columns within a row from left to right, and so
// on inside each. Where items overlap, the one that starts highest (then
// leftmost, then on top) comes first and the rest are ordered again.
void AppendInReadingOrder(std::vector<Placed> items, std::vector<QWidget*>& order) {
    while (!items.empty()) {
        if (items.size() == 1) {
            order.push_back(items.front().widget);
            return;
        }
        for (const bool vertical : {true, false}) {
            auto runs = Runs(items, vertical);
            if (runs.size() > 1) {
                for (auto& run : runs) AppendInReadingOrder(std::move(run), order);
                return;
            }
        }
        const auto first = std::min_element(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
            return std::tuple(a.rect.top(), a.rect.left(), a.depth) < std::tuple(b.rect.top(), b.rect.left(), b.depth);
        });
        order.push_back(first->widget);
        items.erase(first);
    }
}

// --- pressing ----------------------------------------------------------------

// The control that a press clicks: the one a hit area stands for, or itself.
Control& PressTarget(Control& control) {
    const std::string& array = control.Properties().hitAreaOf;
    return array.empty() ? control : control.ParentForm()(array, control.Index());
}

// A click as the mouse makes it in the middle of the control: the left
// button's press and release, then Click, each through the dispatcher. It
// does nothing while neither the control nor the one it stands for shows, or
// while one of them is disabled.
void Click(Control& control, const QWidget* widget) {
    Control* target = nullptr;
    control.ParentForm().GetRuntime().Dispatch([&] { target = &PressTarget(control); });
    if (!target || (!control.ReallyVisible() && !target->ReallyVisible())) return;
    if (!widget->isEnabled() || !target->Widget()->isEnabled()) return;
    const float x = target->Width() / 2, y = target->Height() / 2;
    RaiseMouse(*target, &Handlers::MouseDown, LeftButton, 0, x, y);
    RaiseMouse(*target, &Handlers::MouseUp, LeftButton, 0, x, y);
    Raise(*target, &Handlers::Click);
}

// --- the interfaces ------------------------------------------------------------

// A painted control: its name, description and role from its properties when
// asked, its presented children in reading order, and Press for a button.
// Given to the widget instead, every label would have its accessible
// interface made as it is created, the hidden ones too: a long program list
// has 1,378.
class PaintedAccessible : public QAccessibleWidget {
public:
    explicit PaintedAccessible(PaintedWidget* widget)
        : QAccessibleWidget(widget, RoleOf(widget->events.TheControl())) {}

    Control& TheControl() const { return static_cast<PaintedWidget*>(widget())->events.TheControl(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString name = OneLine(AccessibleNameOf(TheControl()));
            if (!name.isEmpty()) return name;
        }
        if (t == QAccessible::Description) {
            const QString description = DescriptionOf(TheControl());
            if (!description.isEmpty()) return description;
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const auto& children = Children();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const auto& children = Children();
        const auto found = std::find(children.begin(), children.end(), child->object());
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }

    // The topmost presented child that shows at the point (screen pixels).
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const QObjectList& objects = widget()->children();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            auto* w = qobject_cast<QWidget*>(*it);
            if (!w || w->isWindow() || !w->isVisible() || !w->geometry().contains(at)) continue;
            const Control* control = TheControl().ParentForm().ControlOfWidget(w);
            if (control && Presented(*control, w)) return QAccessible::queryAccessibleInterface(w);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsButton(TheControl())) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !IsButton(TheControl())) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // From the event loop, as a mouse click comes: the call of assistive
        // technology returns at once, also for a click that pauses or ends
        // the program.
        Control& control = TheControl();
        QWidget* w = widget();
        QTimer::singleShot(0, w, [&control, w] { Click(control, w); });
    }

private:
    // The presented child widgets that are not hidden, in reading order,
    // ordered again only when one of them moved, came, went, showed or hid:
    // the tree holds only what the window shows.
    const std::vector<QWidget*>& Children() const {
        const Form& form = TheControl().ParentForm();
        const QObjectList& objects = widget()->children();
        std::vector<Placed> placed;
        for (qsizetype i = 0; i < objects.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(objects[i]);
            if (!w || w->isWindow() || w->isHidden()) continue;
            const Control* control = form.ControlOfWidget(w);
            if (control && Presented(*control, w))
                placed.push_back({w, w->geometry(), static_cast<int>(objects.size() - 1 - i)});
        }
        const bool same = std::equal(placed.begin(), placed.end(), placed_.begin(), placed_.end(),
                                     [](const Placed& a, const Placed& b) {
                                         return a.widget == b.widget && a.rect == b.rect && a.depth == b.depth;
                                     });
        if (!same) {
            placed_ = placed;
            order_.clear();
            AppendInReadingOrder(std::move(placed), order_);
        }
        return order_;
    }

    mutable std::vector<Placed> placed_;
    mutable std::vector<QWidget*> order_;
};

// A label read as text: the caption as the screen shows it, its lines as they
// are drawn, and a caret that assistive technology moves.
class CaptionTextAccessible : public PaintedAccessible, public QAccessibleTextInterface {
public:
    using PaintedAccessible::PaintedAccessible;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return PaintedAccessible::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = PaintedAccessible::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return std::clamp(caret_, 0, characterCount()); }
    void setCursorPosition(int position) override {
        caret_ = std::clamp(position, 0, characterCount());
        QAccessibleTextCursorEvent moved(widget(), caret_);
        QAccessible::updateAccessibility(&moved);
    }

    QString text(int startOffset, int endOffset) const override {
        const QString& shown = Shown();
        const int end = endOffset < 0 ? static_cast<int>(shown.size()) : std::min<int>(endOffset, shown.size());
        const int start = std::clamp(startOffset, 0, end);
        return shown.mid(start, end - start);
    }
    using PaintedAccessible::text;

    int characterCount() const override { return static_cast<int>(Shown().size()); }

    // Lines are those drawn; the other units are found in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return Give(LineAt(Offset(offset)), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
        const Line line = LineAt(Offset(offset));
        if (line.start == 0) return Give(Line{-1, -1}, startOffset, endOffset);
        return Give(LineAt(line.start - 1), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
        const Line line = LineAt(Offset(offset));
        if (line.end >= characterCount()) return Give(Line{-1, -1}, startOffset, endOffset);
        return Give(LineAt(line.end), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        const Line line = LineAt(offset);
        const QTextLayout& layout = LayOut(line.paragraph);
        if (layout.lineCount() == 0) return {};
        const QTextLine drawn = layout.lineAt(line.number);
        const int inParagraph = offset - Starts()[line.paragraph];
        const qreal x0 = drawn.cursorToX(inParagraph), x1 = drawn.cursorToX(inParagraph + 1);
        const qreal top = drawn.y() + Caption().ParagraphTop(line.paragraph);
        const QRectF rect(std::min(x0, x1), top, std::max<qreal>(1, std::abs(x1 - x0)), drawn.height());
        return QRect(widget()->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = widget()->mapFromGlobal(point);
        if (!widget()->rect().contains(at) || characterCount() == 0) return -1;
        const CaptionLayout& caption = Caption();
        // The last paragraph that starts at or above the point.
        std::size_t low = 0, high = static_cast<std::size_t>(caption.Paragraphs().size());
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            (caption.ParagraphTop(middle) <= at.y() ? low : high) = middle;
        }
        const QTextLayout& layout = LayOut(low);
        const qreal y = at.y() - caption.ParagraphTop(low);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine drawn = layout.lineAt(i);
            if (y < drawn.y() + drawn.height() || i + 1 == layout.lineCount())
                return std::min(Starts()[low] + drawn.xToCursor(at.x()), characterCount());
        }
        return Starts()[low];
    }

    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // A drawn line: [start, end) of the text shown, up to the next line's start.
    struct Line {
        int start = 0, end = 0;
        std::size_t paragraph = 0;
        int number = 0; // in its paragraph
    };

    QString Give(const Line& line, int* startOffset, int* endOffset) const {
        *startOffset = line.start;
        *endOffset = line.end;
        return line.start < 0 ? QString() : text(line.start, line.end);
    }

    // -1 stands for the end of the text, -2 for the caret.
    int Offset(int offset) const {
        if (offset == -2) return cursorPosition();
        if (offset < 0) return characterCount();
        return std::min(offset, characterCount());
    }

    const QString& Shown() const {
        const std::string& caption = TheControl().Caption();
        if (caption != caption_) {
            caption_ = caption;
            shown_ = DisplayText(caption);
            starts_.clear();
            layout_.reset();
        }
        return shown_;
    }

    const CaptionLayout& Caption() const {
        auto* painted = static_cast<PaintedWidget*>(widget());
        painted->Caption().Update(TheControl().Properties(), widget()->width());
        return painted->Caption();
    }

    // Where each paragraph of the caption starts in the text shown, and one
    // past the end.
    const std::vector<int>& Starts() const {
        Shown();
        if (starts_.empty()) {
            int at = 0;
            for (const QString& paragraph : Caption().Paragraphs()) {
                starts_.push_back(at);
                at += static_cast<int>(paragraph.size()) + 1;
            }
            starts_.push_back(at);
        }
        return starts_;
    }

    // The paragraph laid out in lines as QPainter::drawText lays it out for
    // CaptionLayout::Paint: each line right below the one before.
    const QTextLayout& LayOut(std::size_t paragraph) const {
        const CaptionLayout& caption = Caption();
        const auto key = std::tuple(paragraph, caption.WidthPixels(), caption.Flags(), caption.Font());
        if (layout_ && laidOut_ == key) return *layout_;
        QString text = caption.Paragraphs()[static_cast<qsizetype>(paragraph)];
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout_ = std::make_unique<QTextLayout>(text, caption.Font());
        QTextOption option(Qt::Alignment(caption.Flags()) & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WordWrap);
        layout_->setTextOption(option);
        qreal y = 0;
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(std::max(1, caption.WidthPixels()));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout_->endLayout();
        laidOut_ = key;
        return *layout_;
    }

    Line LineAt(int offset) const {
        const std::vector<int>& starts = Starts();
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        const auto next = std::upper_bound(starts.begin(), starts.end() - 1, offset);
        const auto paragraph = static_cast<std::size_t>(next - starts.begin()) - 1;
        const QTextLayout& layout = LayOut(paragraph);
        const int inParagraph = offset - starts[paragraph];
        int number = layout.lineCount() - 1;
        while (number > 0 && layout.lineAt(number).textStart() > inParagraph) --number;
        const int start = starts[paragraph] + (number >= 0 ? layout.lineAt(number).textStart() : 0);
        const int end = number + 1 < layout.lineCount() ? starts[paragraph] + layout.lineAt(number + 1).textStart()
                                                        : starts[paragraph + 1];
        return Line{start, std::min(end, count), paragraph, std::max(number, 0)};
    }

    mutable std::string caption_;
    mutable QString shown_;
    mutable std::vector<int> starts_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable std::tuple<std::size_t, int, int, QFont> laidOut_;
    int caret_ = 0;
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    auto* painted = dynamic_cast<PaintedWidget*>(object);
    if (className != QLatin1String("QWidget") || !painted) return nullptr;
    if (HasCaptionText(painted->events.TheControl())) return new CaptionTextAccessible(painted);
    return new PaintedAccessible(painted);
}

void Announce(QWidget* widget, QAccessible::Event type) {
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallAccessibility() { QAccessible::installFactory(AccessibleFor); }

void AnnounceCaption(Control& control, QWidget* widget, const std::string& previous) {
    if (!dynamic_cast<PaintedWidget*>(widget) || !QAccessible::isActive()) return;
    Announce(widget, QAccessible::NameChanged);
    if (control.Properties().accessibleDescription.find("{Caption}") != std::string::npos)
        Announce(widget, QAccessible::DescriptionChanged);
    if (HasCaptionText(control)) {
        QAccessibleTextUpdateEvent changed(widget, 0, DisplayText(previous), DisplayText(control.Caption()));
        QAccessible::updateAccessibility(&changed);
    }
}

void AnnounceCreated(QWidget* widget) {
    if (QAccessible::isActive()) Announce(widget, QAccessible::ObjectCreated);
}

} // namespace forms
