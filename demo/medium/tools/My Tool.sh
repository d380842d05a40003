#!/bin/sh
# Demo program: its file name has a blank, so the menu's command line quotes it.
. "$(dirname "$0")/../common/message.sh"
show_message "My Tool" "My Tool would start here.

(Pellomire demo program \"tools/My Tool.sh\")"
