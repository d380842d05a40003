#!/bin/sh
# Demo program: stands in for every program of this disc. The menu passes the
# program's title as the first argument; the message window carries that title.
# shellcheck source=../common/message.sh
. "$(dirname "$0")/../common/message.sh"
title=${1:-Unnamed program}
show_message "$title" "$title would start here.

(Pellomire lift demo program programs/show.sh)"
