# shellcheck shell=bash
# shellcheck disable=SC2034  # E2E_PID and E2E_STATUS are read by the sourcing script
# Running programs on a private X server: clean-up when the script ends, the
# processes it starts, the X server and a window manager, windows, screenshots,
# keys, and where the design puts the window's controls. Sourced by the end-to-end tests (tests/e2e/lib.sh), scripts/demo
# for its headless run and scripts/bench.
#
# E2E_TMP is a scratch folder of the script, removed when it ends; so are the
# X server and the processes started with e2e_start stopped.
#
# Every wait is bounded by a number of seconds and polls every 0.1 s.
# Functions that must change the script's own state (started processes, exit
# statuses) set E2E_* variables instead of printing, so that they are not run in
# a subshell.

E2E_XVFB_PID=
E2E_WM_PID=
E2E_PID=
E2E_STATUS=
# Global (-g) also where a function sources this file, as scripts/bench's
# main does: the clean-up at the end reads them after it has returned.
declare -ga E2E_CLEANUP=()
# Processes already waited for: their ids may belong to others by now.
declare -gA E2E_REAPED=()

# --- clean-up -------------------------------------------------------------

# e2e_on_exit CMD [ARG...]: runs the command when the script ends, the last
# registered first.
e2e_on_exit() {
    local quoted
    printf -v quoted '%q ' "$@"
    E2E_CLEANUP+=("$quoted")
}

# e2e_run_cleanup: runs the registered commands, the last registered first,
# once each.
e2e_run_cleanup() {
    local i
    for ((i = ${#E2E_CLEANUP[@]} - 1; i >= 0; i--)); do
        eval "${E2E_CLEANUP[i]}" >/dev/null 2>&1
    done
    E2E_CLEANUP=()
}

e2e__exit() {
    local status=$?
    trap - EXIT
    set +e
    e2e_run_cleanup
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

# e2e_wait_for TIMEOUT CMD [ARG...]: runs the command every 0.1 s until it
# succeeds; fails when it has not after TIMEOUT seconds. The command runs in
# this shell, so a function may set variables.
e2e_wait_for() {
    local deadline
    deadline=$(($(e2e__now) + ${1} * 1000000))
    shift
    until "$@"; do
        (($(e2e__now) < deadline)) || return 1
        sleep 0.1
    done
}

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
    openbox --sm-disable </dev/null >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_on_exit e2e_stop "$E2E_WM_PID"
    if ! e2e_wait_for 15 e2e__wm_ready_or_gone || ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
        echo "e2e: openbox did not start:" >&2
        cat "$E2E_TMP/openbox.log" >&2
        return 1
    fi
}

# e2e__wm_ready_or_gone: the window manager manages windows, or has ended,
# which ends the wait at once.
e2e__wm_ready_or_gone() {
    kill -0 "$E2E_WM_PID" 2>/dev/null || return 0
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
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

# --- the window's design ----------------------------------------------------

# e2e_rect NAME [INDEX]: prints "X Y W H", where the design puts the control
# NAME (element INDEX of its array, -1 or left out for no array) in the
# window, in pixels, with its containers at their design places; fails for
# a control that is not in $PELLOMIRE_DESIGN_RECTANGLES (by default the file
# that the build writes beside $PELLOMIRE_BINARY). The form itself is
# MainForm, at 0 0.
e2e_rect() {
    awk -v name="$1" -v i="${2:--1}" '
        $1 == name && $2 == i { print $3, $4, $5, $6; found = 1; exit }
        END { exit !found }' "${PELLOMIRE_DESIGN_RECTANGLES:-$(dirname "$PELLOMIRE_BINARY")/design-rectangles.txt}"
}

# e2e_middle "X Y W H": prints "X Y", the middle of the rectangle.
e2e_middle() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}
