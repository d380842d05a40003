#pragma once
// Esc quits; H, M, I and R stand for the Help, Minimise, Info and Run buttons.
#include <cstdint>

#include "state/main_module.h"

namespace pellomire {

void Form_KeyPress(MainModule& m, std::int16_t& KeyAscii);
void ProgramsScroll_KeyPress(MainModule& m, std::int16_t& KeyAscii);
void InfoText_KeyPress(MainModule& m, std::int16_t& KeyAscii);

} // namespace pellomire
