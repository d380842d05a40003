#pragma once
// The buttons' actions and the switch between the program list and the
// information text.
#include "state/main_module.h"

namespace pellomire {

void MainButtons_Click(MainModule& m, int Index);
void MainButtons_MouseDown(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void MainButtons_MouseUp(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void ToggleInfo(MainModule& m);
// Hides the window, waits 0.6 seconds and ends the program.
void QuitProgram(MainModule& m);

} // namespace pellomire
