#!/bin/sh
# Demo program: stands in for the Sound Studio installer.
. "$(dirname "$0")/../common/message.sh"
show_message "Sound Studio" "Sound Studio setup would start here.

(Pellomire demo program SoundStudio/setup.sh)"
