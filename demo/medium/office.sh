#!/bin/sh
# Demo program: stands in for the Office Suite installer in the root of the disc.
. "$(dirname "$0")/common/message.sh"
show_message "Office Suite" "Office Suite setup would start here.

(Pellomire demo program office.sh)"
