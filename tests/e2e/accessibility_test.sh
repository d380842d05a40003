#!/usr/bin/env bash
# End to end: the menu as a screen reader meets it, through AT-SPI (the
# accessibility bus and its registry, read with pyatspi as Orca reads it), on
# a private X server with a window manager. The window's tree lists every
# button and title once, and nothing hidden, in the order one reads the window, each with its
# name, a description of what it does and the Press action, and no unnamed
# picture. Pressing a title starts its program; Info shows the information
# text, which reads as text line by line with its line breaks; Help slides
# the help screen in and its text reads the same way; the focus that these
# buttons move is announced; Quit hides the window and ends the program a
# moment later. With more programs than the list shows, its scroll bar holds
# the focus from the start and gets it back after Run.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

e2e_prepare
# A desktop activates the window it maps: the focus is a window's.
e2e_start_wm

# How long a slide, a focus change or a program's window may take to show.
show_wait=10

client=(/usr/bin/python3 "$PELLOMIRE_SOURCE/tests/e2e/atspi_client.py")
focus_log=$E2E_TMP/focus.log

# The session bus of the test starts no services: the accessibility bus is
# started here, as a desktop session does, and turned on as a screen reader
# turns it on. Its setting lives in the launcher's memory (the test has no
# settings store).
start_accessibility_bus() {
    GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately \
        </dev/null >"$E2E_TMP/at-spi.log" 2>&1 &
    e2e_on_exit e2e_stop "$!"
    if ! e2e_wait_for 15 accessibility_bus_owned; then
        echo "e2e: the accessibility bus did not start:" >&2
        cat "$E2E_TMP/at-spi.log" >&2
        return 1
    fi
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
}

# shellcheck disable=SC2317  # called through e2e_wait_for
accessibility_bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# watch_focus: records every object that takes the focus in $focus_log, as a
# screen reader hears of it, from before the menu starts.
watch_focus() {
    : >"$focus_log"
    e2e_on_exit cp -f "$focus_log" "$shots/accessibility-focus.log"
    "${client[@]}" watch "$focus_log" >"$E2E_TMP/watch.out" 2>&1 &
    e2e_on_exit e2e_stop "$!"
    if ! e2e_wait_for 15 grep -q watching "$E2E_TMP/watch.out"; then
        echo "e2e: the focus watch did not start:" >&2
        cat "$E2E_TMP/watch.out" >&2
        return 1
    fi
}

# focus_mark: the number of focus changes seen so far, for focus_after.
focus_mark() { wc -l <"$focus_log"; }

# focus_after MARK ROLE|NAME: waits until, after the first MARK changes, the
# object ROLE|NAME took the focus.
# shellcheck disable=SC2317  # called through e2e_assert
focus_after() {
    e2e_wait_for "$show_wait" focus_taken_after "$@"
}

# shellcheck disable=SC2317  # called through e2e_wait_for
focus_taken_after() {
    tail -n "+$(($1 + 1))" "$focus_log" | grep -qxF "$2"
}

# wait_focused ROLE|NAME: waits until the object ROLE|NAME has the focus.
# shellcheck disable=SC2317  # called through e2e_assert
wait_focused() {
    e2e_wait_for "$show_wait" has_focus "$1"
}

# shellcheck disable=SC2317  # called through e2e_wait_for
has_focus() {
    [[ $("${client[@]}" focused) == "$1" ]]
}

# start NAME MEDIUM: the menu on the medium, and its window in the tree.
start() {
    e2e_start_menu "$1" "$shots/accessibility-$1.png" "$2" || return 1
    if ! "${client[@]}" wait "$map_wait"; then
        e2e_fail "$1: the window Pellomire is in the accessibility tree"
        return 1
    fi
    e2e_pass "$1: the window Pellomire is in the accessibility tree"
    "${client[@]}" tree >"$shots/accessibility-$1-tree.txt"
}

# press NAME: the Press action of the showing button NAME.
press() {
    e2e_assert "the button '$1' offers Press, and pressing it succeeds" "${client[@]}" press "$1"
}

# joined CMD...: the lines the command prints, joined by ", ".
joined() { "$@" | paste -sd, - | sed 's/,/, /g'; }

# expect_text NAME FILE: the text NAME, once it shows, reads as text: its
# content is the file's with line breaks in place of CR LF, the caret is at
# its start and goes where it is put, and read line by line it reads whole,
# in more than one line, with lines that the width broke as well.
expect_text() {
    local name=$1 file=$2 out header role caret moved lines wrapped whole
    if ! out=$("${client[@]}" read "$name" "$show_wait"); then
        e2e_fail "'$name' shows and reads as text"
        return 0
    fi
    header=${out%%$'\n'*}
    IFS='|' read -r role caret moved lines wrapped whole <<<"$header"
    e2e_pass "'$name' shows and reads as text ($role)"
    e2e_assert_eq "$(tr -d '\r' <"$file")" "${out#*$'\n'}" "'$name': the text is that of $(basename "$file"), with its line breaks"
    e2e_assert_eq 0 "$(printf '%s' "$out" | tr -cd '\r' | wc -c)" "'$name': no carriage return in the text"
    e2e_assert_eq "0|1" "$caret|$moved" "'$name': the caret is at the start and goes where it is put (caret|moves)"
    e2e_assert_eq 1 "$whole" "'$name': read line by line, the lines make the whole text"
    e2e_assert "'$name': it reads in $lines lines, $wrapped of them broken by the width" \
        test "$lines" -gt 1 -a "$wrapped" -gt 0
}

