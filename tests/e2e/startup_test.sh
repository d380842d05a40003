#!/usr/bin/env bash
# End to end: the program started from the root of a medium opens its window,
# borderless and centred; a medium without the program's section ends it with
# a start-up error, shown in a message box and on standard error, before any
# window of the menu maps. A program started from the menu gets the
# environment the menu was started with. Without a display the program says so
# in one line and ends with status 1. Runs on a private X server without a window
# manager, where a window stays where the program puts it.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

# The window of the menu, as the design gives it, centred on the screen, and
# its size.
main_geometry=$(e2e_centred_window)
main_size=${main_geometry#* * }
# Any visible window of the program's name at the menu's size.
main_windows() {
    local id w h
    for id in $(e2e_windows '^Pellomire$'); do
        read -r _ _ w h < <(e2e_geometry "$id" 2>/dev/null || echo "- - - -")
        if [[ "$w $h" == "$main_size" ]]; then
            echo "$id"
        fi
    done
}

# Standard error of a run, indented, for a failure message.
show_stderr() { sed 's/^/    /' "$1"; }

# start_from_demo_medium LABEL NAME [ENV-ARGUMENT...]: the menu from the demo
# medium, staged in the folder NAME, with its environment changed by the
# arguments (as env takes them: VARIABLE=VALUE, -u VARIABLE) for it alone.
# Where while_open names a function, it is called with LABEL, the medium's
# folder and the window while the menu is open.
start_from_demo_medium() {
    local label=$1 name=$2 disc=$E2E_TMP/$2 err=$E2E_TMP/$2.err pid id geometry spread
    shift 2
    e2e_stage_medium "$disc"
    e2e_start "$disc" "$E2E_TMP/$name.out" "$err" env "$@" ./pellomire
    pid=$E2E_PID

    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "$label: the window Pellomire maps; standard error:"
        show_stderr "$err"
        return 0
    fi
    e2e_pass "$label: the window Pellomire maps"

    geometry=$(e2e_wait_geometry "$id" "$main_geometry" 10) || true
    e2e_assert_eq "$main_geometry" "$geometry" "$label: the window is ${main_size/ / x } and centred (X Y W H)"
    e2e_assert_eq "1" "$(e2e_windows '^Pellomire$' | wc -l)" "$label: one window of the program is visible"
    # Qt marks a frameless window on X11 by asking for no decorations.
    e2e_assert_eq "0" "$(e2e_motif_decorations "$id")" "$label: the window asks for no decorations"

    if spread=$(e2e_wait_picture "$id" "$shots/startup-${name// /-}.png" 0.01 10); then
        e2e_pass "$label: the window shows a picture, not one flat colour (spread $spread, $shots/startup-${name// /-}.png)"
    else
        e2e_fail "$label: the window shows a picture, not one flat colour (spread $spread, $shots/startup-${name// /-}.png)"
    fi

    e2e_assert "$label: the program still runs after start-up" kill -0 "$pid"
    [[ -z ${while_open:-} ]] || "$while_open" "$label" "$disc" "$id"
    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq "0" "$E2E_STATUS" "$label: Esc ends the program with status 0"
    else
        e2e_fail "$label: Esc ends the program"
    fi
    # Nothing of this run may be left for the next one.
    e2e_stop "$pid"
    e2e_assert_eq "" "$(cat "$err")" "$label: the program writes nothing to standard error"
}

# started_environment LABEL DISC ID: the first title's program, a script that
# writes its environment, gets the environment the menu was started with:
# STARTED_BY=desktop, and no QT_QPA_PLATFORM, which the menu sets for itself.
# shellcheck disable=SC2317  # called through while_open
started_environment() {
    local label=$1 written=$2/started.env
    printf '#!/bin/sh\nenv >"%s.part" && mv "%s.part" "%s"\n' "$written" "$written" "$written" >"$2/SoundStudio/setup.sh"
    # The middle of the first of the demo medium's six titles.
    # shellcheck disable=SC2046  # two numbers
    e2e_click "$3" $(e2e_middle "$(e2e_fitted_row 6 1)")
    if ! e2e_wait_for 15 test -f "$written"; then
        e2e_fail "$label: a click on the first title starts its program, which writes its environment"
        return 0
    fi
    e2e_assert "$label: the started program gets the menu's environment (STARTED_BY=desktop)" \
        grep -qx 'STARTED_BY=desktop' "$written"
    e2e_assert_eq "" "$(grep '^QT_QPA_PLATFORM=' "$written" || true)" \
        "$label: the started program gets no QT_QPA_PLATFORM of the menu's own"
}

# unused_display: prints a display number on which no X server listens.
unused_display() {
    local n
    for ((n = 99; n < 999; n++)); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]] && ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; then
            echo "$n"
            return 0
        fi
    done
    return 1
}

