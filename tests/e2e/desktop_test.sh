#!/usr/bin/env bash
# End to end: the borderless window on a desktop, first on a bare X server and
# then with a window manager (openbox). The window starts centred; a left
# drag on its surface moves it and it stays where it was dropped; a right or
# middle press opens the popup menu and never moves the window, and Esc
# closes the menu; a double click on the surface centres the window again.
# With the window manager, a window that was dragged away, minimised with M
# and restored comes back centred. Right after a drag, of the window or of the
# help panel, the pointer lights up titles and buttons and one click on a
# button does its work. Without a window manager the minimise step is left out:
# nothing would keep the minimised window as an icon or bring it back (the
# task bar that restores it is the window manager's).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

move_wait=5

# The window, as the design gives it, centred on the screen: X Y W H.
centred=$(e2e_centred_window)
# A point of the surface below the list, where presses reach the window.
surface="200 240"
# The drag: from the surface, STEPS pointer moves of STEP_X, STEP_Y pixels.
steps=10 step_x=10 step_y=5

# position ID: "X Y" of the window's upper-left corner on the screen.
position() { local x y; read -r x y _ < <(e2e_geometry "$1") && echo "$x $y"; }

# wait_settled ID: waits until the window has stopped moving (the same place
# twice, 0.2 s apart) and prints its place.
wait_settled() {
    local id=$1 last now deadline
    deadline=$(($(e2e__now) + move_wait * 1000000))
    last=$(position "$id" 2>/dev/null) || last=gone
    while :; do
        sleep 0.2
        now=$(position "$id" 2>/dev/null) || now=gone
        if [[ $now == "$last" ]] || (($(e2e__now) >= deadline)); then
            echo "$now"
            return 0
        fi
        last=$now
    done
}

# Rectangles in the window (X Y W H, pixels): the third title's row, the Info
# button, the list area, the help screen's Close button, the window.
title_rect=$(e2e_fitted_row 6 3)
info_rect=$(e2e_rect MainButtons 3)
list_area=$(e2e_rect ProgramsCont 0)
help_close_rect=$(e2e_rect MainButtons 7)
window_rect=$(e2e_rect MainForm)

