/*
 * Turns a FormDesign into a live Qt window and keeps its controls findable. The constructor makes
 * the window, then the controls, then the menus, and links the tab order last. Create takes
 * ownership of each new control in owned_ and enters plain pointers to it in its array, in the
 * stacking list of its container and in the map from widget to control. Look-ups by name go to an
 * array first and to an index in it second. Menu items have no widget: PopupMenu builds a QMenu
 * from them each time.
 */
#include "form.h"

#include <algorithm>

#include <QCursor>
#include <QIcon>
#include <QMenu>

#include "accessibility.h"
#include "platform/system/runtime_error.h"
#include "runtime.h"
#include "translation.h"
#include "widgets.h"

namespace forms {

namespace {

// A negative index means a control outside any array: ("Box", -1) gives "Box", ("Box", 2) gives
// "Box(2)".
std::string ElementName(const std::string& name, int index) {
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

// These kinds lie beneath all others of their container, stay out of the tab order and cannot be
// containers.
bool IsWindowless(Kind kind) { return kind == Kind::Label || kind == Kind::Image; }
// Narrower than "not windowless": other windowed kinds get a place in Qt's tab chain, but
// FocusFirst and RepairFocus do not pick them.
bool CanHoldFocus(Kind kind) { return kind == Kind::TextBox || kind == Kind::VScrollBar; }

// One disabled container on the way up to the form is enough to make the control count as
// disabled.
bool ReallyEnabled(const Control& control) {
    for (const Control* c = &control; c != nullptr; c = c->Container())
        if (!c->Enabled()) return false;
    return true;
}

// The sibling whose widget lies just above that of the control that has just
// joined `siblings` (topmost first) at `position`, where Restack would put it:
// labels and images beneath the windowed controls, each group in list order.
// Null when it goes on top. One move per new control keeps building a long
// program list linear.
Control* SiblingAbove(const std::vector<Control*>& siblings, std::size_t position, const Control& control) {
    // With siblings T1, L1, T2 (T windowed, L a label), a new T2 at position 2 passes over L1 and
    // goes under T1. A new label at the front of L1, T1, T2 finds none of its group above it and
    // goes under T2.
    const bool windowless = IsWindowless(control.GetKind());
    for (std::size_t i = position; i-- > 0;)
        if (IsWindowless(siblings[i]->GetKind()) == windowless) return siblings[i];
    // With none of its own group above it, a label or image lies just beneath
    // the lowest windowed control.
    for (std::size_t i = siblings.size(); windowless && i-- > 0;)
        if (!IsWindowless(siblings[i]->GetKind())) return siblings[i];
    return nullptr;
}

// The size from the design row is set after parsing, so it wins over any size among the
// properties.
ControlProperties FormProperties(const FormDesign& design) {
    ControlProperties p = ParseProperties(design.properties, DefaultProperties(Kind::Form));
    p.width = design.width;
    p.height = design.height;
    return p;
}

// The translation is looked up with the caption as designed; the ampersands are doubled only in
// the result, so "Save & close" is a key without doubling.
QString MenuCaption(const std::string& caption) {
    // In the user's language where the program has it. Captions are plain
    // text: an ampersand is shown, never a mnemonic.
    return Translated(MenuContext, caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ControlArray::ControlArray(Form& form, std::string name) : form_(form), name_(std::move(name)) {}

Control& ControlArray::operator()(int index) const {
    const auto found = elements_.find(index);
    if (found == elements_.end())
        throw os::RuntimeError("the control " + ElementName(name_, index) + " does not exist");
    return *found->second;
}

// Adds an element at run time. The index must be free and from 0 to 32767, and the array must have
// an element already; all checks come before anything is changed.
Control& ControlArray::Load(int index) {
    if (Exists(index)) throw os::RuntimeError("the control " + ElementName(name_, index) + " is already loaded");
    if (elements_.empty()) throw os::RuntimeError("the control array " + name_ + " has no element to copy");
    if (index < 0 || index > 32767) throw os::RuntimeError("invalid index " + std::to_string(index) + " for " + name_);
    // The copy is of the properties the first element was designed with, not of its present state.
    // It starts hidden whatever the design says.
    ControlProperties p = firstDesign_;
    p.visible = false;
    // The container is looked up by name and index at each call, and a missing one throws. The
    // form itself is found this way too, as "Form" with index -1.
    Control& container = form_(containerName_, containerIndex_);
    // Just above the array's topmost element in that container.
    Control* above = nullptr;
    const auto siblings = form_.stacking_.find(&container);
    if (siblings != form_.stacking_.end()) {
        // The list runs topmost first, so the first element of this array met is its topmost. If
        // none is in that container, `above` stays null and Create puts the new control at the
        // bottom of the list.
        for (Control* sibling : siblings->second) {
            if (&sibling->Array() == this) {
                above = sibling;
                break;
            }
        }
    }
    return form_.Create(*this, kind_, index, p, container, above);
}

Form::Form(Runtime& runtime, const FormDesign& design)
    : Control(*this, nullptr, Kind::Form, -1, FormProperties(design)), runtime_(runtime), formName_(design.name) {
    // The form enters itself as the one element of an array "Form", so that look-ups and On treat
    // it like any control. It is not in owned_, which would make it delete itself.
    auto self = std::make_unique<ControlArray>(*this, "Form");
    self->kind_ = Kind::Form;
    self->elements_[-1] = this;
    array_ = self.get();
    arrays_["Form"] = std::move(self);

    auto* window = new FormWidget(*this);
    SetWidget(window);
    byWidget_[window] = this;
    window->setWindowTitle(QString::fromStdString(p_.caption));
    if (p_.borderStyle == 0) window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setFixedSize(PixelEdge(p_.width), PixelEdge(p_.height));
    // The icon (Properties().icon) is set after the first frame (FormWidget).
    window->setFocusPolicy(Qt::NoFocus);
    window->setAccessibleName(QString::fromStdString(p_.caption));

    // Controls come before the tab order, which links widgets that must exist by then.
    BuildControls(design);
    BuildMenus(design);
    ApplyTabOrder();
}

// Qt deletes the child widgets with their window. This happens while the controls in owned_ still
// exist, since members are destroyed after this body; RepairFocus checks for the null left here.
Form::~Form() {
    delete widget_;
    widget_ = nullptr;
}

Control& Form::Create(ControlArray& array, Kind kind, int index, const ControlProperties& properties,
                      Control& container, Control* above) {
    auto control = std::make_unique<Control>(*this, &array, kind, index, properties);
    Control& c = *control;
    // The vector may grow and move its pointers, but the control stays at its address, so the
    // plain pointers to it elsewhere remain valid.
    owned_.push_back(std::move(control));
    array.elements_[index] = &c;
    c.container_ = &container;
    // A menu item ends here: it joins its parent's item list and gets neither a widget nor a place
    // in the stacking order.
    if (kind == Kind::Menu) {
        container.AddMenuItem(c);
        return c;
    }
    auto& siblings = stacking_[&container];
    // Inserts just before `above`: with A, B and `above` B the list becomes A, new, B. A null
    // `above` matches nothing, so the control goes to the end, the bottom.
    const auto at = siblings.insert(std::find(siblings.begin(), siblings.end(), above), &c);
    const auto position = static_cast<std::size_t>(at - siblings.begin());

    // A text box's editor is made when the box is first shown (MakeEditor); a
    // hidden information text costs no editor at start-up. Until then a plain
    // widget holds its place among its siblings.
    QWidget* widget = kind == Kind::TextBox ? new QWidget(container.Widget()) : CreateWidget(c, container.Widget());
    c.SetWidget(widget);
    byWidget_[widget] = &c;
    if (auto* bar = dynamic_cast<ScrollBarWidget*>(widget)) bar->Apply(c.p_);
    c.SetTabStop(c.p_.tabStop);
    c.UpdateAutoSize();
    c.UpdateGeometry();
    c.UpdateAppearance();
    c.UpdateMouse();
    widget->setEnabled(c.p_.enabled);
    // Shown only after its geometry and looks are set.
    widget->setVisible(c.p_.visible);
    if (const Control* sibling = SiblingAbove(siblings, position, c)) widget->stackUnder(sibling->widget_);
    else widget->raise();
    return c;
}

// Swaps a text box's placeholder for the real editor and gives it the box's present properties.
void Form::MakeEditor(Control& box) {
    QWidget* placeholder = box.widget_;
    // Show calls this for its visible boxes each time, so a box that has its editor already must
    // pass through unchanged.
    if (box.kind_ != Kind::TextBox || !placeholder || dynamic_cast<TextBoxWidget*>(placeholder)) return;
    auto* editor = static_cast<TextBoxWidget*>(CreateWidget(box, placeholder->parentWidget()));
    editor->setReadOnly(box.p_.locked);
    // A box with a scroll bar always shows it, disabled while the text fits,
    // so that its lines keep their width as the text grows.
    editor->setVerticalScrollBarPolicy(box.p_.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor->setPlainText(BoxText(box.p_.text));
    // The editor takes the placeholder's place in the stacking, so this has to come before the
    // placeholder is deleted.
    editor->stackUnder(placeholder);
    // The entry goes before the widget does: a stale key could match a later widget allocated at
    // the same address.
    byWidget_.erase(placeholder);
    delete placeholder;
    box.SetWidget(editor);
    byWidget_[editor] = &box;
    box.SetTabStop(box.p_.tabStop);
    box.UpdateGeometry();
    box.UpdateAppearance();
    box.UpdateMouse();
    editor->setEnabled(box.p_.enabled);
    editor->setVisible(box.p_.visible);
    // Qt puts a new widget at the end of its focus chain, so the whole chain is linked again.
    ApplyTabOrder();
    AnnounceCreated(editor);
}

// A row's container must come in an earlier row, or its look-up throws.
void Form::BuildControls(const FormDesign& design) {
    for (const ControlDesign& row : design.controls) {
        ControlProperties p = ParseProperties(row.properties, DefaultProperties(row.kind));
        p.left = row.left;
        p.top = row.top;
        p.width = row.width;
        p.height = row.height;
        p.tabIndex = row.tabIndex;
        Control& container = row.container.empty() || row.container == "Form"
                                 ? static_cast<Control&>(*this)
                                 : (*this)(row.container, row.containerIndex);
        auto& slot = arrays_[row.name];
        // The first row of a name fixes the kind, properties and container that ControlArray::Load
        // uses for later elements.
        if (!slot) {
            slot = std::make_unique<ControlArray>(*this, row.name);
            slot->kind_ = row.kind;
            slot->firstDesign_ = p;
            slot->containerName_ = row.container.empty() ? "Form" : row.container;
            slot->containerIndex_ = row.containerIndex;
        }
        if (slot->Exists(row.index))
            throw os::RuntimeError("the window design holds " + ElementName(row.name, row.index) + " twice");
        // Design rows list each container's controls topmost first.
        Create(*slot, row.kind, row.index, p, container, nullptr);
    }
}

void Form::BuildMenus(const FormDesign& design) {
    // Rows File (1), Open (2), Save (2), Help (1) leave here in turn: File; File, Open; File,
    // Save; Help.
    std::vector<Control*> levels; // the last item seen on each level
    for (const MenuDesign& row : design.menus) {
        // A row may go at most one level deeper than the one before it, but may come back up by
        // any number; the first must be level 1.
        if (row.level < 1 || row.level > static_cast<int>(levels.size()) + 1)
            throw os::RuntimeError("the menu design nests " + row.name + " wrongly");
        ControlProperties p = ParseProperties(row.properties, DefaultProperties(Kind::Menu));
        p.caption = row.caption;
        auto& slot = arrays_[row.name];
        if (!slot) {
            slot = std::make_unique<ControlArray>(*this, row.name);
            slot->kind_ = Kind::Menu;
            slot->firstDesign_ = p;
        }
        Control& parent = row.level == 1 ? static_cast<Control&>(*this) : *levels[row.level - 2];
        // Drops the items of this level and deeper, so that the new one becomes the last. `parent`
        // refers to the control itself, not to this list, and outlives the cut.
        levels.resize(row.level - 1);
        levels.push_back(&Create(*slot, Kind::Menu, row.index, p, parent, nullptr));
    }
}

void Form::ApplyTabOrder() {
    std::vector<Control*> chain;
    for (const auto& c : owned_)
        if (c->widget_ && !IsWindowless(c->GetKind())) chain.push_back(c.get());
    // Negative tab indexes count as 1 << 20 and so come last: 2, -1, 0 are linked as 0, 2, -1.
    // Equal indexes keep the order of creation.
    std::stable_sort(chain.begin(), chain.end(), [](const Control* a, const Control* b) {
        return (a->TabIndex() < 0 ? 1 << 20 : a->TabIndex()) < (b->TabIndex() < 0 ? 1 << 20 : b->TabIndex());
    });
    // The chain starts right after the window itself.
    QWidget* previous = widget_;
    for (Control* c : chain) {
        QWidget::setTabOrder(previous, c->widget_);
        previous = c->widget_;
    }
}

Control& Form::operator()(const std::string& name, int index) const { return Array(name)(index); }

ControlArray& Form::Array(const std::string& name) const {
    const auto found = arrays_.find(name);
    if (found == arrays_.end()) throw os::RuntimeError("the form " + formName_ + " has no control " + name);
    return *found->second;
}

// The handlers belong to the array, so all elements of a name share one set.
Handlers& Form::On(const std::string& name) { return Array(name).handlers; }

// Returns a copy, so a caller may move controls between containers while going through it. Menu
// items are not in it.
std::vector<Control*> Form::ChildrenOf(const Control& container) const {
    const auto found = stacking_.find(&container);
    return found == stacking_.end() ? std::vector<Control*>{} : found->second;
}

// Only a control's own widget matches, not a widget inside it. The window gives the form itself.
Control* Form::ControlOfWidget(const QWidget* widget) const {
    const auto found = byWidget_.find(widget);
    return found == byWidget_.end() ? nullptr : found->second;
}

void Form::Restack(Control& container) {
    // Labels and images lie beneath the windowed controls of the same container;
    // each group keeps its stacking order. Raising from the bottom up rebuilds it.
    const auto& siblings = stacking_[&container];
    // For T1, L1, T2, L2, topmost first, the raises are L2, L1, T2, T1, which leaves T1 on top and
    // L2 at the bottom.
    for (bool windowless : {true, false}) {
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
            if (IsWindowless((*it)->GetKind()) == windowless) (*it)->widget_->raise();
    }
}

void Form::MoveToContainer(Control& control, Control& container) {
    if (control.container_ == &container) return;
    // Checked before anything is changed, so a refused move leaves the control where it was.
    if (&container.ParentForm() != this || container.GetKind() == Kind::Label || container.GetKind() == Kind::Image)
        throw os::RuntimeError("invalid container for " + ElementName(control.Name(), control.Index()));
    auto& old = stacking_[control.container_];
    old.erase(std::remove(old.begin(), old.end(), &control), old.end());
    auto& siblings = stacking_[&container];
    // The control arrives topmost of its group in the new container.
    siblings.insert(siblings.begin(), &control);
    control.container_ = &container;
    control.widget_->setParent(container.widget_);
    // Qt hides a widget when its parent changes, so its visibility is set again.
    control.widget_->setVisible(control.Visible());
    Restack(container);
    // The new container may be hidden or disabled, and the control may hold the focus.
    RepairFocus();
}

namespace {
// Worked out afresh at each call, since visibility, enabling and tab stops change while the form
// runs.
std::vector<Control*> TabCandidates(const std::vector<std::unique_ptr<Control>>& controls) {
    std::vector<Control*> candidates;
    for (const auto& c : controls)
        if (CanHoldFocus(c->GetKind()) && c->TabStop() && c->ReallyVisible() && ReallyEnabled(*c))
            candidates.push_back(c.get());
    std::sort(candidates.begin(), candidates.end(),
              [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return candidates;
}
} // namespace

void Form::FocusFirst() {
    // A focus already given stays. Qt names here also the child that will get the focus once the
    // window becomes active.
    if (widget_->focusWidget()) return;
    const auto candidates = TabCandidates(owned_);
    if (!candidates.empty()) candidates.front()->Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void Form::RepairFocus() {
    QWidget* focused = widget_ ? widget_->focusWidget() : nullptr;
    Control* holder = ControlOfWidget(focused);
    // Nothing to repair when no control has the focus or when its holder can still keep it.
    if (!holder || (holder->ReallyVisible() && ReallyEnabled(*holder))) return;
    // The focus moves on to the next control in tab order that takes it by itself.
    const auto candidates = TabCandidates(owned_);
    // The holder is no longer a candidate itself. With candidates 1 and 7, a holder at 4 hands
    // over to 7; a holder at 9 finds none after it and the search wraps to 1. With no candidates
    // the focus is cleared.
    const auto next = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const Control* c) { return c->TabIndex() > holder->TabIndex(); });
    Control* target = next != candidates.end() ? *next : (candidates.empty() ? nullptr : candidates.front());
    if (target) target->Widget()->setFocus(Qt::TabFocusReason);
    else focused->clearFocus();
}

int Form::WindowState() const {
    const Qt::WindowStates state = widget_->windowState();
    // Qt's states are flags that can be set together: a maximised window that is minimised counts
    // as minimised. Full screen counts as maximised.
    if (state & Qt::WindowMinimized) return WindowStateMinimised;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowStateMaximised;
    return WindowStateNormal;
}

// Each assignment replaces all of Qt's state flags, so the normal state also ends full screen.
void Form::SetWindowState(int state) {
    switch (state) {
    case WindowStateNormal: widget_->setWindowState(Qt::WindowNoState); break;
    case WindowStateMinimised: widget_->setWindowState(Qt::WindowMinimized); break;
    case WindowStateMaximised: widget_->setWindowState(Qt::WindowMaximized); break;
    default: throw os::RuntimeError("invalid property value: WindowState " + std::to_string(state));
    }
}

void Form::Show() {
    p_.visible = true;
    // Visible boxes get their editors before the window is shown, so no placeholder is seen in
    // their place. MakeEditor swaps widgets only and leaves owned_ as it is during the loop.
    for (const auto& c : owned_)
        if (c->GetKind() == Kind::TextBox && c->ReallyVisible()) MakeEditor(*c);
    widget_->show();
}

void Form::Hide() {
    p_.visible = false;
    widget_->hide();
}

void Form::SetVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void Form::SetCaption(const std::string& caption) {
    p_.caption = caption;
    widget_->setWindowTitle(QString::fromStdString(caption));
}

// The property keeps the twips given, while the window goes to a whole pixel; NoteMovedTo relies
// on this difference.
void Form::SetLeft(double twips) {
    p_.left = static_cast<float>(twips);
    widget_->move(PixelEdge(p_.left), PixelEdge(p_.top));
}

void Form::SetTop(double twips) {
    p_.top = static_cast<float>(twips);
    widget_->move(PixelEdge(p_.left), PixelEdge(p_.top));
}

void Form::SetWidth(double twips) {
    p_.width = static_cast<float>(twips);
    widget_->setFixedWidth(PixelEdge(p_.width));
}

void Form::SetHeight(double twips) {
    p_.height = static_cast<float>(twips);
    widget_->setFixedHeight(PixelEdge(p_.height));
}

// Each axis is judged alone. If p_.left falls on pixel 10, a report of 10 leaves it untouched,
// fraction and all; a report of 12 makes it 12 * TwipsPerPixel.
void Form::NoteMovedTo(int x, int y) {
    // Keep the exact value that was assigned unless the window really moved elsewhere.
    if (x != PixelEdge(p_.left)) p_.left = static_cast<float>(x * TwipsPerPixel);
    if (y != PixelEdge(p_.top)) p_.top = static_cast<float>(y * TwipsPerPixel);
}

// Null both when nothing has the focus and when the form's own window has it.
Control* Form::ActiveControl() const {
    Control* holder = ControlOfWidget(widget_->focusWidget());
    return holder == this ? nullptr : holder;
}

namespace {

// Captions and states are read as the menu opens. A hidden item is left out with everything below
// it, and an item with items of its own opens a submenu and raises no Click.
void AddMenuItems(QMenu& menu, const Control& parent) {
    for (Control* item : parent.MenuItems()) {
        if (!item->Visible()) continue;
        if (item->Caption() == "-") {
            menu.addSeparator();
        } else if (!item->MenuItems().empty()) {
            QMenu* sub = menu.addMenu(MenuCaption(item->Caption()));
            sub->setEnabled(item->Enabled());
            AddMenuItems(*sub, *item);
        } else {
            QAction* action = menu.addAction(MenuCaption(item->Caption()));
            action->setEnabled(item->Enabled());
            QObject::connect(action, &QAction::triggered, action, [item] { Raise(*item, &Handlers::Click); });
        }
    }
}

} // namespace

void Form::PopupMenu(Control& menu) {
    if (menu.GetKind() != Kind::Menu) throw os::RuntimeError("PopupMenu needs a menu, not " + menu.Name());
    auto* popup = new QMenu(widget_);
    // popup() returns at once, while the menu is still open, so the menu lives on the heap and
    // deletes itself when it closes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QString::fromStdString(menu.Name()));
    AddMenuItems(*popup, menu);
    popup->popup(QCursor::pos());
}

// Asking Qt for the handle creates the native window if there is none yet.
std::uintptr_t Form::hWnd() const { return static_cast<std::uintptr_t>(widget_->winId()); }

// The constructor does not raise Load, so handlers set through On between the two are in place for
// it.
void Form::RaiseLoad() { Raise(*this, &Handlers::Load); }

} // namespace forms
