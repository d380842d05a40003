#include "interaction/window_placement.h"

namespace pellomire {

void CenterForm(MainModule& m, forms::Form& frm) {
    frm.SetTop((static_cast<float>(m.Runtime.ScreenHeight()) - frm.Height()) / 2.0f);
    frm.SetLeft((static_cast<float>(m.Runtime.ScreenWidth()) - frm.Width()) / 2.0f);
}

void Form_Resize(MainModule& m) {
    forms::Form& f = m.MainForm;
    if (f.WindowState() == 2) {
        f.SetWindowState(0);
        CenterForm(m, f);
    } else if (f.WindowState() == 0) {
        CenterForm(m, f);
    }
}

void Form_DblClick(MainModule& m) { CenterForm(m, m.MainForm); }

} // namespace pellomire
