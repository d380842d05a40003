/*
 * Runs the menu over recording services, so a test can read afterwards what the program reported
 * or started. The recorders sit in the first base class and are therefore constructed before
 * MenuRun receives them.
 */
#include "tests/support/test_run.h"

#include <QtTest>

#include "platform/forms/application.h"
#include "platform/forms/twips.h"

namespace testsupport {

void PrepareFonts() {
    static bool prepared = false;
    if (!prepared) forms::PrepareToolkit();
    prepared = true;
}

// The fonts are registered before the run builds its forms.
static forms::RuntimeServices WithFonts(const forms::RuntimeServices& services) {
    PrepareFonts();
    return services;
}

TestRun::TestRun(const std::string& currentDirectory, const std::string& programDirectory)
    : MenuRun(WithFonts({boxes, errors, exit}), {processes, power, windows}, currentDirectory, programDirectory) {}

// The base is called first: when it throws, nothing is recorded. "setup 1" with a prefix of 5 and
// style 1 is kept as "setup| 1 style 1".
double RecordingProcesses::Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) {
    NoProcesses::Shell(commandLine, prefixLength, windowStyle);
    started.push_back(commandLine.substr(0, prefixLength) + "|" + commandLine.substr(prefixLength) + " style " +
                      std::to_string(windowStyle));
    return static_cast<double>(started.size());
}

bool TestRun::LoadAndShow() {
    Load();
    // A run that ended while loading is not shown.
    if (Ended()) return false;
    m.MainForm.Show();
    return QTest::qWaitForWindowExposed(m.MainForm.Widget());
}

TestRun::HelpBottom TestRun::HelpBottomAtTheBarsEnd() {
    forms::Control& bar = m.MainForm("HelpScroll");
    const forms::Control& label = m.MainForm("HelpLabel");
    const auto textBottomAt = [&](int value) {
        bar.SetValue(value);
        return forms::PixelEdge(static_cast<double>(label.Top()) + label.Height());
    };
    // This is measured before the braces below, which move the bar to its end and leave it there.
    const int before = textBottomAt(bar.Max() - 1);
    return {before, textBottomAt(bar.Max()), forms::PixelEdge(m.MainForm("HelpImage", 5).Height())};
}

std::string TestRun::ReportedError() const {
    return errors.lines.empty() ? std::string() : errors.lines.front();
}

} // namespace testsupport