# start_without_display LABEL REASON [ENV-ARGUMENT...]: with the environment
# changed by the arguments, the program finds no display: it says so in one
# line of its own, "pellomire: cannot connect to a display: REASON", shows no
# message box and ends with status 1 (not Qt's abort).
start_without_display() {
    local label=$1 reason=$2 disc=$E2E_TMP/no-display err=$E2E_TMP/no-display.err status=0
    shift 2
    [[ -f $disc/pellomire ]] || e2e_stage_medium "$disc"
    (cd "$disc" && exec timeout 60 env "$@" ./pellomire) </dev/null >/dev/null 2>"$err" || status=$?
    e2e_assert_eq 1 "$status" "$label: the program ends with status 1"
    e2e_assert_eq "pellomire: cannot connect to a display: $reason" "$(cat "$err")" \
        "$label: standard error holds the program's one line"
}

start_without_section() {
    local disc="$E2E_TMP/No Section" err="$E2E_TMP/nosection.err" pid id geometry root
    e2e_stage_medium "$disc"
    # Only the operating system's section, and a header in the wrong case
    # before a section that would otherwise be complete.
    e2e_write_crlf "$disc/autorun.inf" \
        "[autorun]" "open=autorun.sh" "label=No Section" "" \
        "[pellomire]" "Info.txt" "1" "Shadow" "Title=Sound Studio;" "Start=SoundStudio\\setup.sh;"
    root=$(cd "$disc" && pwd -P)
    e2e_start "$disc" "$E2E_TMP/nosection.out" "$err" ./pellomire
    pid=$E2E_PID

    if id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_pass "no section: a window of the program maps"
        geometry=$(e2e_geometry "$id" 2>/dev/null) || geometry="(gone)"
        if [[ $geometry == *" $main_size" ]]; then
            e2e_fail "no section: the window that maps is a message box, not the menu (it is $geometry)"
        else
            e2e_pass "no section: the window that maps is a message box, not the menu ($geometry)"
        fi
        e2e_assert_eq "" "$(main_windows)" "no section: no window of the menu's size is visible"
        e2e_screenshot "$id" "$shots/startup-error.png" 2>/dev/null || true
        e2e_assert "no section: the program waits for the message box to be answered" kill -0 "$pid"
        e2e_key "$id" Return
    else
        e2e_fail "no section: a message box maps while the program runs"
    fi

    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq "1" "$E2E_STATUS" "no section: the program ends with status 1"
    else
        e2e_fail "no section: the program ends once the message box is answered"
        e2e_stop "$pid"
        return 0
    fi

    local line
    line=$(grep '^pellomire: ' "$err" | head -n 1) || true
    if [[ $line == *"no line is exactly [Pellomire]"* ]]; then
        e2e_pass "no section: standard error says 'pellomire: ... no line is exactly [Pellomire]'"
    else
        e2e_fail "no section: standard error says 'pellomire: ... no line is exactly [Pellomire]'; it holds:"
        show_stderr "$err"
    fi
    if [[ $line == *"$root/autorun.inf"* ]]; then
        e2e_pass "no section: the error names $root/autorun.inf"
    else
        e2e_fail "no section: the error names $root/autorun.inf; it says: $line"
    fi
}

# A folder name with a blank, as a mount point may have.
start_from_demo_medium "demo medium" "Demo Disc"
# A desktop without a session bus: the menu starts all the same, says nothing
# about it, and needs no bus to be launched for it.
start_from_demo_medium "no session bus" "No Bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
start_without_section
# Started from a desktop that sets no Qt platform: the menu chooses X11 for
# itself, and for itself alone.
while_open=started_environment start_from_demo_medium "no Qt platform given" "Environment" \
    -u QT_QPA_PLATFORM STARTED_BY=desktop
start_without_display "no display" "no DISPLAY or WAYLAND_DISPLAY is set" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
if unused=$(unused_display); then
    start_without_display "display :$unused" "cannot open display :$unused" DISPLAY=:"$unused"
    start_without_display "display :$unused, no Qt platform given" "cannot open display :$unused" \
        -u QT_QPA_PLATFORM DISPLAY=:"$unused"
else
    e2e_fail "a display number on which no X server listens"
fi
e2e_finish
