#pragma once
#include "state/main_module.h"

namespace pellomire {

// Centres a form on the screen.
void CenterForm(MainModule& m, forms::Form& frm);
// Never maximised; centred whenever the window is (again) in its normal state.
void Form_Resize(MainModule& m);
void Form_DblClick(MainModule& m);
// A left press drags the window; a right or middle press opens the Utilities menu.
void Form_MouseDown(MainModule& m, int Button, int Shift, float X, float Y);
void HelpImage_MouseDown(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void HelpImageM_MouseDown(MainModule& m, int Button, int Shift, float X, float Y);
void HelpLabel_MouseDown(MainModule& m, int Button, int Shift, float X, float Y);

} // namespace pellomire
