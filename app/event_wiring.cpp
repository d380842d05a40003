/*
 * Adapts the program's procedures, which take the shared MainModule first, to the handler
 * signatures of the forms, and stores them under control names. Small templates build the lambdas,
 * which hold the module by reference and the procedure by value, so the module must outlive every
 * handler that can still be called. WireEvents fills the tables of both forms and registers a
 * callback for late start failures; UnwireEvents takes back only that callback.
 */
#include "app/event_wiring.h"

#include "app/start_up.h"
#include "config/text_loaders.h"
#include "interaction/help_panel.h"
#include "interaction/hover.h"
#include "interaction/keyboard.h"
#include "interaction/launching.h"
#include "interaction/main_buttons.h"
#include "interaction/program_scroll.h"
#include "interaction/window_placement.h"
#include "menu/utilities_menu.h"

namespace pellomire {

namespace {

// A handler of the form's own events, or of a single control, ignores the index.
template <typename Procedure>
forms::MouseHandler Mouse(MainModule& m, Procedure procedure) {
    return [&m, procedure](int, int button, int shift, float x, float y) { procedure(m, button, shift, x, y); };
}

// For control arrays, whose elements share one handler: the index goes on to the procedure, right
// after the module, to tell it which element the event came from.
template <typename Procedure>
forms::MouseHandler ArrayMouse(MainModule& m, Procedure procedure) {
    return [&m, procedure](int index, int button, int shift, float x, float y) {
        procedure(m, index, button, shift, x, y);
    };
}

template <typename Procedure>
forms::IndexHandler Plain(MainModule& m, Procedure procedure) {
    // The signature brings an index even for events without one of interest; it is dropped here so
    // that the procedure needs only the module.
    return [&m, procedure](int) { procedure(m); };
}

template <typename Procedure>
forms::IndexHandler Indexed(MainModule& m, Procedure procedure) {
    return [&m, procedure](int index) { procedure(m, index); };
}

template <typename Procedure>
forms::KeyHandler Key(MainModule& m, Procedure procedure) {
    // keyAscii stays a reference through the lambda, so a procedure that takes it by reference
    // changes the caller's value; a by-value parameter here would lose that change.
    return [&m, procedure](int, std::int16_t& keyAscii) { procedure(m, keyAscii); };
}

} // namespace

void WireEvents(MainModule& m) {
    forms::Form& f = m.MainForm;

    // Bound as a reference, so that the assignments below land in the form's own entry and not in
    // a copy.
    forms::Handlers& form = f.On("Form");
    form.Load = Plain(m, Form_Load);
    form.Activate = Plain(m, Form_Activate);
    form.Resize = Plain(m, Form_Resize);
    form.DblClick = Plain(m, Form_DblClick);
    form.MouseMove = Mouse(m, Form_MouseMove);
    form.MouseDown = Mouse(m, Form_MouseDown);
    form.KeyPress = Key(m, Form_KeyPress);

    f.On("MainPrograms").MouseMove = ArrayMouse(m, MainPrograms_MouseMove);
    f.On("MainPrograms").Click = Indexed(m, MainPrograms_Click);
    f.On("UnderButton").MouseMove = ArrayMouse(m, UnderButton_MouseMove);
    f.On("MainButtons").Click = Indexed(m, MainButtons_Click);
    f.On("MainButtons").MouseDown = ArrayMouse(m, MainButtons_MouseDown);
    f.On("MainButtons").MouseUp = ArrayMouse(m, MainButtons_MouseUp);

    f.On("InfoText").MouseMove = Mouse(m, InfoText_MouseMove);
    f.On("InfoText").KeyPress = Key(m, InfoText_KeyPress);

    f.On("HelpImage").MouseMove = ArrayMouse(m, HelpImage_MouseMove);
    f.On("HelpImage").MouseDown = ArrayMouse(m, HelpImage_MouseDown);
    f.On("HelpImageM").MouseMove = Mouse(m, HelpImageM_MouseMove);
    f.On("HelpImageM").MouseDown = Mouse(m, HelpImageM_MouseDown);
    f.On("HelpLabel").MouseMove = Mouse(m, HelpLabel_MouseMove);
    f.On("HelpLabel").MouseDown = Mouse(m, HelpLabel_MouseDown);

    forms::Handlers& programsScroll = f.On("ProgramsScroll");
    programsScroll.Change = Plain(m, ProgramsScroll_Change);
    programsScroll.Scroll = Plain(m, ProgramsScroll_Scroll);
    programsScroll.KeyPress = Key(m, ProgramsScroll_KeyPress);

    forms::Handlers& helpScroll = f.On("HelpScroll");
    helpScroll.Change = Plain(m, HelpScroll_Change);
    helpScroll.Scroll = Plain(m, HelpScroll_Scroll);

    // Comes from the other form, yet works on the same module as the main form's handlers.
    m.MenusForm.On("MenuComm").Click = Indexed(m, MenuComm_Click);

    // A start that fails once it has begun is reported as the runtime runs
    // every handler, so that nothing is shown once the program has ended.
    m.System.Processes.ReceiveLateFailures(
        [&m](const os::RuntimeError& error) { m.Runtime.Dispatch([&] { ReportStartFailure(m, error); }); });
}

// The empty handler replaces the lambda that refers to m; left in place, it would be called with a
// dangling reference if a failure arrived after m was destroyed.
void UnwireEvents(MainModule& m) { m.System.Processes.ReceiveLateFailures({}); }

} // namespace pellomire
