/*
 * Blocks its caller but not event handlers, which can run meanwhile.
 */
#include "interaction/pause.h"

namespace pellomire {

void Pause(MainModule& m, double seconds) { m.Runtime.RunEventsFor(seconds); }

} // namespace pellomire
