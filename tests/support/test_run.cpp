#include "tests/support/test_run.h"

#include <QtTest>

#include "app/event_wiring.h"
#include "platform/application.h"
#include "platform/runtime_error.h"
#include "window/window_design.h"

namespace testsupport {

void PrepareFonts() {
    static bool prepared = false;
    if (!prepared) forms::PrepareToolkit();
    prepared = true;
}

static forms::Runtime& Prepared(forms::Runtime& runtime, const std::string& current, const std::string& program) {
    PrepareFonts();
    runtime.OverrideCurrentDirectory(current);
    runtime.SetProgramDirectory(program);
    return runtime;
}

TestRun::TestRun(const std::string& currentDirectory, const std::string& programDirectory)
    : runtime(boxes, errors, exit),
      m(Prepared(runtime, currentDirectory, programDirectory), pellomire::SystemServices{processes, power, windows},
        pellomire::MainFormDesign(), pellomire::MenusFormDesign()) {
    pellomire::WireEvents(m);
}

double RecordingProcesses::Shell(const std::string& commandLine, std::size_t prefixLength, int windowStyle) {
    if (!failWith.empty()) throw forms::RuntimeError("cannot start \"" + commandLine + "\": " + failWith);
    started.push_back(commandLine.substr(0, prefixLength) + "|" + commandLine.substr(prefixLength) + " style " +
                      std::to_string(windowStyle));
    return static_cast<double>(started.size());
}

void TestRun::Load() { m.MainForm.RaiseLoad(); }

void TestRun::LoadAndShow() {
    Load();
    if (Ended()) return;
    m.MainForm.Show();
    QVERIFY(QTest::qWaitForWindowExposed(m.MainForm.Widget()));
}

std::string TestRun::ReportedError() const {
    return errors.lines.empty() ? std::string() : errors.lines.front();
}

} // namespace testsupport
