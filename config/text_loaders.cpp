/*
 * Puts the medium's information and help texts into the main form's controls and finds the
 * language's variant of a file. Both loaders resolve a name below the program's folder first, then
 * read the file whole through the runtime's shared slot. They differ on failure: an unusable
 * information name is passed over, while a help file outside the folder throws.
 */
#include "config/text_loaders.h"

#include "config/medium_limits.h"
#include "platform/system/languages.h"
#include "platform/system/paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/text_encoding.h"
#include "window/scroll_bars.h"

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
    // Checked before opening, so a folder or a pipe of that name leaves the box as it was, just as
    // a missing file does.
    if (!path || !os::IsRegularFile(*path)) return;
    m.MainForm("InfoText").SetText(ReadWholeFile(m.Runtime.Files(), *path, InfoTextLimits));
}

std::string LanguageFile(const std::string& folder, const std::string& language, const std::string& before,
                         const std::string& after, const std::string& otherwise) {
    for (const std::string& name : os::LanguagesOf(language)) {
        const std::string file = before + name + after;
        // Only a name relative to the folder is returned, so the caller still has to pass it
        // through ResolveBelow.
        if (os::IsRegularFile(os::ResolveName(folder, file))) return file;
    }
    return otherwise;
}

std::string HelpFileFor(const std::string& folder, const std::string& language) {
    return LanguageFile(folder, language, "Help.", ".dat", HelpFileName);
}

void LoadHelp(MainModule& m) {
    const std::string& folder = m.Runtime.ProgramDirectory();
    const std::string name = HelpFileFor(folder, m.SetupLanguage);
    const auto path = os::ResolveBelow(folder, name);
    if (!path) {
        throw os::RuntimeError::At(
            os::Joined(folder, name), 0,
            "the file leads out of the program's folder " + os::Bounded(folder) + ", where it must lie",
            os::ErrorKind::Outside);
    }
    m.MainForm("HelpLabel").SetCaption(ReadWholeFile(m.Runtime.Files(), *path, HelpTextLimits));
    // Comes after the caption is set, so that the bar is set up with the new text in place.
    SetUpHelpScroll(m);
}

} // namespace pellomire