# lit_after MODE ID AFTER WHAT RECT: right after AFTER, the pointer on the
# middle of RECT lights up WHAT.
lit_after() {
    local out=$shots/desktop-$1-lit-${4// /-}.png diff
    if diff=$(e2e_hover "$2" "$5" "$E2E_TMP/rest.png" "$out" "$paint_wait"); then
        e2e_pass "$1: right after $3 the pointer lights up $4 ($diff pixels change, $out)"
    else
        e2e_fail "$1: right after $3 the pointer lights up $4: its picture stays as at rest ($out)"
    fi
}

# one_click MODE ID AFTER WHAT RECT AREA: right after AFTER, a single click on
# the middle of RECT (WHAT) changes the picture of AREA.
one_click() {
    local out=$shots/desktop-$1-click-${4// /-}.png diff
    # shellcheck disable=SC2046  # two numbers
    if diff=$(e2e_changed_by "$2" "$6" "$E2E_TMP/area.png" "$out" "$paint_wait" e2e_click "$2" $(e2e_middle "$5")); then
        e2e_pass "$1: right after $3 one click on $4 does its work ($diff pixels change, $out)"
    else
        e2e_fail "$1: right after $3 one click on $4 does its work: the window stays as it was ($out)"
    fi
}

# drag ID: a left drag on the window's surface, as a hand on a mouse would
# make it: press, move in steps, release.
drag() {
    local i
    # shellcheck disable=SC2086  # two numbers
    e2e_pointer "$1" $surface
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    for ((i = 0; i < steps; i++)); do
        xdotool mousemove_relative -- "$step_x" "$step_y"
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup 1
}

# popups: the override-redirect windows that are mapped on the screen (menus
# and tooltips, which no window manager frames), one id a line.
popups() {
    local child
    for child in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        xwininfo -id "$child" 2>/dev/null |
            awk -v id="$child" '/Map State: IsViewable/ { v = 1 } /Override Redirect State: yes/ { o = 1 }
                END { if (v && o) print id }'
    done
}

# new_popup BEFORE TIMEOUT: waits for a popup that is not among BEFORE (ids,
# one a line) and prints it.
new_popup() {
    local before=$1 deadline id
    deadline=$(($(e2e__now) + ${2} * 1000000))
    while :; do
        for id in $(popups); do
            if ! grep -qxF "$id" <<<"$before"; then
                echo "$id"
                return 0
            fi
        done
        (($(e2e__now) < deadline)) || return 1
        sleep 0.1
    done
}

# moved_by FROM TO DX DY EXACT: the window went from FROM to TO ("X Y"), by
# DX, DY when EXACT is 1; otherwise by DX, DY less at most one pointer step
# in each direction (a window manager takes the move over from the position
# at which the drag was recognised, so the travel before it may be lost).
# shellcheck disable=SC2317  # called through e2e_assert
moved_by() {
    local x0 y0 x1 y1 dx dy
    read -r x0 y0 <<<"$1"
    read -r x1 y1 <<<"$2"
    [[ -n $x1 && -n $y1 ]] || return 1
    dx=$((x1 - x0)) dy=$((y1 - y0))
    if (($5)); then
        ((dx == $3 && dy == $4))
    else
        ((dx <= $3 && dx >= $3 - step_x && dy <= $4 && dy >= $4 - step_y))
    fi
}

# desktop MODE: the whole sequence on the current X server; MODE is "bare"
# or "wm".
desktop() {
    local mode=$1 disc=$E2E_TMP/$1 err=$E2E_TMP/$1.err id pid geometry start here later travel
    xdotool mousemove 0 0
    e2e_stage_medium "$disc"
    e2e_start "$disc" "$E2E_TMP/$mode.out" "$err" ./pellomire
    pid=$E2E_PID
    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "$mode: the window maps; standard error:"
        sed 's/^/    /' "$err"
        return 0
    fi
    e2e_wait_picture "$id" "$shots/desktop-$mode.png" 0.01 10 >/dev/null || true
    geometry=$(e2e_wait_geometry "$id" "$centred" 10) || true
    e2e_assert_eq "$centred" "$geometry" "$mode: the window starts centred (X Y W H)"
    start=$(position "$id")

    # Left drag.
    drag "$id"
    here=$(wait_settled "$id")
    travel="$((steps * step_x)) $((steps * step_y))"
    # shellcheck disable=SC2086  # two numbers
    if [[ $mode == bare ]]; then
        e2e_assert "$mode: a left drag by $travel moves the window with the pointer, from $start to $here" \
            moved_by "$start" "$here" $travel 1
    else
        e2e_assert "$mode: a left drag by $travel moves the window with the pointer, from $start to $here" \
            moved_by "$start" "$here" $travel 0
    fi
    sleep 1
    later=$(position "$id" 2>/dev/null) || later=gone
    e2e_assert_eq "$here" "$later" "$mode: the window stays where it was dropped (1 s later)"
    e2e_screenshot root "$shots/desktop-$mode-dragged.png" 2>/dev/null || true
    # The drag is over for the program too: what the pointer passes over
    # lights up, and the first click on a lit button counts. The information
    # text then holds the focus and takes the keys that follow.
    lit_after "$mode" "$id" "a drag" "a title" "$title_rect"
    lit_after "$mode" "$id" "a drag" "the Info button" "$info_rect"
    one_click "$mode" "$id" "a drag" "Info" "$info_rect" "$list_area"

    # Right and middle presses: the popup menu, no move.
    local entry button name before menu menu_geometry root0=$E2E_TMP/root0.png root1 crop0 crop1 diff
    for entry in "3|right" "2|middle"; do
        button=${entry%%|*} name=${entry#*|}
        here=$(position "$id")
        before=$(popups)
        e2e_screenshot root "$root0"
        # shellcheck disable=SC2086
        e2e_click "$id" $surface "$button"
        if menu=$(new_popup "$before" 5); then
            root1=$shots/desktop-$mode-popup-$name.png
            sleep 0.2
            e2e_screenshot root "$root1"
            menu_geometry=$(e2e_geometry "$menu" 2>/dev/null) || menu_geometry="0 0 1 1"
            crop0=$E2E_TMP/menu0.png crop1=$E2E_TMP/menu1.png
            e2e_crop "$root0" "$menu_geometry" "$crop0"
            e2e_crop "$root1" "$menu_geometry" "$crop1"
            diff=$(e2e_image_diff "$crop0" "$crop1") || diff=0
            if ((diff > 0)); then
                e2e_pass "$mode: a $name click on the surface opens the popup menu ($menu_geometry, $root1)"
            else
                e2e_fail "$mode: a $name click on the surface opens the popup menu: its window maps, but the screen shows nothing new there ($root1)"
            fi
            e2e_assert_eq "$here" "$(wait_settled "$id")" "$mode: the $name click leaves the window where it was"
            xdotool key Escape
            if e2e_wait_unmapped "$menu" 5; then
                e2e_pass "$mode: Esc closes the popup menu"
            else
                e2e_fail "$mode: Esc closes the popup menu"
            fi
            # The menu took the key: the program goes on.
            sleep 1
            e2e_assert_eq IsViewable "$(e2e_map_state "$id")" "$mode: Esc on the popup menu leaves the window open"
            e2e_assert_eq "$here" "$(position "$id")" "$mode: the window is still where it was after the menu"
        else
            e2e_fail "$mode: a $name click on the surface opens the popup menu: no menu window maps"
            e2e_screenshot root "$shots/desktop-$mode-no-popup-$name.png" 2>/dev/null || true
            xdotool key Escape
        fi
    done

    # Double click on the surface: centred again.
    # shellcheck disable=SC2086
    e2e_pointer "$id" $surface
    sleep 0.2
    xdotool click --repeat 2 --delay 80 1
    geometry=$(e2e_wait_geometry "$id" "$centred" "$move_wait") || true
    e2e_assert_eq "$centred" "$geometry" "$mode: a double click on the surface centres the dragged window again"

    if [[ $mode == wm ]]; then
        start=$(position "$id")
        drag "$id"
        here=$(wait_settled "$id")
        # shellcheck disable=SC2086  # two numbers
        e2e_assert "$mode: a second left drag moves the window with the pointer, from $start to $here" \
            moved_by "$start" "$here" $travel 0
        e2e_key "$id" m
        if e2e_wait_unmapped "$id" "$move_wait"; then
            e2e_pass "$mode: M minimises the window (it leaves the screen)"
        else
            e2e_fail "$mode: M minimises the window (it is still $(e2e_map_state "$id"))"
        fi
        if xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; then
            e2e_pass "$mode: the window manager keeps the minimised window as an icon"
        else
            e2e_fail "$mode: the window manager keeps the minimised window as an icon ($(xprop -id "$id" WM_STATE 2>&1 | tr '\n\t' '  '))"
        fi
        # What a click on its task-bar entry does.
        xdotool windowactivate "$id" 2>/dev/null || true
        geometry=$(e2e_wait_geometry "$id" "$centred" "$move_wait") || true
        e2e_assert_eq "$centred" "$geometry" "$mode: restored after a drag, the window comes back centred"
        e2e_assert_eq IsViewable "$(e2e_map_state "$id")" "$mode: the restored window is on the screen"
        e2e_screenshot root "$shots/desktop-$mode-restored.png" 2>/dev/null || true
    fi

    # A drag of the help panel, then its Close button.
    e2e_wait_still "$id" "$E2E_TMP/before-help.png" "$move_wait" || true
    e2e_key "$id" h
    e2e_wait_crop "$id" "$window_rect" "$E2E_TMP/before-help.png" "$E2E_TMP/help.png" differs "$move_wait" >/dev/null || true
    e2e_wait_still "$id" "$E2E_TMP/help.png" "$move_wait" || true
    start=$(position "$id")
    drag "$id"
    here=$(wait_settled "$id")
    # shellcheck disable=SC2086  # two numbers
    e2e_assert "$mode: a left drag on the help panel moves the window, from $start to $here" \
        moved_by "$start" "$here" $travel "$([[ $mode == bare ]] && echo 1 || echo 0)"
    lit_after "$mode" "$id" "a drag of the help panel" "its Close button" "$help_close_rect"
    one_click "$mode" "$id" "a drag of the help panel" "its Close button" "$help_close_rect" "$window_rect"

    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "$mode: Esc ends the program with status 0"
    else
        e2e_fail "$mode: Esc ends the program"
    fi
    e2e_stop "$pid"
}

desktop bare
if e2e_start_wm; then
    desktop wm
else
    e2e_fail "openbox starts on the test's X server"
fi
e2e_finish
