#!/bin/sh
# Demo program: stands in for the disc's tool collection, in a folder.
. "$(dirname "$0")/../common/message.sh"
show_message "Disc Tools" "Disc Tools setup would start here.

(Pellomire demo program tools/Setup.sh)"
