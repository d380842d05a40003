#include "config/text_loaders.h"

#include <algorithm>
#include <cmath>

#include "config/medium_limits.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"

namespace pellomire {

namespace {

// The whole file, decoded with its own encoding.
std::string ReadWholeFile(os::FileSlot& slot, const std::string& path, const os::FileLimits& limits) {
    slot.Open(path, limits);
    const std::string text = slot.Decode(slot.Input(slot.Length()));
    slot.Close();
    return text;
}

} // namespace

void LoadInfoText(MainModule& m, const std::string& FileName) {
    // The name may lead into a folder below the program's directory, never out of it.
    const auto path = os::ResolveBelow(m.Runtime.ProgramDirectory(), FileName);
    if (!path || !os::IsRegularFile(*path)) return;
    m.MainForm("InfoText").SetText(ReadWholeFile(m.Runtime.Files(), *path, InfoTextLimits));
}

void LoadHelp(MainModule& m) {
    const std::string& folder = m.Runtime.ProgramDirectory();
    const auto path = os::ResolveBelow(folder, HelpFileName);
    if (!path) {
        throw os::RuntimeError::At(os::Joined(folder, HelpFileName), 0,
                                      "the file leads out of the program's folder " + os::Bounded(folder) +
                                          ", where it must lie",
                                      os::ErrorKind::Outside);
    }
    m.MainForm("HelpLabel").SetCaption(ReadWholeFile(m.Runtime.Files(), *path, HelpTextLimits));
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
    m.HelpScrollUnit = forms::ToInteger16(std::max<double>(m.HelpScrollUnit, std::ceil(overhang / 32767.0)));
    const float unit = m.HelpScrollUnit;
    bar.SetMax(label.Height() / unit - frame.Height() / unit);
    // The runtime keeps a large change of at least 1 for a text that is only a
    // little higher than its frame.
    bar.SetLargeChange(bar.Max() / 3.0f);
}

} // namespace pellomire
