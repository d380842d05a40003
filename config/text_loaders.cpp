#include "config/text_loaders.h"

#include <algorithm>
#include <cmath>

#include "platform/paths.h"

namespace pellomire {

namespace {

// The whole file, decoded with its own encoding.
std::string ReadWholeFile(forms::FileSlot& slot, const std::string& path) {
    slot.Open(path);
    const std::string text = slot.Decode(slot.Input(slot.Length()));
    slot.Close();
    return text;
}

} // namespace

void LoadInfoText(MainModule& m, const std::string& FileName) {
    // The name may lead into a folder below the program's directory, never out of it.
    const auto path = forms::ResolveBelow(m.Runtime.ProgramDirectory(), FileName);
    if (!path || !forms::IsRegularFile(*path)) return;
    m.MainForm("InfoText").SetText(ReadWholeFile(m.Runtime.Files(), *path));
}

void LoadHelp(MainModule& m) {
    m.MainForm("HelpLabel").SetCaption(
        ReadWholeFile(m.Runtime.Files(), forms::Joined(m.Runtime.ProgramDirectory(), "Help.dat")));
    SetUpHelpScroll(m);
}

void SetUpHelpScroll(MainModule& m) {
    forms::Form& f = m.MainForm;
    forms::Control& label = f("HelpLabel");
    forms::Control& frame = f("HelpImage", 5);
    forms::Control& bar = f("HelpScroll");
    if (label.Height() < frame.Height()) {
        bar.SetVisible(false);
        bar.SetEnabled(false);
        return;
    }
    // A text so long that its overhang needs more than 32767 units of 105 twips
    // scrolls in the smallest whole unit that fits, rather than overflowing.
    const double overhang = static_cast<double>(label.Height()) - frame.Height();
    m.HelpScrollUnit = static_cast<std::int16_t>(std::max<double>(m.HelpScrollUnit, std::ceil(overhang / 32767.0)));
    const float unit = m.HelpScrollUnit;
    bar.SetMax(label.Height() / unit - frame.Height() / unit);
    // The runtime keeps a large change of at least 1 for a text that is only a
    // little higher than its frame.
    bar.SetLargeChange(bar.Max() / 3.0f);
}

} // namespace pellomire
