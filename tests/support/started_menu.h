#pragma once
// A medium of the usual shape written by a test, and the menu started on it.
#include <memory>
#include <string>

#include <QString>

#include "tests/support/medium_fixture.h"
#include "tests/support/test_run.h"

class QMenu;

namespace testsupport {

// A popup's items, "-" for a separator, "(disabled)" after a greyed one,
// a sub-menu's items in brackets.
QString DescribeMenu(const QMenu& menu);

struct MenuMedium {
    long count = 3;         // programs "Program i", started by "setup i"
    bool lift = false;      // the lift effect with a step of 40, else the shadow effect
    bool longHelp = true;   // a help text that needs scrolling, else one line
    std::string folder = "My Disc";
    int liftStep = 40;
};

// A help text of 60 lines.
std::string LongHelpText();

// Writes autorun.inf, Info.txt and Help.dat into `medium.folder` below the
// fixture; returns that folder's real path.
std::string WriteMenuMedium(const MediumFixture& fixture, const MenuMedium& medium);

// The menu started from the root of such a medium, its window shown.
struct StartedMenu {
    explicit StartedMenu(const MenuMedium& medium = {});
    pellomire::MainModule& m() { return run->m; }
    forms::Form& f() { return run->m.MainForm; }

    MediumFixture fixture;
    std::string root;
    std::unique_ptr<TestRun> run;
};

} // namespace testsupport
