# shellcheck shell=sh
# Shows a short message in a small window with the first dialog tool the
# desktop has; on a terminal without a display it prints the message.
# Sourced by the demo programs: show_message TITLE TEXT
show_message() {
    if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
        exec xmessage -center -title "$1" -buttons OK:0 -default OK "$2"
    fi
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        if command -v zenity >/dev/null 2>&1; then
            exec zenity --info --no-markup --title="$1" --text="$2"
        elif command -v kdialog >/dev/null 2>&1; then
            exec kdialog --title "$1" --msgbox "$2"
        elif command -v notify-send >/dev/null 2>&1; then
            exec notify-send "$1" "$2"
        fi
    fi
    printf '%s: %s\n' "$1" "$2"
}
