#include "app/event_wiring.h"

#include "app/start_up.h"
#include "config/text_loaders.h"
#include "interaction/window_placement.h"
#include "window/program_scroll.h"

namespace pellomire {

void WireEvents(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Handlers& form = f.On("Form");
    form.Load = [&m](int) { Form_Load(m); };
    form.Activate = [&m](int) { Form_Activate(m); };
    form.Resize = [&m](int) { Form_Resize(m); };
    form.DblClick = [&m](int) { Form_DblClick(m); };

    forms::Handlers& programsScroll = f.On("ProgramsScroll");
    programsScroll.Change = [&m](int) { ProgramsScroll_Change(m); };
    programsScroll.Scroll = [&m](int) { ProgramsScroll_Scroll(m); };

    forms::Handlers& helpScroll = f.On("HelpScroll");
    helpScroll.Change = [&m](int) { HelpScroll_Change(m); };
    helpScroll.Scroll = [&m](int) { HelpScroll_Scroll(m); };
}

} // namespace pellomire
