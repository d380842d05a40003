/*
 * Opens the popup menu and turns a clicked item's index into shutdown flags: item 0 gives 1, item
 * 1 gives 2.
 */
#include "menu/utilities_menu.h"

#include "platform/forms/twips.h"

namespace pellomire {

void PopUpUtilitiesMenu(MainModule& m) { m.MainForm.PopupMenu(m.MenusForm("Menustitle")); }

void MenuComm_Click(MainModule& m, int Index) {
    // 16-bit arithmetic: Index 32767 overflows.
    const std::int16_t flags = forms::ToInteger16(static_cast<double>(Index) + 1);
    m.System.Power.ExitWindowsEx(flags, -1);
}

} // namespace pellomire
