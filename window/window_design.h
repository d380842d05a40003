#pragma once
// The designs of the two forms, as tables.
#include "platform/design.h"

namespace pellomire {

const forms::FormDesign& MainFormDesign();
const forms::FormDesign& MenusFormDesign();

} // namespace pellomire
