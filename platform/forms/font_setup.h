#pragma once
// The fonts of a run: the program's own fontconfig configuration, in which Qt
// finds the program's fonts and none of the desktop's, and the desktop's faces
// that the texts shown need beyond them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/file_slot.h"
#include "services.h"

namespace forms {

// Registers the fonts compiled into the program with Qt.
void AddProgramFonts();

// The rules files of a fontconfig conf.d `folder`, in the order fontconfig
// reads them, that may change how a face is drawn (hinting, antialiasing,
// subpixel order, the LCD filter, emboldening), or include other files, as
// the one that brings in the user's own settings does. The program's own
// configuration takes these of the desktop's rules and no others.
std::vector<std::string> RenderingRuleFiles(const std::string& folder);

class FontSetup : public TextFonts {
public:
    // Starts making the program's configuration and reading the medium's setup
    // file ahead, on another processor where there is one.
    FontSetup();
    ~FontSetup() override;
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;

    // Makes the program's own configuration fontconfig's current one: before
    // Qt's first font look-up, so that Qt's font database holds only the faces
    // of that configuration. Waits for the work begun at the start, which
    // reads the environment, or does it here where it found no other
    // processor: before the program changes the environment.
    void UseOwnConfiguration();
    // The medium's setup file as it was read while Qt started, for the slot
    // that reads it, so that it is read once; nothing when it was not.
    std::optional<os::ReadAhead> TakeReadAhead();
    // Begins on other processors what the characters of a text that controls
    // may soon be given will need: the desktop's configuration, for those
    // beyond the program's fonts, and Qt's Thai word breaks.
    void Expect(const std::string& text) override;
    // Adds the desktop's faces that the characters of `text` need beyond the
    // program's fonts, so that every character of it is drawn.
    void Cover(const std::string& text) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace forms
