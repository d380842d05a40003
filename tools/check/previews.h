#pragma once
// Pictures of every screen a user of the menu can reach on a medium, drawn by
// the menu's own code on Qt's offscreen platform at the screen's scale.
#include <string>
#include <vector>

namespace pellomire {

// What WritePreviews wrote, and what it could not.
struct PreviewsWritten {
    std::vector<std::string> written; // the files' names, in the order of the screens
    std::vector<std::string> failed;  // "FILE: why"
};

// Writes window.png, hot-title.png, information.png, help.png and about.png:
// starts the menu on the medium afresh for each screen, brings the screen into
// view as a user does (the pointer over the first title, the Info button, the
// help screen after its slide, the About button held) and writes the window to
// its file in `folder`, which must exist. A medium without programs has no
// hot title. Each file is replaced whole, never written through a link. The
// menu is started as a user of `language` ("de"; "": the plain section) does.
PreviewsWritten WritePreviews(const std::string& medium, const std::string& folder, const std::string& language = {});

} // namespace pellomire
