#!/usr/bin/env bash
# End to end: hostile media meet a clear no on the screen. A Help.dat that is a
# named pipe ends the start-up at once with a box that names it (and nothing of
# Qt's own on standard error, also without XDG_RUNTIME_DIR); a command that
# cannot start, with 30 KB of arguments, shows a box that fits the screen.
# The launcher loads the bundled libraries when PELLOMIRE_QT says so in any
# letter case and when the root's name ends in a line feed, refuses a bundle
# that others may write to and a wrong PELLOMIRE_QT, and says that a medium
# mounted noexec runs nothing; each refusal on standard error and in a window.
# Runs on a private X server without a window manager.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

# The screen of the private X server.
screen_w=1024 screen_h=768

show_stderr() { sed 's/^/    /' "$1"; }

# close_windows NAME: ends the clients of the mapped windows of that name.
close_windows() {
    local id
    for id in $(e2e_windows "$1"); do
        xdotool windowkill "$id" 2>/dev/null || true
    done
    e2e_wait_no_window "$1" 10 || true
}

# fits_the_screen ID WHAT: the window lies wholly on the screen.
fits_the_screen() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$1")
    if ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)); then
        e2e_pass "$2 fits the screen ($w x $h at $x, $y)"
    else
        e2e_fail "$2 fits the screen: it is $w x $h at $x, $y"
    fi
}

# --- the menu ------------------------------------------------------------

# A Help.dat that is a named pipe, in a run without XDG_RUNTIME_DIR.
pipe_help() {
    local disc=$E2E_TMP/pipe err=$E2E_TMP/pipe.err pid box
    e2e_stage_medium "$disc"
    rm "$disc/Help.dat"
    mkfifo "$disc/Help.dat"
    e2e_start "$disc" "$E2E_TMP/pipe.out" "$err" env -u XDG_RUNTIME_DIR ./pellomire
    pid=$E2E_PID
    if ! box=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "a Help.dat that is a pipe: the start-up error's box maps (the start-up does not wait for the pipe); standard error:"
        show_stderr "$err"
        return 0
    fi
    e2e_pass "a Help.dat that is a pipe: the start-up error's box maps at once"
    e2e_key "$box" Return
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 1 "$E2E_STATUS" "a Help.dat that is a pipe: the program ends with status 1 once the box is closed"
    else
        e2e_fail "a Help.dat that is a pipe: the program ends once the box is closed"
    fi
    e2e_assert_eq "pellomire: $disc/Help.dat: the file is a pipe, not a regular file" "$(cat "$err")" \
        "a Help.dat that is a pipe: standard error holds the one line that names the file, nothing of Qt's"
}

# Title rows of the demo medium's six programs (X Y W H of the window).
title_row() { awk -v i="$1" 'BEGIN { p = 164 / 7; y0 = int(48 + p * (i + 1) + 0.5)
    y1 = int(48 + p * (i + 2) + 0.5); print 144, y0, 209, y1 - y0 }'; }
middle() { local x y w h; read -r x y w h <<<"$1"; echo "$((x + w / 2)) $((y + h / 2))"; }

