# shellcheck shell=bash
# shellcheck disable=SC2034  # the E2E_* results are read by the sourcing script
# Helpers for the end-to-end tests, which drive the real program on a private
# X server. Sourced by the tests (and by scripts/demo for its headless run).
#
# CTest passes PELLOMIRE_BINARY (the built program), PELLOMIRE_SOURCE (the
# source tree) and PELLOMIRE_DESIGN_RECTANGLES (the window's controls in
# pixels, which the build writes with pellomire-design); run by hand, they
# default to build/pellomire of this tree and the file beside it.
#
# E2E_TMP is a scratch folder of the script, removed when it ends; so are the
# X server and the processes started with e2e_start stopped.
#
# Every wait is bounded by a number of seconds and polls every 0.1 s.
# Functions that must change the test's own state (started processes, exit
# statuses) set E2E_* variables instead of printing, so that they are not run in
# a subshell.

PELLOMIRE_SOURCE=${PELLOMIRE_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
PELLOMIRE_BINARY=${PELLOMIRE_BINARY:-$PELLOMIRE_SOURCE/build/pellomire}
PELLOMIRE_DESIGN_RECTANGLES=${PELLOMIRE_DESIGN_RECTANGLES:-$(dirname "$PELLOMIRE_BINARY")/design-rectangles.txt}
# The screen of the private X server that e2e_prepare starts, in pixels.
E2E_SCREEN_WIDTH=1024
E2E_SCREEN_HEIGHT=768

E2E_PASSED=0
E2E_FAILED=0
E2E_REPORTING=0
E2E_FINISHED=0
E2E_XVFB_PID=
E2E_WM_PID=
E2E_PID=
E2E_STATUS=
declare -a E2E_CLEANUP=()
# Processes already waited for: their ids may belong to others by now.
declare -A E2E_REAPED=()

# --- clean-up -------------------------------------------------------------

# e2e_on_exit CMD [ARG...]: runs the command when the script ends, the last
# registered first.
e2e_on_exit() {
    local quoted
    printf -v quoted '%q ' "$@"
    E2E_CLEANUP+=("$quoted")
}

e2e__exit() {
    local status=$? i
    trap - EXIT
    set +e
    if ((E2E_REPORTING && !E2E_FINISHED)); then
        E2E_FAILED=$((E2E_FAILED + 1))
        echo "FAIL: the test ended early (status $status)"
        ((status != 0)) || status=1
    fi
    for ((i = ${#E2E_CLEANUP[@]} - 1; i >= 0; i--)); do
        eval "${E2E_CLEANUP[i]}" >/dev/null 2>&1
    done
    if ((E2E_REPORTING && !E2E_FINISHED)); then
        echo "$E2E_PASSED passed, $E2E_FAILED failed"
    fi
    exit "$status"
}
trap e2e__exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The script's scratch folder, removed at the end.
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pellomire-e2e.XXXXXX")
e2e_on_exit rm -rf -- "$E2E_TMP"

# Microseconds on the wall clock, for deadlines.
e2e__now() { local t=${EPOCHREALTIME/[.,]/}; printf '%s\n' "$((10#$t))"; }

# --- processes ------------------------------------------------------------

# e2e_stop PID: ends a process that this script started: TERM, then KILL
# when it is still there after 5 s.
e2e_stop() {
    local pid=$1 i
    [[ -z ${E2E_REAPED[$pid]:-} ]] || return 0
    E2E_REAPED[$pid]=1
    if kill -TERM "$pid" 2>/dev/null; then
        for ((i = 0; i < 50; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# e2e_start DIR STDOUT STDERR CMD [ARG...]: starts the command in the
# background in DIR, its output into the two files; sets E2E_PID. The process
# is stopped at the end of the script if it still runs.
e2e_start() {
    local dir=$1 out=$2 err=$3
    shift 3
    (cd "$dir" && exec "$@") </dev/null >"$out" 2>"$err" &
    E2E_PID=$!
    e2e_on_exit e2e_stop "$E2E_PID"
}

# e2e_wait_exit PID TIMEOUT: waits for the process to end; sets E2E_STATUS to
# its exit status. Returns 1 (and leaves it running) when it is still there
# after TIMEOUT seconds.
e2e_wait_exit() {
    local pid=$1 deadline
    deadline=$(($(e2e__now) + ${2} * 1000000))
    while kill -0 "$pid" 2>/dev/null; do
        if (($(e2e__now) >= deadline)); then
            E2E_STATUS=
            return 1
        fi
        sleep 0.1
    done
    E2E_STATUS=0
    wait "$pid" || E2E_STATUS=$?
    E2E_REAPED[$pid]=1
}

# --- the X server ---------------------------------------------------------

# e2e_start_xvfb [WxHxD]: starts a private X server (default 1024x768x24) on a
# free display number, reachable only through its own cookie and not over
# TCP, and points DISPLAY and XAUTHORITY at it for this script and the
# programs it starts. The server is stopped at the end of the script.
e2e_start_xvfb() {
    local screen=${1:-1024x768x24} tmp=$E2E_TMP auth cookie number="" deadline
    auth=$tmp/Xauthority
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie of its file, whatever display it names.
    : >"$auth"
    xauth -q -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp -auth "$auth" -noreset \
        3>"$tmp/display" </dev/null >"$tmp/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_on_exit e2e_stop "$E2E_XVFB_PID"

    # Xvfb writes its display number once it accepts connections.
    deadline=$(($(e2e__now) + 15 * 1000000))
    until number=$(sed -n '1{/^[0-9][0-9]*$/p}' "$tmp/display" 2>/dev/null) && [[ -n $number ]]; do
        if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null || (($(e2e__now) >= deadline)); then
            echo "e2e: Xvfb did not start:" >&2
            cat "$tmp/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    xauth -q -f "$auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
    export DISPLAY=:$number XAUTHORITY=$auth
    # The program under test uses Qt's X11 platform on this server only.
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d ${XDG_RUNTIME_DIR:-} ]]; then
        mkdir -m 700 "$tmp/runtime"
        export XDG_RUNTIME_DIR=$tmp/runtime
    fi
}

# e2e_start_wm: starts the openbox window manager on the test's X server and
# waits until it manages windows; sets E2E_WM_PID. Stopped at the end.
e2e_start_wm() {
    local deadline
    openbox --sm-disable </dev/null >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_on_exit e2e_stop "$E2E_WM_PID"
    deadline=$(($(e2e__now) + 15 * 1000000))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$E2E_WM_PID" 2>/dev/null || (($(e2e__now) >= deadline)); then
            echo "e2e: openbox did not start:" >&2
            cat "$E2E_TMP/openbox.log" >&2
            return 1
        fi
        sleep 0.1
    done
}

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

# --- the window's design ----------------------------------------------------

# e2e_rect NAME [INDEX]: prints "X Y W H", where the design puts the control
# NAME (element INDEX of its array, -1 or left out for no array) in the
# window, in pixels, with its containers at their design places; fails for
# a control that is not in $PELLOMIRE_DESIGN_RECTANGLES. The form itself is
# MainForm, at 0 0.
e2e_rect() {
    awk -v name="$1" -v i="${2:--1}" '
        $1 == name && $2 == i { print $3, $4, $5, $6; found = 1; exit }
        END { exit !found }' "$PELLOMIRE_DESIGN_RECTANGLES"
}

# e2e_middle "X Y W H": prints "X Y", the middle of the rectangle.
e2e_middle() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}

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

# --- windows --------------------------------------------------------------

# e2e_windows NAME: prints the ids of the mapped windows whose name matches
# the extended regular expression NAME (as xdotool's --name), one a line.
e2e_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

# e2e_wait_window NAME TIMEOUT [PID]: waits until a window whose name matches
# NAME is mapped and prints its id. Fails after TIMEOUT seconds, or at once
# when process PID has ended.
e2e_wait_window() {
    local name=$1 pid=${3:-} deadline ids
    deadline=$(($(e2e__now) + ${2} * 1000000))
    while :; do
        ids=$(e2e_windows "$name")
        if [[ -n $ids ]]; then
            printf '%s\n' "${ids%%$'\n'*}"
            return 0
        fi
        if [[ -n $pid ]] && ! kill -0 "$pid" 2>/dev/null; then
            return 1
        fi
        (($(e2e__now) < deadline)) || return 1
        sleep 0.1
    done
}

# e2e_geometry ID: prints "X Y W H", the window's absolute upper-left corner
# and its size in pixels.
e2e_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (h == "") exit 1; print x, y, w, h }'
}

# e2e_wait_geometry ID "X Y W H" TIMEOUT: waits until the window has that
# geometry (a window may be moved just after it maps); prints the last
# geometry seen either way and fails when it never matched.
e2e_wait_geometry() {
    local id=$1 want=$2 deadline geometry
    deadline=$(($(e2e__now) + ${3} * 1000000))
    while :; do
        geometry=$(e2e_geometry "$id" 2>/dev/null) || geometry="(no window)"
        if [[ $geometry == "$want" ]] || (($(e2e__now) >= deadline)); then
            printf '%s\n' "$geometry"
            [[ $geometry == "$want" ]]
            return
        fi
        sleep 0.1
    done
}

# e2e_screenshot ID FILE: saves what the window shows as an image file.
e2e_screenshot() {
    import -silent -window "$1" "$2"
}

# e2e_image_spread FILE: prints the standard deviation of the image's pixel
# values, 0 for one flat colour, at most 0.5.
e2e_image_spread() {
    convert "$1" -format '%[fx:standard_deviation]' info:
}

# e2e_wait_picture ID FILE MIN TIMEOUT: takes screenshots of the window into
# FILE until their spread (e2e_image_spread) exceeds MIN, for a window that
# may not be painted yet when it maps. Prints the last spread; fails when it
# never exceeded MIN.
e2e_wait_picture() {
    local id=$1 file=$2 min=$3 deadline spread
    deadline=$(($(e2e__now) + ${4} * 1000000))
    while :; do
        spread=$(e2e_screenshot "$id" "$file" 2>/dev/null && e2e_image_spread "$file" 2>/dev/null) || spread=none
        if [[ $spread != none ]] && awk -v s="$spread" -v m="$min" 'BEGIN { exit !(s > m) }'; then
            printf '%s\n' "$spread"
            return 0
        fi
        if (($(e2e__now) >= deadline)); then
            printf '%s\n' "$spread"
            return 1
        fi
        sleep 0.1
    done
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

# e2e_key ID KEY...: gives the window the keyboard focus and types the keys
# (xdotool names: Return, Escape, h) through the X server's test extension, as
# a user's keyboard would.
e2e_key() {
    local id=$1
    shift
    if timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null; then
        xdotool key --clearmodifiers "$@"
    else
        xdotool key --window "$id" "$@"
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
}

# e2e_start_menu NAME PICTURE [MEDIUM]: stages MEDIUM (the demo medium unless
# named) in the test's folder NAME, starts the menu from its root, waits for
# its window (map_wait seconds, 30 unless set) and for its picture, saved to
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
