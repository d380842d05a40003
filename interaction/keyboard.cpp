#include "interaction/keyboard.h"

#include "interaction/main_buttons.h"

namespace pellomire {

namespace {

// The window's keys; the information text box has all but the Info key.
void HandleKey(MainModule& m, std::int16_t KeyAscii, bool withInfo) {
    const auto is = [KeyAscii](char upper) { return KeyAscii == upper || KeyAscii == upper + 32; };
    if (KeyAscii == 27) QuitProgram(m);
    else if (is('H')) MainButtons_Click(m, 4);
    else if (is('M')) MainButtons_Click(m, 5);
    else if (withInfo && is('I')) MainButtons_Click(m, 3);
    else if (is('R')) MainButtons_Click(m, 2);
}

} // namespace

void Form_KeyPress(MainModule& m, std::int16_t& KeyAscii) { HandleKey(m, KeyAscii, true); }

void ProgramsScroll_KeyPress(MainModule& m, std::int16_t& KeyAscii) { Form_KeyPress(m, KeyAscii); }

void InfoText_KeyPress(MainModule& m, std::int16_t& KeyAscii) { HandleKey(m, KeyAscii, false); }

} // namespace pellomire
