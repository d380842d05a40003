#pragma once
// Hover highlighting: at most one button or one program title is hot.
#include <string>

#include "state/main_module.h"

namespace pellomire {

// Makes the hot button ("Buttons"), the hot title ("Programs") or both ("Both")
// cold. Any other text clears nothing.
void ClearHover(MainModule& m, const std::string& area);
void ShowShadow(MainModule& m, int index);
void HideShadow(MainModule& m, int index);
void LiftLabel(MainModule& m, forms::Control& label);
void LowerLabel(MainModule& m, forms::Control& label);

void MainPrograms_MouseMove(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void UnderButton_MouseMove(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void Form_MouseMove(MainModule& m, int Button, int Shift, float X, float Y);
void InfoText_MouseMove(MainModule& m, int Button, int Shift, float X, float Y);
void HelpImage_MouseMove(MainModule& m, int Index, int Button, int Shift, float X, float Y);
void HelpImageM_MouseMove(MainModule& m, int Button, int Shift, float X, float Y);
void HelpLabel_MouseMove(MainModule& m, int Button, int Shift, float X, float Y);

} // namespace pellomire
