#!/bin/sh
# Demo program: stands in for the Photo Lab installer. The menu names it
# PHOTOLAB\SETUP.SH, the way a disc written for Windows spells it.
. "$(dirname "$0")/../common/message.sh"
show_message "Photo Lab" "Photo Lab setup would start here.

(Pellomire demo program PhotoLab/setup.sh, named PHOTOLAB\\SETUP.SH on the menu)"
