#!/bin/sh
# Demo program: stands in for a typing tutor and shows the arguments it was
# started with, one per line in brackets.
. "$(dirname "$0")/common/message.sh"
args=""
for arg in "$@"; do
    args="$args
[$arg]"
done
show_message "Typing Tutor" "Typing Tutor would start here, with $# argument(s):$args

(Pellomire demo program tutor.sh)"
