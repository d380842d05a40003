#!/usr/bin/env bash
# End to end: the program list on the screen. With the six programs of the demo
# medium every title stands in its own row of the list area, below an empty
# first row. With the twelve programs of the lift medium the list scrolls: its
# window has the input focus and its scroll bar the keyboard focus from the
# start, with no window manager to give them, and Down and Page Down move
# the list up by one small and one large change of the scroll bar, and its
# thumb down; a click on the scrolled list starts the title shown under the
# pointer; a title under the pointer lifts. Runs on a private X server
# without a window manager.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare

# The list area in the window (X Y W H, pixels), its scroll bar along its
# right edge, and a title label of the design.
list_area=$(e2e_rect ProgramsCont 0)
read -r list_left list_top _ list_height <<<"$list_area"
read -r bar_left bar_top bar_width bar_height < <(e2e_rect ProgramsScroll)
read -r _ _ title_width title_height < <(e2e_rect MainPrograms 0)
# Its background and the colour of a title at rest.
background=46,46,46
title_colour=32,84,80
# The surface beside the buttons: a move there cools every highlight.
surface="20 130"

# start_medium NAME SRC: stages the medium folder SRC as $E2E_TMP/NAME, starts
# the program in its root and waits until the window shows its picture; sets
# id and pid. Fails when no window comes.
start_medium() {
    e2e_start_menu "$1" "$shots/list-$1.png" "$2"
}

# quit_with_escape NAME: Esc ends the program with status 0.
quit_with_escape() {
    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "$1: Esc ends the program with status 0"
    else
        e2e_fail "$1: Esc ends the program"
    fi
    e2e_stop "$pid"
}

demo_medium_titles() {
    local shot=$shots/list-demo.png row=$E2E_TMP/row.png rect count w h r
    local -a titles=("Sound Studio" "Photo Lab" "Office Suite" "Typing Tutor" "Disc Tools" "My Tool")
    start_medium demo "$PELLOMIRE_SOURCE/demo/medium" || return 0

    rect=$(e2e_fitted_row 6 0)
    e2e_crop "$shot" "$rect" "$row"
    read -r _ _ w h <<<"$rect"
    count=$(e2e_colour_count "$row" "$background")
    e2e_assert_eq "$((w * h))" "$count" "demo: the first row of the list ($rect) is empty, all background ($shot)"

    for r in 1 2 3 4 5 6; do
        rect=$(e2e_fitted_row 6 "$r")
        e2e_crop "$shot" "$rect" "$row"
        count=$(e2e_colour_count "$row" "$title_colour")
        # A title of a few letters in 9 pt bold has some dozens of pixels of
        # its full colour; an empty row has none.
        if ((count >= 20)); then
            e2e_pass "demo: row $r ($rect) shows the title '${titles[r - 1]}' ($count pixels of the title colour)"
        else
            e2e_fail "demo: row $r ($rect) shows the title '${titles[r - 1]}': only $count pixels of the title colour ($shot)"
        fi
    done
    quit_with_escape demo
}

# Titles of the fixed-pitch layout, more than the list area fits: title i at
# 120 + 360 x i twips in the list, 8 + 24 x i pixels.
# fixed_pitch_top I: the window row of the top of title I.
fixed_pitch_top() { echo "$((list_top + 8 + 24 * $1))"; }
# fixed_pitch_middle I UP: "X Y", the middle of title I with the list moved up
# by UP pixels.
fixed_pitch_middle() {
    e2e_middle "$list_left $(($(fixed_pitch_top "$1") - $2)) $title_width $title_height"
}

# thumb_centre FILE: the middle of the thumb of the list's scroll bar in a
# screenshot of the window, in pixels from the top of the track: the mean row
# of the pixels, down the middle of the bar between its two arrow buttons
# (square, as high as the bar is wide), whose colour differs from the track's
# own (its most common one).
thumb_centre() {
    local bar_x=$((bar_left + bar_width / 2)) arrow=$bar_width
    convert "$1" -crop "1x$((bar_height - 2 * arrow))+$bar_x+$((bar_top + arrow))" +repage \
        -depth 8 txt:- | awk -F'[:() ]+' 'NR > 1 {
            split($1, at, ","); row[NR] = at[2]; colour[NR] = $2; seen[$2]++ }
        END {
            for (c in seen) if (seen[c] > best) { best = seen[c]; track = c }
            for (i in row) if (colour[i] != track) { sum += row[i]; n++ }
            if (n == 0) exit 1
            printf "%.1f\n", sum / n }'
}

# shifted_equal BEFORE AFTER D: the titles' column of the list (the list area
# left of its scroll bar) in AFTER is that of BEFORE moved up by D pixels.
# shellcheck disable=SC2317  # called through e2e_assert
shifted_equal() {
    local before=$E2E_TMP/shift-before.png after=$E2E_TMP/shift-after.png diff column=$((bar_left - list_left))
    e2e_crop "$1" "$list_left $((list_top + $3)) $column $((list_height - $3))" "$before"
    e2e_crop "$2" "$list_left $list_top $column $((list_height - $3))" "$after"
    diff=$(e2e_image_diff "$before" "$after") && ((diff == 0))
}

