/*
 * Draws the screens of the menu into picture files, one table entry for each. For every entry
 * WritePreviews starts a new CheckRun, lets the entry's Bring change the window, runs the event
 * loop briefly and saves the window. Nothing carries over from one screen to the next, so an open
 * panel or a lit title cannot show up in a later picture.
 */
#include "previews.h"

#include <functional>

#include "check_run.h"
#include "interaction/help_panel.h"
#include "interaction/main_buttons.h"
#include "platform/forms/pointer.h"
#include "platform/forms/window_picture.h"
#include "platform/system/languages.h"
#include "platform/system/paths.h"
#include "window/window_design.h"

namespace pellomire {

namespace {

// How a screen comes into view; false when the medium has no such screen.
using Bring = std::function<bool(MenuRun&)>;

bool AtRest(MenuRun&) { return true; }

// Without a program there is no element 0 of MainPrograms to point at, so the count is looked at
// first.
bool HotTitle(MenuRun& run) {
    if (run.m.ProgramCount < 1) return false;
    forms::MovePointer(run.m.MainForm, forms::MiddleOf(run.m.MainForm("MainPrograms", 0)));
    return true;
}

// A handler run as an event runs it, inside the runtime's dispatcher.
Bring Handler(void (*handler)(MainModule&)) {
    return [handler](MenuRun& run) {
        run.runtime.Dispatch([&run, handler] { handler(run.m); });
        return true;
    };
}

void ClickInfo(MainModule& m) { MainButtons_Click(m, InfoButton); }
void HoldAbout(MainModule& m) { MainButtons_MouseDown(m, AboutButton, forms::LeftButton, 0, 0, 0); }

struct Screen {
    const char* file;
    const char* shows;
    Bring bring;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens{
        {"window.png", "the window as it first appears", AtRest},
        {"hot-title.png", "the first title under the pointer, in the medium's effect", HotTitle},
        {"information.png", "the information text", Handler(ClickInfo)},
        {"help.png", "the help screen after its slide", Handler(SlideHelpPanel)},
        {"about.png", "the about picture", Handler(HoldAbout)},
    };
    return screens;
}

} // namespace

PreviewsWritten WritePreviews(const std::string& medium, const std::string& folder, const std::string& language) {
    PreviewsWritten result;
    for (const Screen& s : Screens()) {
        const std::string file = s.file;
        CheckRun run(medium, os::LanguagesOf(language));
        if (run.Start() || !run.exposed) {
            result.failed.push_back(file + ": the menu does not start");
            continue;
        }
        // A screen the medium does not have is skipped without an entry in `failed`, so it does
        // not count as a failure.
        if (!s.bring(run)) continue;
        // A handler may end the menu; this must be known before the event loop runs and the window
        // is drawn.
        if (run.Ended()) {
            result.failed.push_back(file + ": the menu ended while it showed " + s.shows);
            continue;
        }
        // What the screen's change left to the event loop is drawn first.
        run.runtime.RunEventsFor(0.02);
        if (forms::SaveWindowPicture(run.m.MainForm, os::Joined(folder, file))) result.written.push_back(file);
        else result.failed.push_back(file + ": cannot be written");
    }
    return result;
}

} // namespace pellomire
