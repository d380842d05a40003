#pragma once
#include "app/main_module.h"

namespace pellomire {

// The start-up sequence, in order: appearance, configuration, texts, buttons, list.
void StartUp(MainModule& m);
// The main window's Load event: start-up, then the list at its top.
void Form_Load(MainModule& m);

} // namespace pellomire