demo_titles=("Sound Studio" "Photo Lab" "Office Suite" "Typing Tutor" "Disc Tools" "My Tool")
buttons="Help, Minimise, Close, Info, Run, About, Quit"
printf -v buttons_and_titles '%s, ' "$buttons" "${demo_titles[@]}"
buttons_and_titles=${buttons_and_titles%, }

tree_of_the_window() {
    local title entry name description
    # The tree holds what shows and nothing else: no hidden button either.
    e2e_assert_eq "$buttons_and_titles" \
        "$(joined "${client[@]}" held 'push button')" \
        "the buttons in the tree: each button and title once, in reading order, and no hidden one"
    e2e_assert_eq "" "$(joined "${client[@]}" unnamed)" "no unnamed picture, button, label or text in the tree"
    for title in "${demo_titles[@]}"; do
        e2e_assert_eq "push button|Starts $title|Press" "$("${client[@]}" describe "$title")" \
            "the title '$title': role|description|actions"
    done
    for name in Help Minimise Close Info Run About Quit; do
        entry=$("${client[@]}" describe "$name") || entry=
        description=${entry#push button|}
        description=${description%|Press}
        if [[ $entry == "push button|"*"|Press" && -n $description ]]; then
            e2e_pass "the button '$name' says what it does ('$description') and offers Press"
        else
            e2e_fail "the button '$name' says what it does and offers Press: '$entry'"
        fi
    done
}

launching_a_title() {
    local message
    press "Sound Studio"
    if message=$(e2e_wait_window '^Sound Studio$' 15); then
        e2e_pass "pressing the title 'Sound Studio' starts its program: its window maps"
        e2e_assert_eq IsViewable "$(e2e_map_state "$id")" "the menu stays open while 'Sound Studio' runs"
        e2e_key "$message" Return
        e2e_wait_no_window '^Sound Studio$' 10 || true
    else
        e2e_fail "pressing the title 'Sound Studio' starts its program: no window 'Sound Studio' maps"
    fi
}

information_and_help() {
    local disc=$1 mark
    mark=$(focus_mark)
    press Info
    expect_text Information "$disc/Info.txt"
    e2e_assert "the information text takes the focus, and that is announced" focus_after "$mark" "text|Information"
    e2e_assert_eq "$buttons" "$(joined "${client[@]}" showing 'push button')" \
        "with the information text shown, the titles are not"

    press Run
    e2e_assert "Run: the information text no longer shows" "${client[@]}" gone Information "$show_wait"
    e2e_assert_eq "$buttons_and_titles" \
        "$(joined "${client[@]}" showing 'push button')" "Run: the titles show again"

    mark=$(focus_mark)
    press Help
    expect_text "Help text" "$disc/Help.dat"
    e2e_assert "the help text's scroll bar takes the focus, and that is announced" \
        focus_after "$mark" "scroll bar|Help text"
    press "Close help"
    e2e_assert "Close help: the help screen slides away" "${client[@]}" gone "Help text" "$show_wait"
}

quitting() {
    press Quit
    if e2e_wait_unmapped "$id" 2; then
        e2e_pass "Quit: the window disappears at once"
        e2e_assert "Quit: the program still runs right after its window went away" kill -0 "$pid"
    else
        e2e_fail "Quit: the window disappears at once (it is still $(e2e_map_state "$id"))"
    fi
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "Quit: the program ends with status 0"
    else
        e2e_fail "Quit: the program ends a moment after its window went away"
    fi
    e2e_stop "$pid"
}

scrolled_list_focus() {
    local mark
    e2e_assert "lift: the list's scroll bar holds the focus from the start" wait_focused "scroll bar|Program list"
    press Info
    mark=$(focus_mark)
    press Run
    e2e_assert "lift: after Run the list's scroll bar has the focus again, and that is announced" \
        focus_after "$mark" "scroll bar|Program list"
    press Close
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "lift: Close ends the program with status 0"
    else
        e2e_fail "lift: Close ends the program"
    fi
    e2e_stop "$pid"
}

start_accessibility_bus
watch_focus
if start demo "$PELLOMIRE_SOURCE/demo/medium"; then
    tree_of_the_window
    launching_a_title
    information_and_help "$E2E_TMP/demo"
    quitting
fi
if start lift "$PELLOMIRE_SOURCE/demo/lift-medium"; then
    scrolled_list_focus
fi
e2e_finish
