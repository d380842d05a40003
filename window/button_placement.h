#pragma once
#include "state/main_module.h"

namespace pellomire {

// Lays every hit area exactly over its hot picture and puts every button at rest.
void PlaceButtons(MainModule& m);

} // namespace pellomire
