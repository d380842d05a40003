# shellcheck shell=bash
# shellcheck disable=SC2034  # the E2E_* results are read by the sourcing script
# Helpers for the end-to-end tests, which drive the real program on a private
# X server: media, checks and their counts, pictures and the pointer. The X
# server, processes, windows and keys come from scripts/lib/x_session.sh.
# Sourced by the tests.
#
# CTest passes PELLOMIRE_BINARY (the built program), PELLOMIRE_SOURCE (the
# source tree) and PELLOMIRE_DESIGN_RECTANGLES (the window's controls in
# pixels, which the build writes with pellomire-design); run by hand, they
# default to build/pellomire of this tree and the file beside it.

PELLOMIRE_SOURCE=${PELLOMIRE_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
PELLOMIRE_BINARY=${PELLOMIRE_BINARY:-$PELLOMIRE_SOURCE/build/pellomire}
PELLOMIRE_DESIGN_RECTANGLES=${PELLOMIRE_DESIGN_RECTANGLES:-$(dirname "$PELLOMIRE_BINARY")/design-rectangles.txt}
# The screen of the private X server that e2e_prepare starts, in pixels.
E2E_SCREEN_WIDTH=1024
E2E_SCREEN_HEIGHT=768

# A test started by hand runs in the same environment of its own as under
# ctest (tests/support/isolated: a private session bus, no display, its own
# runtime folder, locale and fonts): the script starts again in it.
if [[ -z ${PELLOMIRE_ISOLATED:-} && $0 == */tests/* ]]; then
    export PELLOMIRE_SOURCE PELLOMIRE_BINARY PELLOMIRE_DESIGN_RECTANGLES
    exec bash "$PELLOMIRE_SOURCE/tests/support/isolated" -- bash "$0" "$@"
fi

# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/x_session.sh"

# The longest waits of a test, in seconds: for Qt to start and map a window,
# for the program to end after it was told to, for a repaint after an input,
# and for a title's program to start after a click. A test sets its own after
# sourcing this file where it needs others.
map_wait=30
exit_wait=15
paint_wait=5
start_wait=20

E2E_PASSED=0
E2E_FAILED=0
E2E_REPORTING=0
E2E_FINISHED=0

# At the end of a test that counts its checks but did not finish, one more
# failure and the counts; then the clean-up.
e2e__test_exit() {
    local status=$?
    trap - EXIT
    set +e
    if ((E2E_REPORTING && !E2E_FINISHED)); then
        E2E_FAILED=$((E2E_FAILED + 1))
        echo "FAIL: the test ended early (status $status)"
        ((status != 0)) || status=1
    fi
    e2e_run_cleanup
    if ((E2E_REPORTING && !E2E_FINISHED)); then
        echo "$E2E_PASSED passed, $E2E_FAILED failed"
    fi
    exit "$status"
}
trap e2e__test_exit EXIT

# --- media ----------------------------------------------------------------

# e2e_stage_medium DEST [SRC]: makes DEST a fresh copy of the medium folder SRC
# (default: the demo medium) with $PELLOMIRE_BINARY in its root.
e2e_stage_medium() {
    local dest=$1 src=${2:-$PELLOMIRE_SOURCE/demo/medium}
    "$PELLOMIRE_SOURCE/scripts/stage-medium" --medium "$src" --binary "$PELLOMIRE_BINARY" "$dest" >/dev/null
}

# e2e_write_crlf FILE LINE...: writes the lines to FILE, each ended by CR LF.
e2e_write_crlf() {
    local file=$1
    shift
    printf '%s\r\n' "$@" >"$file"
}

# --- the self-contained medium ---------------------------------------------

# e2e_mapped_paths: the files named in the maps of a process on standard
# input, one a line, each once; a path is the rest of a line from its first
# "/" on (it may have blanks).
e2e_mapped_paths() { sed -n 's|^[^/]*\(/.*\)$|\1|p' | sort -u; }

# e2e_private_folder FILES: the private folder in memory that the menu's
# program was unpacked into, from the menu's mapped files; nothing when there
# is none.
e2e_private_folder() { sed -n 's|^\(/.*/pellomire\.[A-Za-z0-9]\{8\}\)/pellomire$|\1|p' <<<"$1" | head -n 1; }

# e2e_libraries_outside FILES FOLDER...: the shared libraries among the mapped
# FILES that lie in none of the folders.
e2e_libraries_outside() {
    local files=$1 folder
    local -a others=()
    shift
    for folder in "$@"; do others+=(-e "$folder/"); done
    grep -E '\.so(\.[0-9]+)*$' <<<"$files" | grep -v -F "${others[@]}" || true
}

# e2e_recorder OUT: a script for a title of the medium that writes to OUT (a
# path, or an expression of sh) what the program it is got: its variables,
# open files, mappings and signal masks.
e2e_recorder() {
    # shellcheck disable=SC2016  # expanded by the recording script
    printf '#!/bin/sh\nout=%s\n{ env; for fd in /proc/$$/fd/*; do readlink "$fd"; done; cat /proc/$$/maps; grep "^Sig" /proc/$$/status; } >"$out.part" && mv "$out.part" "$out"\n' "$1"
}

# e2e_open_folder: sets E2E_OPEN_FOLDER to a new folder that every user may
# enter (the test's own lets nobody else in), removed at the end.
e2e_open_folder() {
    E2E_OPEN_FOLDER=$(mktemp -d /tmp/pellomire-open.XXXXXX)
    e2e_on_exit rm -rf "$E2E_OPEN_FOLDER"
    chmod 755 "$E2E_OPEN_FOLDER"
}

# e2e_menu_shows NAME PID ERR PICTURE: the menu that process PID starts maps
# its window (id is set to it) and shows its pictures, saved as PICTURE; each
# a check of NAME. Fails, showing the standard error in ERR, when no window
# maps.
e2e_menu_shows() {
    local name=$1 pid=$2 err=$3 picture=$4 spread
    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "$name: the window maps; standard error:"
        sed 's/^/    /' "$err"
        return 1
    fi
    e2e_pass "$name: the window maps"
    if spread=$(e2e_wait_picture "$id" "$picture" 0.01 10); then
        e2e_pass "$name: the window shows its pictures (spread $spread)"
    else
        e2e_fail "$name: the window shows its pictures (spread $spread, $picture)"
    fi
}

# --- the window's design ----------------------------------------------------

# e2e_centred_window: prints "X Y W H", the menu's window as the design sizes
# it, centred on the screen of e2e_prepare.
e2e_centred_window() {
    local w h
    read -r _ _ w h < <(e2e_rect MainForm)
    echo "$(((E2E_SCREEN_WIDTH - w) / 2)) $(((E2E_SCREEN_HEIGHT - h) / 2)) $w $h"
}

# e2e_fitted_row N R: prints "X Y W H" of row R of the list area when it fits
# N programs: the area cut into N + 1 rows of equal height, each edge rounded
# on its own; row 0 stays empty and title i fills row i + 1.
e2e_fitted_row() {
    local x y w h
    read -r x y w h < <(e2e_rect ProgramsCont 0)
    awk -v n="$1" -v r="$2" -v x="$x" -v top="$y" -v w="$w" -v h="$h" 'BEGIN {
        pitch = h / (n + 1)
        y0 = int(top + pitch * r + 0.5); y1 = int(top + pitch * (r + 1) + 0.5)
        print x, y0, w, y1 - y0 }'
}

# e2e_motif_decorations ID: prints the decorations that the window asks of a
# window manager in its _MOTIF_WM_HINTS (0: none), or "unset" when it asks
# nothing about them.
e2e_motif_decorations() {
    local line
    local -a fields
    line=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null) || line=
    if [[ $line != *" = "* ]]; then
        echo unset
        return 0
    fi
    # flags, functions, decorations, input mode, status
    IFS=', ' read -r -a fields <<<"${line#* = }"
    if ((${#fields[@]} >= 3 && (fields[0] & 2))); then
        echo "$((fields[2]))"
    else
        echo unset
    fi
}

# --- results --------------------------------------------------------------

# The checks count and print their result and always return 0, so that a
# failed check does not end a script that runs under set -e; the waits above
# return non-zero when what they wait for does not come, for the test to skip
# what depends on it.

# e2e_begin: this script counts checks; it ends with "N passed, M failed"
# (printed by e2e_finish, or at an early end), exiting non-zero on failure.
e2e_begin() { E2E_REPORTING=1; }

e2e_pass() {
    E2E_PASSED=$((E2E_PASSED + 1))
    echo "ok: $*"
}

e2e_fail() {
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "FAIL: $*"
}

# e2e_assert_eq EXPECTED ACTUAL WHAT
e2e_assert_eq() {
    if [[ $1 == "$2" ]]; then
        e2e_pass "$3"
    else
        e2e_fail "$3: expected '$1', got '$2'"
    fi
}

# e2e_assert WHAT CMD [ARG...]: passes when the command succeeds.
e2e_assert() {
    local what=$1
    shift
    if "$@"; then
        e2e_pass "$what"
    else
        e2e_fail "$what"
    fi
}

# e2e_skip WHY: ends the script as skipped, saying why: status 77, which CTest
# counts as skipped for a test whose SKIP_RETURN_CODE is 77.
e2e_skip() {
    E2E_FINISHED=1
    echo "SKIP: $*"
    exit 77
}

# e2e_finish: prints the counts and ends the script, with status 1 when a
# check failed or none ran.
e2e_finish() {
    E2E_FINISHED=1
    echo "$E2E_PASSED passed, $E2E_FAILED failed"
    if ((E2E_FAILED > 0 || E2E_PASSED == 0)); then
        exit 1
    fi
    exit 0
}

# --- pictures and pointer -------------------------------------------------

# e2e_crop FILE "X Y W H" OUT: saves the rectangle of the image FILE (pixels,
# upper-left corner and size) as OUT.
e2e_crop() {
    local x y w h
    read -r x y w h <<<"$2"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage "$3"
}

# e2e_image_diff A B: prints the number of pixels in which two images of the
# same size differ (0 for equal images); fails when they cannot be compared.
e2e_image_diff() {
    local count size_a size_b
    # compare would search a smaller image inside a larger one.
    size_a=$(identify -format '%w %h' "$1" 2>/dev/null) || return 1
    size_b=$(identify -format '%w %h' "$2" 2>/dev/null) || return 1
    [[ $size_a == "$size_b" ]] || return 1
    # compare ends with status 1 for images that differ, 2 when it cannot
    # compare them; large counts may come in exponent notation.
    count=$(compare -metric AE "$1" "$2" null: 2>&1) || (($? == 1)) || return 1
    [[ $count =~ ^[0-9.e+]+$ ]] || return 1
    awk -v n="$count" 'BEGIN { printf "%d\n", n + 0.5 }'
}

# e2e_colour_count FILE R,G,B: prints how many pixels of the image have
# exactly that colour.
e2e_colour_count() {
    # One line a pixel: "X,Y: (R,G,B)  #RRGGBB  name".
    convert "$1" -alpha off -depth 8 txt:- | grep -c -F ": ($2) " || true
}

# e2e_wait_crop ID "X Y W H" REF OUT same|differs TIMEOUT: takes screenshots
# of the window until the rectangle of it (saved as OUT) is the same as the
# image REF, or differs from it; for a window that repaints a moment after
# the input that changes it. Prints the number of differing pixels last seen;
# fails when the wanted state never came.
e2e_wait_crop() {
    local id=$1 rect=$2 ref=$3 out=$4 want=$5 deadline diff shot
    deadline=$(($(e2e__now) + ${6} * 1000000))
    shot=$E2E_TMP/wait-crop-shot.png
    while :; do
        if e2e_screenshot "$id" "$shot" 2>/dev/null && e2e_crop "$shot" "$rect" "$out" 2>/dev/null &&
            diff=$(e2e_image_diff "$ref" "$out"); then
            if { [[ $want == same ]] && ((diff == 0)); } || { [[ $want == differs ]] && ((diff > 0)); }; then
                printf '%s\n' "$diff"
                return 0
            fi
        else
            diff=none
        fi
        if (($(e2e__now) >= deadline)); then
            printf '%s\n' "$diff"
            return 1
        fi
        sleep 0.1
    done
}

# e2e_changed_by ID "X Y W H" REST OUT TIMEOUT CMD [ARG...]: saves the
# rectangle of the window as REST, runs the command (input to the program)
# and waits until the rectangle (saved as OUT) differs from REST. Prints the
# number of pixels that changed; fails when it stays as it was.
e2e_changed_by() {
    local id=$1 rect=$2 rest=$3 out=$4 timeout=$5 shot=$E2E_TMP/changed-shot.png
    shift 5
    e2e_screenshot "$id" "$shot"
    e2e_crop "$shot" "$rect" "$rest"
    "$@"
    e2e_wait_crop "$id" "$rect" "$rest" "$out" differs "$timeout"
}

# e2e_hover ID "X Y W H" REST OUT TIMEOUT: e2e_changed_by the pointer moved
# onto the middle of the rectangle: what lies there lights up.
e2e_hover() {
    # shellcheck disable=SC2046  # two numbers
    e2e_changed_by "$@" e2e_pointer "$1" $(e2e_middle "$2")
}

# e2e_map_state ID: prints the window's map state as xwininfo says it
# (IsViewable, IsUnMapped, IsUnviewable), or "gone" when it no longer exists.
e2e_map_state() {
    local state
    state=$(xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $NF }') || state=
    printf '%s\n' "${state:-gone}"
}

# e2e_wait_unmapped ID TIMEOUT: waits until the window is no longer viewable
# (unmapped or destroyed); polls every 0.02 s, for a test that must see what
# follows right after. Fails after TIMEOUT seconds.
e2e_wait_unmapped() {
    local id=$1 deadline
    deadline=$(($(e2e__now) + ${2} * 1000000))
    while [[ $(e2e_map_state "$id") == IsViewable ]]; do
        (($(e2e__now) < deadline)) || return 1
        sleep 0.02
    done
}

# e2e_wait_no_window NAME TIMEOUT: waits until no mapped window's name
# matches NAME (as e2e_windows); fails after TIMEOUT seconds.
e2e_wait_no_window() {
    local deadline
    deadline=$(($(e2e__now) + ${2} * 1000000))
    while [[ -n $(e2e_windows "$1") ]]; do
        (($(e2e__now) < deadline)) || return 1
        sleep 0.1
    done
}

# e2e_pointer ID X Y: moves the pointer to the point X, Y of the window, as a
# user's mouse would (one motion event through the test extension).
e2e_pointer() {
    xdotool mousemove --window "$1" "$2" "$3"
}

# e2e_click ID X Y [BUTTON]: moves the pointer to the point of the window and
# clicks there with the button (default 1, the left one).
e2e_click() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.1
    xdotool click "${4:-1}"
}

# e2e_wait_still ID FILE TIMEOUT: takes screenshots of the window until two in
# a row, 0.1 s apart, are the same (an animation has ended); the last one is
# left in FILE. Fails after TIMEOUT seconds.
e2e_wait_still() {
    local id=$1 file=$2 deadline previous=$E2E_TMP/wait-still.png diff
    deadline=$(($(e2e__now) + ${3} * 1000000))
    e2e_screenshot "$id" "$previous" 2>/dev/null || true
    while :; do
        sleep 0.1
        if e2e_screenshot "$id" "$file" 2>/dev/null && diff=$(e2e_image_diff "$previous" "$file") &&
            ((diff == 0)); then
            return 0
        fi
        (($(e2e__now) < deadline)) || return 1
        cp -f "$file" "$previous" 2>/dev/null || true
    done
}

# e2e_prepare: the start of every test: the screenshot folder in $shots (beside
# the built program unless PELLOMIRE_E2E_OUTPUT names one), the program and the
# design's rectangles there, and a private X server of the e2e screen's size.
e2e_prepare() {
    shots=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
    mkdir -p "$shots"
    if [[ ! -x $PELLOMIRE_BINARY ]]; then
        e2e_fail "no program at $PELLOMIRE_BINARY"
        e2e_finish
    fi
    if [[ ! -r $PELLOMIRE_DESIGN_RECTANGLES ]]; then
        e2e_fail "no rectangles of the design at $PELLOMIRE_DESIGN_RECTANGLES"
        e2e_finish
    fi
    e2e_start_xvfb "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24"
    # Away from where the window will map, so that nothing starts hot.
    xdotool mousemove 0 0
}

# e2e_start_menu NAME PICTURE [MEDIUM]: stages MEDIUM (the demo medium unless
# named) in the test's folder NAME, starts the menu from its root, waits for
# its window (map_wait seconds) and for its picture, saved to
# PICTURE; sets id and pid. Fails, saying why, when no window or picture comes.
e2e_start_menu() {
    local disc=$E2E_TMP/$1 err=$E2E_TMP/$1.err spread
    e2e_stage_medium "$disc" "${3:-}"
    e2e_start "$disc" "$E2E_TMP/$1.out" "$err" ./pellomire
    pid=$E2E_PID
    if ! id=$(e2e_wait_window '^Pellomire$' "${map_wait:-30}" "$pid"); then
        e2e_fail "$1: the window maps; standard error:"
        sed 's/^/    /' "$err"
        return 1
    fi
    if ! spread=$(e2e_wait_picture "$id" "$2" 0.01 10); then
        e2e_fail "$1: the window shows its picture (spread $spread)"
        return 1
    fi
}
