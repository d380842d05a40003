#!/usr/bin/env bash
# End to end: the menu driven with real pointer and key input on the demo
# medium. Buttons and titles light up under the pointer and cool on the
# window's surface; a click on a title starts its program; About shows its
# picture while held; H brings the help panel in, its Close button takes it
# away, and a quick second click there is a click on the title beneath; Esc hides the window at once and ends the program a moment later.
# Info and Run switch the list area to the information text and back, after
# which the list area holds the focus and keys do nothing; the Quit button
# ends the program. Runs on a private X server without a window manager.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

# Long enough for the help slide (6 steps) or the quit pause (0.6 s) to have
# run, had the input started one.
settle=1

# Rectangles in the window (X Y W H, pixels).
window_area=$(e2e_rect MainForm)
list_area=$(e2e_rect ProgramsCont 0)
about_area=$(e2e_rect AboutImage)
# Title rows of the six programs of the demo medium.
title_row() { e2e_fitted_row 6 $(($1 + 1)); }
# A point of the window's surface beside the buttons.
surface="20 130"
# The middle of the help screen's Close button, which lies over the last title.
help_close=$(e2e_middle "$(e2e_rect MainButtons 7)")

# name|index of its picture in MainButtons
buttons=("Quit|0" "About|1" "Run|2" "Info|3" "Help|4" "Minimise|5" "Close|6")
# button_rect NAME: the rectangle of the button's picture.
button_rect() {
    local entry
    for entry in "${buttons[@]}"; do
        if [[ ${entry%%|*} == "$1" ]]; then
            e2e_rect MainButtons "${entry#*|}"
            return
        fi
    done
    return 1
}

# start_demo NAME: starts the program on a fresh copy of the demo medium and
# waits for its picture in $shots/input-NAME.png; sets id and pid.
start_demo() {
    e2e_start_menu "$1" "$shots/input-$1.png"
}

# to_surface: moves the pointer onto the window's surface.
to_surface() {
    # shellcheck disable=SC2086  # two numbers
    e2e_pointer "$id" $surface
}

