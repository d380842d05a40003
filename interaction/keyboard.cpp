/*
 * Routes key presses to MainButtons_Click, or straight to QuitProgram for Esc. KeyAscii is only
 * read, though the handlers take it by reference.
 */
#include "interaction/keyboard.h"

#include "interaction/main_buttons.h"
#include "window/window_design.h"

namespace pellomire {

namespace {

// The window's keys; the information text box has all but the Info key.
void HandleKey(MainModule& m, std::int16_t KeyAscii, bool withInfo) {
    // Accepts either case by adding the ASCII distance: 'H' is 72, and 72 - 65 + 97 gives 104,
    // which is 'h'.
    const auto is = [KeyAscii](char upper) { return KeyAscii == upper || KeyAscii == upper - 'A' + 'a'; };
    if (KeyAscii == forms::KeyEscape) QuitProgram(m);
    else if (is('H')) MainButtons_Click(m, HelpButton);
    else if (is('M')) MainButtons_Click(m, MinimiseButton);
    else if (withInfo && is('I')) MainButtons_Click(m, InfoButton);
    else if (is('R')) MainButtons_Click(m, RunButton);
}

} // namespace

void Form_KeyPress(MainModule& m, std::int16_t& KeyAscii) { HandleKey(m, KeyAscii, true); }

void ProgramsScroll_KeyPress(MainModule& m, std::int16_t& KeyAscii) { Form_KeyPress(m, KeyAscii); }

void InfoText_KeyPress(MainModule& m, std::int16_t& KeyAscii) { HandleKey(m, KeyAscii, false); }

} // namespace pellomire