# The first program of the demo medium replaced by a missing one with 30 KB of
# arguments.
long_command() {
    local disc=$E2E_TMP/long err=$E2E_TMP/long.err pid id box arguments
    e2e_stage_medium "$disc"
    arguments=$(printf ' argument%05d' $(seq 1 2300))
    awk -v start="Start=missing.sh$arguments;" 'sub(/^Start=SoundStudio.*/, start "\r") || 1' \
        "$PELLOMIRE_SOURCE/demo/medium/autorun.inf" >"$disc/autorun.inf"
    e2e_start "$disc" "$E2E_TMP/long.out" "$err" ./pellomire
    pid=$E2E_PID
    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "a command of 30 KB: the window maps; standard error:"
        show_stderr "$err"
        return 0
    fi
    e2e_wait_picture "$id" "$shots/hostile-long.png" 0.01 10 >/dev/null || true
    # shellcheck disable=SC2046  # two numbers
    e2e_click "$id" $(middle "$(title_row 0)")
    box=
    local deadline=$(($(e2e__now) + 15 * 1000000)) other
    while [[ -z $box ]] && (($(e2e__now) < deadline)); do
        for other in $(e2e_windows '^Pellomire$'); do
            [[ $other == "$id" ]] || box=$other
        done
        sleep 0.1
    done
    if [[ -z $box ]]; then
        e2e_fail "a command of 30 KB that cannot start: a click on its title shows a box"
        return 0
    fi
    e2e_pass "a command of 30 KB that cannot start: a click on its title shows a box"
    fits_the_screen "$box" "the box of a command of 30 KB"
    e2e_screenshot "$box" "$shots/hostile-long-command-box.png" 2>/dev/null || true
    e2e_key "$box" Return
    if e2e_wait_unmapped "$box" 10; then
        e2e_pass "the box of a command of 30 KB closes with Return"
    else
        e2e_fail "the box of a command of 30 KB closes with Return"
    fi
    e2e_assert "the menu stays open after the box" kill -0 "$pid"
    e2e_key "$id" Escape
    e2e_wait_exit "$pid" "$exit_wait" || true
}

# --- the launcher ---------------------------------------------------------

# The QtCore that the program loads from the system, copied into a bundle of
# its own: a run that loads it from the bundle shows the bundle in its maps.
qt_core=$(ldd "$PELLOMIRE_BINARY" | awk '$1 == "libQt6Core.so.6" { print $3 }')

# bundled_medium DEST: the demo medium with the launcher set up for a bundle
# in .pellomire/lib that holds a copy of the system's QtCore.
bundled_medium() {
    e2e_stage_medium "$1"
    mkdir -p "$1/.pellomire/lib"
    cp "$qt_core" "$1/.pellomire/lib/libQt6Core.so.6"
    chmod -R go-w "$1/.pellomire"
    sed -e 's|^x86_64_program=$|x86_64_program=pellomire|' -e 's|^x86_64_libs=$|x86_64_libs=.pellomire/lib|' \
        "$PELLOMIRE_SOURCE/scripts/launcher/autorun.sh" \
        >"$1/autorun.sh"
}

# launch_bundled LABEL DISC [VARIABLE=VALUE...]: starts the launcher from
# DISC with the variables; the menu maps and has QtCore from the bundle.
launch_bundled() {
    local label=$1 disc=$2 err=$E2E_TMP/launch.err pid id
    shift 2
    e2e_start "$disc" "$E2E_TMP/launch.out" "$err" env "$@" sh ./autorun.sh
    pid=$E2E_PID
    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "$label: the menu maps; standard error:"
        show_stderr "$err"
        return 0
    fi
    # The kernel writes a line feed of a path in the maps as \012.
    if grep -qF "${disc//$'\n'/\\012}/.pellomire/lib/libQt6Core.so.6" "/proc/$pid/maps"; then
        e2e_pass "$label: the menu runs on the bundled QtCore"
    else
        e2e_fail "$label: the menu runs on the bundled QtCore; it has: $(grep -o '/[^ ]*libQt6Core[^ ]*' "/proc/$pid/maps" | sort -u)"
    fi
    e2e_key "$id" Escape
    e2e_wait_exit "$pid" "$exit_wait" || e2e_stop "$pid"
}

# message_window TIMEOUT: waits until a window named Pellomire maps that is
# not the menu's (of 400 x 260 pixels).
message_window() {
    local deadline id w h
    deadline=$(($(e2e__now) + $1 * 1000000))
    while (($(e2e__now) < deadline)); do
        for id in $(e2e_windows '^Pellomire$'); do
            read -r _ _ w h < <(e2e_geometry "$id" 2>/dev/null || echo "- - 400 260")
            [[ "$w $h" == "400 260" ]] || return 0
        done
        sleep 0.1
    done
    return 1
}

