/*
 * Carries out the button actions and switches between the program list and the information text.
 * InfoDirection holds what the next toggle does: positive shows the text, negative brings back the
 * list, and the sign flips each time. Holding the About button hides whichever of the two is
 * showing, and InfoHiddenByAbout remembers which one to restore on release.
 */
#include "interaction/main_buttons.h"

#include "interaction/help_panel.h"
#include "interaction/hover.h"
#include "interaction/launching.h"
#include "interaction/program_scroll.h"
#include "window/window_design.h"

namespace pellomire {

void MainButtons_Click(MainModule& m, int Index) {
    forms::Form& f = m.MainForm;
    switch (Index) {
    case QuitButton:
    case CloseButton: QuitProgram(m); break;
    case RunButton:
        // ToggleInfo flips without looking, so without this check Run pressed on the list would
        // open the text.
        if (f("InfoText").Visible()) ToggleInfo(m);
        break;
    case InfoButton:
        if (!f("InfoText").Visible()) ToggleInfo(m);
        break;
    case HelpButton:
    case HelpCloseButton: SlideHelpPanel(m); break;
    case MinimiseButton:
        f.SetWindowState(forms::WindowStateMinimised);
        ClearHover(m, "Both");
        break;
    default: break;
    }
}

void MainButtons_MouseDown(MainModule& m, int Index, int, int, float, float) {
    if (Index != AboutButton) return;
    forms::Form& f = m.MainForm;
    if (f("InfoText").Visible()) {
        f("InfoText").SetVisible(false);
        m.InfoHiddenByAbout = true;
    } else {
        f("ProgramsCont", 0).SetVisible(false);
    }
    f("AboutImage").SetHeight(3225);
    f("AboutImage").SetVisible(true);
}

void MainButtons_MouseUp(MainModule& m, int Index, int, int, float, float) {
    if (Index != AboutButton) return;
    forms::Form& f = m.MainForm;
    f("AboutImage").SetVisible(false);
    if (m.InfoHiddenByAbout) {
        f("InfoText").SetVisible(true);
        m.InfoHiddenByAbout = false;
    } else {
        f("ProgramsCont", 0).SetVisible(true);
    }
}

void ToggleInfo(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Control& info = f("InfoText");
    const float direction = m.InfoDirection;
    m.ListVisible = direction < 0;
    f("ProgramsCont", 0).SetVisible(m.ListVisible);
    if (direction > 0) {
        // Enabled and shown first, so that the text is ready to take the focus.
        info.SetEnabled(true);
        info.SetVisible(true);
        info.SetFocus();
    }
    if (direction < 0) {
        info.SetVisible(false);
        info.SetEnabled(false);
        f("ProgramsCont", 0).SetFocus();
        // Passes the focus on from the container when the list is long enough to scroll; otherwise
        // the container keeps it.
        FocusProgramScroll(m);
    }
    m.InfoDirection = -direction;
}

void QuitProgram(MainModule& m) {
    m.MainForm.Hide();
    Pause(m, 0.6);
    m.Runtime.EndProgram(0);
}

} // namespace pellomire