# hover_and_cool WHAT RECT: the pointer on the middle of RECT changes its
# picture; back on the surface it is as at rest again.
hover_and_cool() {
    local what=$1 rect=$2 rest=$E2E_TMP/rest.png out=$shots/input-hover-${1// /-}.png diff
    if diff=$(e2e_hover "$id" "$rect" "$rest" "$out" "$paint_wait"); then
        e2e_pass "$what lights up under the pointer ($diff pixels change, $out)"
    else
        e2e_fail "$what lights up under the pointer: its picture stays as at rest ($out)"
    fi
    to_surface
    if diff=$(e2e_wait_crop "$id" "$rect" "$rest" "$E2E_TMP/cooled.png" same "$paint_wait"); then
        e2e_pass "$what is at rest again once the pointer is on the surface"
    else
        e2e_fail "$what is at rest again once the pointer is on the surface ($diff pixels differ)"
    fi
}

hovering() {
    local entry rect
    to_surface
    for entry in "${buttons[@]}"; do
        hover_and_cool "button ${entry%%|*}" "$(button_rect "${entry%%|*}")"
    done
    hover_and_cool "title Office Suite" "$(title_row 2)"
}

# started WHAT TITLE: the program of the title TITLE has started: its message
# window (named after the program on the demo medium) maps while the menu
# stays open, and closes on Return.
started() {
    local what=$1 title=$2 message
    if message=$(e2e_wait_window "^$title\$" 15); then
        e2e_pass "$what starts its program: its message window '$title' maps"
        e2e_screenshot root "$shots/input-launch-${title// /-}.png" 2>/dev/null || true
        e2e_assert_eq IsViewable "$(e2e_map_state "$id")" "the menu stays open while '$title' runs"
        e2e_key "$message" Return
        if e2e_wait_no_window "^$title\$" 10; then
            e2e_pass "the message window '$title' closes on Return"
        else
            e2e_fail "the message window '$title' closes on Return"
        fi
    else
        e2e_fail "$what starts its program: no window '$title' maps"
    fi
}

# Titles clicked: the index of the title and the title its program's message
# window carries.
launching() {
    local entry index title
    for entry in "0|Sound Studio" "1|Photo Lab" "5|My Tool"; do
        index=${entry%%|*} title=${entry#*|}
        # shellcheck disable=SC2046
        e2e_click "$id" $(e2e_middle "$(title_row "$index")")
        started "a click on '$title'" "$title"
    done
    to_surface
}

holding_about() {
    local shot=$E2E_TMP/shot.png rest=$E2E_TMP/about-rest.png out=$shots/input-about.png diff
    to_surface
    e2e_screenshot "$id" "$shot"
    e2e_crop "$shot" "$about_area" "$rest"
    # shellcheck disable=SC2046
    e2e_pointer "$id" $(e2e_middle "$(button_rect About)")
    sleep 0.2
    xdotool mousedown 1
    if diff=$(e2e_wait_crop "$id" "$about_area" "$rest" "$out" differs "$paint_wait"); then
        e2e_pass "while About is held down the about picture shows ($diff pixels change, $out)"
    else
        e2e_fail "while About is held down the about picture shows: the area stays as it was"
    fi
    xdotool mouseup 1
    if diff=$(e2e_wait_crop "$id" "$about_area" "$rest" "$E2E_TMP/about-after.png" same "$paint_wait"); then
        e2e_pass "once About is released the list is back as before"
    else
        e2e_fail "once About is released the list is back as before ($diff pixels differ)"
    fi
    to_surface
}

help_panel() {
    local rest=$shots/input-help-rest.png panel=$shots/input-help.png again=$shots/input-help-second-h.png
    local closed=$shots/input-help-closed.png diff total w h
    read -r _ _ w h <<<"$window_area"
    total=$((w * h))
    to_surface
    e2e_wait_still "$id" "$rest" "$paint_wait" || true
    e2e_key "$id" h
    e2e_wait_crop "$id" "$window_area" "$rest" "$E2E_TMP/moving.png" differs "$paint_wait" >/dev/null || true
    e2e_wait_still "$id" "$panel" "$paint_wait" || true
    diff=$(e2e_image_diff "$rest" "$panel") || diff=0
    # The panel is as large as the window: most of what was there is covered.
    if ((diff * 2 > total)); then
        e2e_pass "H brings the help panel in over the window ($diff of $total pixels change, $panel)"
    else
        e2e_fail "H brings the help panel in over the window: only $diff of $total pixels change ($panel)"
    fi

    # The long help text has a scroll bar, which takes the focus and has no
    # key handler.
    e2e_key "$id" h
    sleep "$settle"
    e2e_screenshot "$id" "$again"
    diff=$(e2e_image_diff "$panel" "$again") || diff=error
    e2e_assert_eq 0 "$diff" "a second H leaves the help panel in view (pixels changed; $again)"

    # shellcheck disable=SC2086
    e2e_pointer "$id" $help_close
    sleep 0.2
    # shellcheck disable=SC2086
    e2e_click "$id" $help_close
    e2e_wait_crop "$id" "$window_area" "$rest" "$closed" same "$paint_wait" >/dev/null || true
    diff=$(e2e_image_diff "$rest" "$closed") || diff=error
    e2e_assert_eq 0 "$diff" "the help screen's Close button takes the panel away; the window is as before (pixels changed; $closed)"
    to_surface
}

# The help screen's Close button lies over the last title: a second click at
# once (within the desktop's double-click time) is a click on that title.
close_then_title() {
    to_surface
    e2e_wait_still "$id" "$E2E_TMP/before-help.png" "$paint_wait" || true
    e2e_key "$id" h
    e2e_wait_crop "$id" "$window_area" "$E2E_TMP/before-help.png" "$E2E_TMP/moving.png" differs "$paint_wait" >/dev/null || true
    e2e_wait_still "$id" "$E2E_TMP/help.png" "$paint_wait" || true
    # shellcheck disable=SC2086
    e2e_pointer "$id" $help_close
    sleep 0.2
    xdotool click --repeat 2 --delay 300 1
    started "a quick click on 'My Tool' right after Close" "My Tool"
    to_surface
}

quit_with_escape() {
    e2e_key "$id" Escape
    if e2e_wait_unmapped "$id" 2; then
        e2e_pass "Esc: the window disappears at once"
        # QuitProgram pauses 0.6 s between hiding the window and ending.
        e2e_assert "Esc: the program still runs right after its window went away" kill -0 "$pid"
    else
        e2e_fail "Esc: the window disappears at once (it is still $(e2e_map_state "$id"))"
    fi
    if e2e_wait_exit "$pid" 3; then
        e2e_assert_eq 0 "$E2E_STATUS" "Esc: the program ends with status 0"
    else
        e2e_fail "Esc: the program ends a moment after its window went away"
    fi
    e2e_stop "$pid"
}

info_and_run() {
    local list=$shots/input-list.png info=$shots/input-info.png back=$shots/input-run.png diff
    to_surface
    # shellcheck disable=SC2046
    if diff=$(e2e_changed_by "$id" "$list_area" "$list" "$info" "$paint_wait" \
        e2e_click "$id" $(e2e_middle "$(button_rect Info)")); then
        e2e_pass "Info shows the information text in the list area ($diff pixels change, $info)"
    else
        e2e_fail "Info shows the information text in the list area: it stays as it was"
    fi
    # shellcheck disable=SC2046
    e2e_click "$id" $(e2e_middle "$(button_rect Run)")
    if diff=$(e2e_wait_crop "$id" "$list_area" "$list" "$back" same "$paint_wait"); then
        e2e_pass "Run brings the list back, as it was at first ($back)"
    else
        e2e_fail "Run brings the list back, as it was at first ($diff pixels differ, $back)"
    fi

    # The list area now holds the focus and has no key handler.
    e2e_key "$id" Escape
    sleep "$settle"
    e2e_assert_eq IsViewable "$(e2e_map_state "$id")" "after Run the list area has the focus: Esc does nothing"

    # shellcheck disable=SC2046
    e2e_click "$id" $(e2e_middle "$(button_rect Quit)")
    if e2e_wait_unmapped "$id" 2; then
        e2e_pass "the Quit button hides the window"
    else
        e2e_fail "the Quit button hides the window (it is still $(e2e_map_state "$id"))"
    fi
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "the Quit button ends the program with status 0"
    else
        e2e_fail "the Quit button ends the program"
    fi
    e2e_stop "$pid"
}

if start_demo pointer; then
    hovering
    launching
    holding_about
    help_panel
    close_then_title
    quit_with_escape
fi
if start_demo panels; then
    info_and_run
fi
e2e_finish
