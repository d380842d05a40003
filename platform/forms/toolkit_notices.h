#pragma once
// Qt's own notices on standard error that say nothing a user of the program
// can act on.

namespace forms {

// Drops Qt's notice that XDG_RUNTIME_DIR is not set (Qt then uses a folder of
// its own), which every run started outside a desktop session (su, sudo, a
// terminal on another machine) would print; every other message of Qt goes
// where it went. Called before the application is made.
void DropRuntimeFolderNotice();

} // namespace forms
