#pragma once

namespace pellomire {

// Runs Pellomire: builds both forms, starts up from the medium, and runs the
// window until the program ends. Returns the exit status.
int RunPellomire(int argc, char** argv);

} // namespace pellomire
