#pragma once
// The check that the fuzz target runs on every input: the start-up of the
// program from a medium made of the input (medium_input.h), on Qt's offscreen
// platform. Start-up either succeeds, and then the help text and the program
// list scroll to their ends and back and the pointer comes over every title,
// leaves it and clicks it (each title back on its pixels, each click starting
// its own command, each box a bounded message); or it ends with a
// os::RuntimeError that names the file of the medium that is wrong and says
// what is wrong with it, in a bounded message without control characters. A
// file that is no regular file on the medium is never read. Anything else
// (another exception, a failed scroll, an unclear error) is a finding: it is
// printed and the process aborts, so that libFuzzer keeps the input. Crashes,
// leaks and undefined behaviour are found by the sanitizers, a pipe that
// blocks by libFuzzer's time limit, a device that never ends by its memory limit.
#include <string>

namespace pellomire_fuzz {

enum class Outcome { Started, Rejected };

// Makes the application (once) and the medium folder the inputs are written to.
void Prepare();

// Runs start-up on the medium of the input bytes. On Rejected, `message` holds
// the error's text.
Outcome RunInput(const std::string& bytes, std::string* message = nullptr);

} // namespace pellomire_fuzz
