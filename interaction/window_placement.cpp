/*
 * Centres the window on resize and double click, and turns mouse presses on the form or the help
 * controls into a drag or a popup menu. A minimised window matches neither state in Form_Resize
 * and is left alone.
 */
#include "interaction/window_placement.h"

#include "menu/utilities_menu.h"

namespace pellomire {

void CenterForm(MainModule& m, forms::Form& frm) {
    // Half the free space goes above: a screen height of 15000 and a form of 7000 give 4000. A
    // form larger than the screen gets a negative top.
    frm.SetTop((static_cast<float>(m.Runtime.ScreenHeight()) - frm.Height()) / 2.0f);
    frm.SetLeft((static_cast<float>(m.Runtime.ScreenWidth()) - frm.Width()) / 2.0f);
}

void Form_Resize(MainModule& m) {
    forms::Form& f = m.MainForm;
    if (f.WindowState() == forms::WindowStateMaximised) {
        f.SetWindowState(forms::WindowStateNormal);
        CenterForm(m, f);
    } else if (f.WindowState() == forms::WindowStateNormal) {
        CenterForm(m, f);
    }
}

void Form_DblClick(MainModule& m) { CenterForm(m, m.MainForm); }

void Form_MouseDown(MainModule& m, int Button, int, float, float) {
    if (Button == forms::LeftButton) {
        m.System.Windows.ReleaseCapture();
        // Made on the first drag and kept for later ones.
        if (!m.DragObject) m.DragObject = std::make_unique<MainClass>(m.System.Windows);
        m.DragObject->DragWindow(m.MainForm);
    } else {
        PopUpUtilitiesMenu(m);
    }
}

void HelpImage_MouseDown(MainModule& m, int, int Button, int Shift, float X, float Y) {
    Form_MouseDown(m, Button, Shift, X, Y);
}

void HelpImageM_MouseDown(MainModule& m, int Button, int Shift, float X, float Y) {
    Form_MouseDown(m, Button, Shift, X, Y);
}

void HelpLabel_MouseDown(MainModule& m, int Button, int Shift, float X, float Y) {
    Form_MouseDown(m, Button, Shift, X, Y);
}

} // namespace pellomire
