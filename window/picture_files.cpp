/*
 * Links the picture codes of the main form's design to file names and selects the language folders
 * for them. An empty SetupLanguage leaves the picture search as it is.
 */
#include "window/picture_files.h"

#include "platform/system/languages.h"

namespace pellomire {

void UseLanguagePictures(MainModule& m) {
    if (!m.SetupLanguage.empty()) m.Runtime.Pictures().UseLanguageFolders(os::LanguagesOf(m.SetupLanguage));
}

// Each code that MainFormDesign uses, P1 to P13, needs its entry here. The static list is built
// once, so the returned reference stays valid.
const std::vector<forms::PictureName>& PictureFiles() {
    static const std::vector<forms::PictureName> files{
        {"P1", "background"},      {"P2", "icon"},         {"P3", "help-text-background"}, {"P4", "button-help-close"},
        {"P5", "help-background"}, {"P6", "about"},        {"P7", "button-quit"},          {"P8", "button-about"},
        {"P9", "button-run"},      {"P10", "button-info"}, {"P11", "button-help"},         {"P12", "button-minimise"},
        {"P13", "button-close"},
    };
    return files;
}

} // namespace pellomire
