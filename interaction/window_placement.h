#pragma once
#include "app/main_module.h"

namespace pellomire {

// Centres a form on the screen.
void CenterForm(MainModule& m, forms::Form& frm);
// Never maximised; centred whenever the window is (again) in its normal state.
void Form_Resize(MainModule& m);
void Form_DblClick(MainModule& m);

} // namespace pellomire
