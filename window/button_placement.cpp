/*
 * Moves each UnderButton onto the MainButtons element of the same index, then shows the hit area
 * and hides the picture. InitAppearance must have set IdleButtonIndex first.
 */
#include "window/button_placement.h"

namespace pellomire {

void PlaceButtons(MainModule& m) {
    forms::Form& f = m.MainForm;
    // The idle button, the last element, is left out: with index 8 the loop runs from 0 to 7.
    const std::int16_t last = static_cast<std::int16_t>(m.IdleButtonIndex - 1);
    for (int i = 0; i <= last; ++i) {
        forms::Control& hot = f("MainButtons", i);
        forms::Control& hit = f("UnderButton", i);
        hit.SetLeft(hot.Left());
        hit.SetTop(hot.Top());
        hit.SetWidth(hot.Width());
        hit.SetHeight(hot.Height());
        hit.SetVisible(true);
        hot.SetVisible(false);
    }
}

} // namespace pellomire
