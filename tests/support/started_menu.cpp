/*
 * Writes a complete small medium and starts the menu on it, so that a test begins with a window
 * already shown. StartedMenu writes the files first, then builds the run on the folder's real
 * path, and records a failed start as a test failure.
 */
#include "tests/support/started_menu.h"

#include <QMenu>
#include <QtTest>

#include <filesystem>

namespace testsupport {

// Sub-menus are described by recursion, so a disabled item with two entries reads "More (disabled)
// [A, B]".
QString DescribeMenu(const QMenu& menu) {
    QStringList items;
    for (QAction* action : menu.actions()) {
        QString text = action->isSeparator() ? "-" : action->text();
        if (!action->isEnabled()) text += " (disabled)";
        if (action->menu()) text += " [" + DescribeMenu(*action->menu()) + "]";
        items << text;
    }
    return items.join(", ");
}

std::string LongHelpText() {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of a help text that needs scrolling.\r\n";
    return text;
}

std::string WriteMenuMedium(const MediumFixture& fixture, const MenuMedium& medium) {
    std::string section = Lines({"[autorun]", "open=autorun.sh", "", "[Pellomire]", "Info.txt",
                                 std::to_string(medium.count), medium.lift ? "Lift" : "Shadow"});
    // The step follows the effect's name only for the lift effect; with the shadow effect the
    // programs come next.
    if (medium.lift) section += std::to_string(medium.liftStep) + "\r\n";
    for (long i = 0; i < medium.count; ++i)
        section += Lines({"Title=Program " + std::to_string(i) + ";", "Start=setup " + std::to_string(i) + ";"});
    fixture.Write(medium.folder + "/autorun.inf", section);
    fixture.Write(medium.folder + "/Info.txt", "Information.");
    fixture.Write(medium.folder + "/Help.dat", medium.longHelp ? LongHelpText() : "Short.");
    // canonical throws for a path that does not exist, so it comes after the writes.
    return std::filesystem::canonical(fixture.PathOf(medium.folder)).string();
}

StartedMenu::StartedMenu(const MenuMedium& medium) : root(WriteMenuMedium(fixture, medium)) {
    run = std::make_unique<TestRun>(root, root);
    // A constructor cannot return from the test: the failure is recorded for it.
    if (!run->LoadAndShow())
        QTest::qFail(("the menu did not start and show: " + run->ReportedError()).c_str(), __FILE__, __LINE__);
}

} // namespace testsupport