lift_medium_scrolling() {
    local s0=$shots/list-lift.png s1=$shots/list-lift-down.png s2=$shots/list-lift-page.png
    local list0=$E2E_TMP/list0.png list1=$E2E_TMP/list1.png list2=$E2E_TMP/list2.png
    local crop=$E2E_TMP/crop.png diff t0 t1 t2 rest hot
    start_medium lift "$PELLOMIRE_SOURCE/demo/lift-medium" || return 0
    e2e_crop "$s0" "$list_area" "$list0"

    # Title 1 of the fixed-pitch layout; lifted by 40 twips it grows up and to
    # the left, its top and left edges 3 pixels further out. Its row: the
    # lifted title and a pixel around it.
    local title1 lift=3
    title1="$((list_left - lift - 1)) $(($(fixed_pitch_top 1) - lift - 1)) $((title_width + lift + 2)) $((title_height + lift + 2))"
    rest=$E2E_TMP/title1-rest.png hot=$shots/list-lift-hover.png
    e2e_crop "$s0" "$title1" "$rest"
    # shellcheck disable=SC2046  # two numbers
    e2e_pointer "$id" $(fixed_pitch_middle 1 0)
    if diff=$(e2e_wait_crop "$id" "$title1" "$rest" "$hot" differs "$paint_wait"); then
        e2e_pass "lift: the title under the pointer lifts ($diff pixels of its row change, $hot)"
    else
        e2e_fail "lift: the title under the pointer lifts: its row stays as it was ($hot)"
    fi
    # shellcheck disable=SC2086  # two numbers
    e2e_pointer "$id" $surface
    if diff=$(e2e_wait_crop "$id" "$title1" "$rest" "$crop" same "$paint_wait"); then
        e2e_pass "lift: on the surface the title comes down to rest again"
    else
        e2e_fail "lift: on the surface the title comes down to rest again ($diff pixels differ)"
    fi

    # The scroll range of 12 programs: the list is 12 x 360 + 30 = 4350
    # twips high, 1890 more than the area; Max = 1890 / 7.5 = 252 units of
    # 7.5 twips, SmallChange = 252 / 24 (10.5, to even: 10), LargeChange =
    # 252 / 4 = 63. Down moves the list 75 twips (5 pixels) up; Page Down then
    # 472.5 more, to -547.5 twips, shown at -36 pixels.
    local small_px=5 total_px=36
    t0=$(thumb_centre "$s0") || t0=none

    # The scroll bar has the focus: Down reaches it without a click. The key
    # goes where the X server's input focus is, with the pointer beside the
    # window: without a window manager the menu takes that focus itself.
    xdotool mousemove 0 0
    xdotool key Down
    if diff=$(e2e_wait_crop "$id" "$list_area" "$list0" "$list1" differs "$paint_wait"); then
        e2e_pass "lift: Down, typed on the window as it came up, moves the list ($diff pixels change)"
    else
        e2e_fail "lift: Down, typed on the window as it came up, moves the list: the list area stays as it was"
    fi
    e2e_screenshot "$id" "$s1"
    e2e_assert "lift: Down moves the list up by one small change, $small_px pixels ($s0, $s1)" \
        shifted_equal "$s0" "$s1" "$small_px"
    t1=$(thumb_centre "$s1") || t1=none
    if awk -v a="$t0" -v b="$t1" 'BEGIN { exit !(a != "none" && b != "none" && b > a) }'; then
        e2e_pass "lift: Down moves the scroll bar's thumb down (middle at $t0, then $t1)"
    else
        e2e_fail "lift: Down moves the scroll bar's thumb down (middle at $t0, then $t1)"
    fi

    e2e_key "$id" Next
    if diff=$(e2e_wait_crop "$id" "$list_area" "$list1" "$list2" differs "$paint_wait"); then
        e2e_pass "lift: Page Down moves the list further ($diff pixels change)"
    else
        e2e_fail "lift: Page Down moves the list further: the list area stays as it was"
    fi
    e2e_screenshot "$id" "$s2"
    e2e_assert "lift: after Page Down the list stands $total_px pixels higher than at the start ($s0, $s2)" \
        shifted_equal "$s0" "$s2" "$total_px"
    t2=$(thumb_centre "$s2") || t2=none
    if awk -v a="$t1" -v b="$t2" 'BEGIN { exit !(a != "none" && b != "none" && b > a) }'; then
        e2e_pass "lift: Page Down moves the thumb further down (middle at $t1, then $t2)"
    else
        e2e_fail "lift: Page Down moves the thumb further down (middle at $t1, then $t2)"
    fi

    # The titles moved with the list: title 3 ("Word Puzzles", at 56 + 3 x 24
    # in the list) now shows 36 pixels higher, at y 92..110.
    local message
    # shellcheck disable=SC2046  # two numbers
    e2e_click "$id" $(fixed_pitch_middle 3 "$total_px")
    if message=$(e2e_wait_window '^Word Puzzles$' 15); then
        e2e_pass "lift: a click on the scrolled list starts the title shown there, 'Word Puzzles'"
        e2e_key "$message" Return
        e2e_wait_no_window '^Word Puzzles$' 10 || e2e_fail "lift: the message window of 'Word Puzzles' closes on Return"
    else
        e2e_fail "lift: a click on the scrolled list starts the title shown there: no window 'Word Puzzles' maps"
        e2e_screenshot root "$shots/list-lift-click.png" 2>/dev/null || true
    fi

    # Keys on the scroll bar act as on the window: the click on a title left
    # the focus on the scroll bar.
    quit_with_escape lift
}

demo_medium_titles
lift_medium_scrolling
e2e_finish