# refused LABEL DISC WORDS CMD [ARG...]: the launcher started in DISC by the
# command ends with status 1 (it started nothing in its place), says WORDS on
# standard error, and shows them in a window.
refused() {
    local label=$1 disc=$2 words=$3 err=$E2E_TMP/refused.err pid
    shift 3
    e2e_start "$disc" "$E2E_TMP/refused.out" "$err" "$@"
    pid=$E2E_PID
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 1 "$E2E_STATUS" "$label: the launcher ends with status 1"
    else
        e2e_fail "$label: the launcher ends"
    fi
    if grep -qF -- "$words" "$err"; then
        e2e_pass "$label: standard error says: $(head -c 300 "$err")"
    else
        e2e_fail "$label: standard error says '$words'; it holds:"
        show_stderr "$err"
    fi
    if message_window 10; then
        e2e_pass "$label: a window shows the message"
    else
        e2e_fail "$label: a window shows the message"
    fi
    close_windows '^Pellomire$'
}

launcher() {
    local disc=$E2E_TMP/bundled feed
    bundled_medium "$disc"
    launch_bundled "PELLOMIRE_QT=BUNDLED" "$disc" PELLOMIRE_QT=BUNDLED
    refused "PELLOMIRE_QT=sometimes" "$disc" 'PELLOMIRE_QT is "sometimes": it takes system or bundled' \
        env PELLOMIRE_QT=sometimes sh ./autorun.sh

    # A root whose name ends in a line feed (staged beside it: a command's
    # output, a staging script's too, loses the line feeds at its end).
    feed=$E2E_TMP/feed$'\n'
    bundled_medium "$E2E_TMP/feed"
    mv "$E2E_TMP/feed" "$feed"
    launch_bundled "a root whose name ends in a line feed" "$feed" PELLOMIRE_QT=bundled

    # A bundle that others may write to, where they can reach it: the test's
    # own folder lets nobody else in, so the medium lies in one that does.
    e2e_open_folder
    disc=$E2E_OPEN_FOLDER/bundled
    bundled_medium "$disc"
    chmod o+w "$disc/.pellomire/lib/libQt6Core.so.6"
    refused "a bundled library that others may write to" "$disc" \
        "refusing the bundled libraries in $disc/.pellomire: other users of this computer may write to ./.pellomire/lib/libQt6Core.so.6; remove their write permission (chmod go-w)" \
        env PELLOMIRE_QT=bundled sh ./autorun.sh
    chmod o-w "$disc/.pellomire/lib/libQt6Core.so.6"
    chmod g+w "$disc/.pellomire"
    refused "a bundle folder that its group may write to" "$disc" "other users of this computer may write to ./.pellomire;" \
        env PELLOMIRE_QT=bundled sh ./autorun.sh
    chmod g-w "$disc/.pellomire"

    # A medium mounted noexec, in a mount namespace of its own.
    local noexec=$E2E_TMP/noexec
    mkdir -p "$noexec"
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIP: no private mount namespace here (unshare --mount needs root); the noexec medium is left out"
        return 0
    fi
    cat >"$E2E_TMP/mount-noexec" <<'EOF'
#!/bin/sh
# mount-noexec MOUNT MEDIUM: copies MEDIUM onto a tmpfs mounted noexec at MOUNT
# in a mount namespace of its own, and starts its launcher there.
exec unshare --mount --propagation private sh -c 'mount -t tmpfs -o noexec tmpfs "$1" && cp -a "$2/." "$1" && cd "$1" && exec sh ./autorun.sh' sh "$@"
EOF
    chmod 755 "$E2E_TMP/mount-noexec"
    refused "a medium mounted noexec" "$E2E_TMP" "is mounted with the option noexec, which lets no program on it run" \
        "$E2E_TMP/mount-noexec" "$noexec" "$disc"
}

pipe_help
long_command
launcher
e2e_finish
