#pragma once
#include "state/main_module.h"

namespace pellomire {

// One title and one shadow label per program, laid out fitted for up to
// MaxFittedPrograms programs and at a fixed pitch above that, and the hidden
// idle program label.
void BuildProgramList(MainModule& m);

} // namespace pellomire
