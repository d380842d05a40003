/*
 * Fills the shared module step by step when the main window loads, and hands over the focus on
 * each activation.
 */
#include "app/start_up.h"

#include "config/setup_reader.h"
#include "config/skin_colours.h"
#include "config/text_loaders.h"
#include "interaction/program_scroll.h"
#include "window/button_placement.h"
#include "window/initial_appearance.h"
#include "window/picture_files.h"
#include "window/program_list.h"

namespace pellomire {

void StartUp(MainModule& m) {
    InitAppearance(m);
    ReadSetup(m);
    UseLanguagePictures(m);
    LoadSkinColours(m);
    // InfoFileName is read at this call, so a step that sets it has to come earlier.
    LoadInfoText(m, m.InfoFileName);
    LoadHelp(m);
    PlaceButtons(m);
    BuildProgramList(m);
}

void Form_Load(MainModule& m) {
    StartUp(m);
    m.MainForm("ProgramsCont", 1).SetTop(0);
}

void Form_Activate(MainModule& m) { FocusProgramScroll(m); }

} // namespace pellomire
