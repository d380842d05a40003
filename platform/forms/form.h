#pragma once
// Forms built from their design tables, and control arrays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "design.h"
#include "events.h"

namespace forms {

class Runtime;

// A family of controls of one kind that share a name, told apart by a 16-bit
// index; indices need not be contiguous. A control that is not an array element
// is the array's only element, with index -1.
class ControlArray {
public:
    ControlArray(Form& form, std::string name);
    const std::string& Name() const { return name_; }
    Control& operator()(int index) const;
    bool Exists(int index) const { return elements_.count(index) != 0; }
    int Count() const { return static_cast<int>(elements_.size()); }
    // Creates element `index` with the design properties of the array's first
    // element, hidden, in the same container, just above the array's topmost element.
    Control& Load(int index);

    Handlers handlers;

private:
    friend class Form;
    Form& form_;
    std::string name_;
    std::map<int, Control*> elements_;
    Kind kind_ = Kind::Label;
    ControlProperties firstDesign_;
    std::string containerName_;
    int containerIndex_ = -1;
};

// The values of a form's WindowState.
enum WindowStateValue : int { WindowStateNormal = 0, WindowStateMinimised = 1, WindowStateMaximised = 2 };

class Form : public Control {
public:
    Form(Runtime& runtime, const FormDesign& design);
    ~Form() override;

    Runtime& GetRuntime() const { return runtime_; }
    const std::string& FormName() const { return formName_; }

    Control& operator()(const std::string& name, int index = -1) const;
    ControlArray& Array(const std::string& name) const;
    // Handlers of a control array or single control; "Form" for the form's own.
    Handlers& On(const std::string& name);

    // One of the WindowState values below.
    int WindowState() const;
    void SetWindowState(int state);
    void Show();
    void Hide();
    // The control that holds the keyboard focus, nullptr when the window itself does.
    Control* ActiveControl() const;
    // Shows the items below `menu` as a popup at the pointer.
    void PopupMenu(Control& menu);
    std::uintptr_t hWnd() const;

    void SetLeft(double twips) override;
    void SetTop(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;

    // Raises the form's Load event through the dispatcher.
    void RaiseLoad();

    // Runtime internals.
    void Restack(Control& container);
    void RepairFocus();
    // When nothing holds the focus, gives it to the first control in tab order
    // that takes it by itself.
    void FocusFirst();
    Control* ControlOfWidget(const QWidget* widget) const;
    std::vector<Control*> ChildrenOf(const Control& container) const;
    void MoveToContainer(Control& control, Control& container);
    // Gives a text box its editor, in the place of the plain widget that stands
    // for it until it is first shown or given the focus.
    void MakeEditor(Control& box);
    void NoteMovedTo(int x, int y);
    bool activated = false;
    // The control that took the last press, which a quick second press at the
    // same spot makes a double click only on the same control.
    Control* pressedLast = nullptr;

private:
    friend class ControlArray;
    Control& Create(ControlArray& array, Kind kind, int index, const ControlProperties& properties, Control& container,
                    Control* above);
    void BuildControls(const FormDesign& design);
    void BuildMenus(const FormDesign& design);
    void ApplyTabOrder();

    Runtime& runtime_;
    std::string formName_;
    std::map<std::string, std::unique_ptr<ControlArray>> arrays_;
    std::vector<std::unique_ptr<Control>> owned_;
    // Per container, its children in stacking order, topmost first.
    std::map<const Control*, std::vector<Control*>> stacking_;
    std::map<const QWidget*, Control*> byWidget_;
};

} // namespace forms
