#!/bin/sh
# Starts the Pellomire menu from the root of this medium; Linux desktops offer
# to run this file when the medium is inserted.
#
# The menu runs on the desktop's own Qt 6 when the desktop has one that the
# program can run on: those libraries come from the computer's own disk, often
# already in memory, while reading Qt from a disc takes many seconds. Only
# otherwise does it run on the Qt libraries bundled in .pellomire/ (when the
# medium has them). A medium may carry the menu for x86-64 and for ARM64
# computers: the launcher takes the one for the machine it runs on.
# PELLOMIRE_QT=system or PELLOMIRE_QT=bundled (in any letter case) skips the
# choice; the bundle is refused when others than its owner may write to it.
#
# A medium is often mounted without execute bits (a disc without Rock Ridge, a
# USB stick with FAT). Then this file still runs as "sh autorun.sh", and the
# program runs through the system's dynamic loader, which needs no execute bit
# on the file it loads. POSIX sh only (with local, which dash, busybox sh and
# bash all have): the desktop may have no bash.
#
# The functions come first; main, at the end, runs them. What they share is
# set by main and the set-up functions it calls first (pick_machine,
# read_medium_mount, name_bundle): the program for this machine, the medium's
# mount (medium_*), the bundle's names, the private folder in memory (memory
# and its places) and the loader found (loader).
# shellcheck disable=SC3043  # local: dash, busybox sh and bash all have it
set -u

# Set by scripts/make-medium on a medium with bundled libraries, for each
# machine that it carries the menu for: the program below the medium's root,
# the dynamic loader that it asks for, and the folder of its bundled libraries
# below the medium's root. All are empty on a medium without them, whose
# pellomire runs on the machine it was built for.
x86_64_program=
x86_64_loader=
x86_64_libs=
aarch64_program=
aarch64_loader=
aarch64_libs=

# escaped TEXT: the text with its control characters written as \xNN, as the
# menu writes what a medium supplies (a folder's name may hold a line feed).
escaped() {
    printf '%s' "$1" | od -An -v -tx1 | LC_ALL=C awk '
        BEGIN { for (i = 0; i < 16; i++) value[substr("0123456789abcdef", i + 1, 1)] = i }
        {
            for (i = 1; i <= NF; i++) {
                n = value[substr($i, 1, 1)] * 16 + value[substr($i, 2, 1)]
                if (n < 32 || n == 127) printf "\\x%02X", n
                else printf "%c", n
            }
        }'
}

# show_on_screen TEXT: shows the text in a window of its own where there is a
# display: a desktop starts this file where nobody reads standard error. The
# window stays when the launcher ends.
show_on_screen() {
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
    if command -v zenity >/dev/null 2>&1; then
        zenity --error --title=Pellomire --no-markup --text="$1" >/dev/null 2>&1 &
    elif command -v kdialog >/dev/null 2>&1; then
        kdialog --title Pellomire --error "$1" >/dev/null 2>&1 &
    elif [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
        xmessage -title Pellomire -center "$1" >/dev/null 2>&1 &
    fi
}

fail() {
    local message
    message="autorun.sh: $(escaped "$*")"
    printf '%s\n' "$message" >&2
    show_on_screen "$message"
    exit 1
}

# enter_root: enters the medium's root, this file's folder. The menu finds
# autorun.inf from its current folder, so it starts there. $PWD, not $(pwd),
# names it from then on: a command's output loses the line feeds at its end,
# which a folder's name may have.
enter_root() {
    local here
    case $0 in
        */*) here=${0%/*} ;;
        *) here=. ;;
    esac
    case $here in
        '') here=/ ;;
        -*) here=./$here ;;
    esac
    cd "$here" || fail "cannot enter the folder $here"
}

# pick_machine: sets machine to this machine's name, as uname -m gives it,
# and program_file (below the root), bundle_loader and bundle_libs to its
# part of the medium. Ends the launcher, saying which machines the medium
# serves, on any other.
pick_machine() {
    local carried
    machine=$(uname -m 2>/dev/null) || machine=unknown
    case $machine in
        x86_64 | amd64) program_file=$x86_64_program bundle_loader=$x86_64_loader bundle_libs=$x86_64_libs ;;
        aarch64 | arm64) program_file=$aarch64_program bundle_loader=$aarch64_loader bundle_libs=$aarch64_libs ;;
        *) program_file='' bundle_loader='' bundle_libs='' ;;
    esac
    if [ -z "$x86_64_program$aarch64_program" ]; then
        program_file=pellomire
    elif [ -z "$program_file" ]; then
        carried=
        [ -z "$x86_64_program" ] || carried="x86-64 (x86_64)"
        [ -z "$aarch64_program" ] || carried="${carried:+$carried and }ARM64 (aarch64)"
        fail "this medium carries the menu for $carried computers only; this computer is ${machine:-unknown}"
    fi
    [ -f "./$program_file" ] || fail "no program $program_file in $PWD"
}

# mount_info [FOLDER]: of the mount that holds FOLDER (the current folder by
# default), its file system type, a blank, its options as /proc/self/mountinfo
# gives them (the mount's own, then the file system's, separated by commas), a
# blank and its mount point; two blanks alone where that file is missing.
mount_info() {
    local physical
    [ -r /proc/self/mountinfo ] || { echo '  '; return 0; }
    physical=$(cd "${1:-.}" 2>/dev/null && pwd -P && echo .) || { echo '  '; return 0; }
    physical=${physical%?.}
    folder=$physical LC_ALL=C awk '
        function unescape(s,   out, i) {
            out = ""
            for (i = 1; i <= length(s); i++) {
                if (substr(s, i, 1) == "\\" && substr(s, i + 1, 3) ~ /^[0-7][0-7][0-7]$/) {
                    out = out sprintf("%c", substr(s, i + 1, 1) * 64 + substr(s, i + 2, 1) * 8 + substr(s, i + 3, 1))
                    i += 3
                } else {
                    out = out substr(s, i, 1)
                }
            }
            return out
        }
        {
            point = unescape($5)
            dir = ENVIRON["folder"]
            if (point != "/" && dir != point && substr(dir, 1, length(point) + 1) != point "/") next
            if (length(point) < best) next
            best = length(point)
            mount_point = point
            options = $6
            type = ""
            for (i = 7; i <= NF; i++) if ($i == "-") { type = $(i + 1); options = options "," $(i + 3); break }
        }
        END { print type " " options " " mount_point }' /proc/self/mountinfo
}

# read_medium_mount: sets medium_type, medium_options (between commas),
# medium_mount_point and medium_noexec (1 when mounted noexec) for the mount
# of the current folder. A medium mounted noexec runs no program from its
# files, not even through the dynamic loader, which could only say "failed to
# map segment" where nobody sees it. The copies in memory (below) run there.
read_medium_mount() {
    local info
    info=$(mount_info)
    medium_type=${info%% *}
    info=${info#* }
    medium_options=,${info%% *},
    medium_mount_point=${info#* }
    medium_noexec=
    case $medium_options in
        *,noexec,*) medium_noexec=1 ;;
    esac
}

# find_loader: sets loader to the system's dynamic loader for the program.
find_loader() {
    local candidates
    candidates=$bundle_loader
    if [ -z "$candidates" ] && command -v readelf >/dev/null 2>&1; then
        candidates=$(readelf -l "./$program_file" 2>/dev/null |
            sed -n 's/.*Requesting program interpreter: \([^]]*\)].*/\1/p')
    fi
    # Otherwise the usual places of the loader for this machine's architecture.
    case $machine in
        x86_64 | amd64) candidates="$candidates /lib64/ld-linux-x86-64.so.2 /lib/x86_64-linux-gnu/ld-linux-x86-64.so.2" ;;
        aarch64 | arm64) candidates="$candidates /lib/ld-linux-aarch64.so.1 /lib/aarch64-linux-gnu/ld-linux-aarch64.so.1" ;;
        armv7* | armv6* | armhf) candidates="$candidates /lib/ld-linux-armhf.so.3 /lib/arm-linux-gnueabihf/ld-linux-armhf.so.3" ;;
        i?86) candidates="$candidates /lib/ld-linux.so.2 /lib/i386-linux-gnu/ld-linux.so.2" ;;
        riscv64) candidates="$candidates /lib/ld-linux-riscv64-lp64d.so.1" ;;
        ppc64le) candidates="$candidates /lib64/ld64.so.2" ;;
        s390x) candidates="$candidates /lib/ld64.so.1" ;;
    esac
    for loader in $candidates; do
        [ -x "$loader" ] && return 0
    done
    loader=
    return 1
}

# resolves FILE: whether the loader finds every library that FILE needs, in
# the versions it needs (Qt marks each minor release in its symbol versions,
# so an older Qt shows as a version not found). Sets listing to the loader's
# list of them.
resolves() {
    listing=$("$loader" --list "$1" 2>&1) || return 1
    case $listing in
        *"not found"*) return 1 ;;
    esac
    return 0
}

# platform_plugins: the file names of the platform plugins that Qt will try
# here, as patterns: the ones QT_QPA_PLATFORM names, else X11 where there is an
# X server (the program asks for it there), else Wayland.
platform_plugins() {
    local rest name
    if [ -n "${QT_QPA_PLATFORM:-}" ]; then
        rest=$QT_QPA_PLATFORM
        while [ -n "$rest" ]; do
            name=${rest%%;*}
            case $rest in
                *\;*) rest=${rest#*;} ;;
                *) rest= ;;
            esac
            name=${name%%:*}
            case $name in
                '') ;;
                xcb) echo libqxcb.so ;;
                wayland) echo 'libqwayland-*.so' ;;
                *) echo "libq$name.so" ;;
            esac
        done
    elif [ -n "${DISPLAY:-}" ]; then
        echo libqxcb.so
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo 'libqwayland-*.so'
    else
        echo libqxcb.so
    fi
}

# desktop_qt_serves PROGRAM: whether the desktop's libraries serve the
# program: the loader finds all that it needs, and the Qt it finds has a
# platform plugin for this desktop (whose libraries are found too) and the
# image plugins for the menu's pictures (JPEG and ICO).
desktop_qt_serves() {
    local gui dirs rest patterns platform jpeg ico dir pattern file
    resolves "$1" || return 1
    gui=$(printf '%s\n' "$listing" |
        sed -n 's/^[[:space:]]*libQt6Gui\.so\.6 => \(.*\) (0x[0-9a-fA-F]*)$/\1/p')
    [ -n "$gui" ] || return 1
    # Qt's plugin folder lies beside its libraries on the distributions we
    # know; QT_PLUGIN_PATH adds folders before it.
    dirs=
    rest=${QT_PLUGIN_PATH:-}
    while [ -n "$rest" ]; do
        dirs="$dirs${rest%%:*}:"
        case $rest in
            *:*) rest=${rest#*:} ;;
            *) rest= ;;
        esac
    done
    dirs="$dirs${gui%/*}/qt6/plugins:"
    patterns=$(platform_plugins)
    platform="" jpeg="" ico=""
    while [ -n "$dirs" ]; do
        dir=${dirs%%:*}
        dirs=${dirs#*:}
        [ -n "$dir" ] || continue
        [ -f "$dir/imageformats/libqjpeg.so" ] && jpeg=1
        [ -f "$dir/imageformats/libqico.so" ] && ico=1
        [ -n "$platform" ] && continue
        for pattern in $patterns; do
            for file in "$dir"/platforms/$pattern; do
                if [ -f "$file" ] && resolves "$file"; then
                    platform=$file
                    break 2
                fi
            done
        done
    done
    [ -n "$platform" ] && [ -n "$jpeg" ] && [ -n "$ico" ]
}

# name_bundle: sets the names of this machine's bundle folder below the
# medium's root (bundle), of the folder that holds the bundles of all
# machines (bundle_top), of what scripts/make-medium packs into it (packed_*)
# and of the bundled loader (loader_name): the dynamic loader, the C library and xz,
# compressed with gzip, which every system has, for a system without xz; the
# program and the Qt it starts on (with the X11 platform and every library
# they need, the loader and C library too) compressed with xz, each to be read
# in one stream and unpacked into memory; Qt's Wayland parts apart, unpacked
# only for Wayland; and ICU's data, which the menu reads a few pages of, as a
# plain library file that is mapped from the medium, and compressed for a
# medium mounted noexec, where it cannot be.
name_bundle() {
    bundle=${bundle_libs%/*}
    bundle_top=${bundle_libs%%/*}
    packed_boot=$bundle/boot.tar.gz
    packed_program=$bundle/pellomire.xz
    packed_qt=$bundle/qt.tar.xz
    packed_wayland=$bundle/wayland.tar.xz
    packed_icu=$bundle/icu.tar.xz
    # The bundled loader's name: the one the program asks for.
    loader_name=${bundle_loader##*/}
}

# A bundle of plain library files, or a packed one.
has_bundle() { [ -n "$bundle_libs" ] && [ -f "$bundle_libs/libQt6Core.so.6" ]; }
has_packed_bundle() {
    [ -n "$bundle_libs" ] && [ -f "$packed_boot" ] && [ -f "$packed_qt" ] && [ -f "$packed_program" ]
}

# --- copies in memory -----------------------------------------------------
#
# A disc delivers a few MB a second and takes a seek for every request: the
# libraries that the loader maps page by page would be read in hundreds of
# scattered requests. So the launcher reads each packed file in one stream of
# large direct reads, unpacks it into a private folder in memory and runs the
# menu from there. The folder is removed when the menu ends, and by the next
# start of any medium's launcher when this one was killed. The menu gets the
# folder through the loader's options and one variable that it removes at
# once; the programs it starts inherit none of it.

# each_place COMMAND: runs COMMAND PLACE for each folder that may hold the
# private folder, in the order they are tried: the user's runtime folder (in
# memory, the user's own), /dev/shm, the temporary folder; until COMMAND
# succeeds, which each_place then does too.
each_place() {
    local place
    for place in "${XDG_RUNTIME_DIR:-}" /dev/shm "${TMPDIR:-/tmp}"; do
        case $place in /*) ;; *) continue ;; esac
        "$1" "$place" && return 0
    done
    return 1
}

# usable_place PLACE: prints PLACE when programs may run from it and nobody
# but the user can tamper with what is made in it: a folder of the user's own
# that nobody else may write to, or a system folder (root's) with the sticky
# bit, where nobody may rename or remove another user's entries. Another
# user's runtime or temporary folder, as su without - leaves them, is none.
usable_place() {
    local place_mode place_owner place_info
    # The loader's library path cannot hold ":", ";" or "$"; the list of
    # places is split at blanks.
    case $1 in *[:\;\$\ \	]* | *"
"*) return 1 ;; esac
    if [ ! -d "$1" ] || [ ! -w "$1" ] || [ -L "$1" ]; then return 1; fi
    place_mode=$(stat -c '%u %a' "$1" 2>/dev/null) || return 1
    place_owner=${place_mode% *} place_mode=${place_mode#* }
    if [ "$place_owner" = "$(id -u)" ] && [ $((0$place_mode & 022)) = 0 ]; then
        :
    elif [ "$place_owner" != 0 ] || [ $((0$place_mode & 01000)) = 0 ]; then
        return 1
    fi
    place_info=$(mount_info "$1")
    place_info=${place_info#* }
    case ,${place_info%% *}, in
        *,noexec,* | *,ro,*) return 1 ;;
    esac
    printf '%s\n' "$1"
}

# memory_place: prints the first place that programs may run from.
memory_place() { each_place usable_place; }

# in_use FOLDER: whether a launcher or menu listed in FOLDER/pids still runs.
in_use() {
    local pid
    while read -r pid; do
        case $pid in '' | *[!0-9]*) continue ;; esac
        running "$pid" && return 0
    done <"$1/pids"
    return 1
}

# running PID: whether the process runs; one that has ended but is not yet
# reaped (a zombie) does not.
running() {
    local state
    kill -0 "$1" 2>/dev/null || return 1
    state=$(sed -n 's/^.*) \(.\).*$/\1/p' "/proc/$1/stat" 2>/dev/null)
    [ "$state" != Z ]
}

# remove_stale_in PLACE: removes the private folders in PLACE that this
# user's killed launchers left: named as mktemp names them, with the marker
# first in their list, and none of its processes running; a launcher killed
# before it wrote its list leaves an empty folder, which goes once it is a
# minute old. Nothing else of the user's is touched. Fails, so that
# each_place goes on.
remove_stale_in() {
    local old
    for old in "$1"/pellomire.????????; do
        if [ ! -d "$old" ] || [ ! -O "$old" ] || [ -L "$old" ]; then continue; fi
        if [ -f "$old/pids" ] && [ ! -L "$old/pids" ] && [ "$(head -n 1 "$old/pids" 2>/dev/null)" = "$folder_marker" ]; then
            in_use "$old" || rm -rf "$old"
        elif [ -n "$(find "$old" -prune -empty -mmin +1 2>/dev/null)" ]; then
            rmdir "$old" 2>/dev/null
        fi
    done
    return 1
}

# read_stream FILE: writes FILE to standard output, read in large direct
# requests where its file system allows them (they bypass the page cache,
# which would split them), else as usual.
read_stream() {
    if dd if="$1" of=/dev/null bs=4096 count=0 iflag=direct 2>/dev/null; then
        dd if="$1" bs=1M iflag=direct 2>/dev/null
    else
        cat "$1"
    fi
}

# unpack FILE DECOMPRESS: unpacks the packed tar file FILE into the private
# folder, decompressed by the command DECOMPRESS; fails when any part of it
# fails: the read, the decompression (its status is kept in a file, as a
# pipeline's status is its last command's) or a write into a full folder. The
# packer puts the file "complete" last, so a stream cut short shows too.
unpack() {
    rm -f "$memory/complete" "$memory/status"
    read_stream "$1" | { "$2"; { echo "$?" >"$memory/status"; } 2>/dev/null; } | tar -xf - -C "$memory" 2>/dev/null &&
        [ -f "$memory/complete" ] && [ "$(cat "$memory/status" 2>/dev/null)" = 0 ]
}

gunzip_stream() { gzip -dc; }

# unxz_stream: decompresses standard input with the system's xz, else with
# the bundle's (unpacked from the boot archive first, by to_memory).
unxz_stream() {
    if [ -n "$system_xz" ]; then
        xz -dc
    else
        "$memory/lib/$loader_name" --library-path "$memory/lib" "$memory/bin/xz" -dc
    fi
}

# memory_missing: prints what this computer lacks to run the menu from
# memory; nothing when it lacks nothing.
memory_missing() {
    if ! command -v gzip >/dev/null 2>&1 || ! command -v tar >/dev/null 2>&1; then
        echo "the programs gzip and tar"
    elif ! memory_place >/dev/null; then
        echo "a folder in memory or for temporary files where programs may run"
    fi
}

# fill ITEM: puts ITEM into the private folder: "program" (unpacked from
# its packed file) or a packed tar file of the bundle. Fails as unpack does.
fill() {
    case $1 in
        program) read_stream "$packed_program" | unxz_stream >"$memory/pellomire" && chmod 700 "$memory/pellomire" ;;
        "$packed_boot") unpack "$1" gunzip_stream ;;
        *) unpack "$1" unxz_stream ;;
    esac
}

# list_usable PLACE: prints PLACE when it is usable; fails, so that
# each_place goes on.
list_usable() {
    usable_place "$1"
    return 1
}

# new_folder: makes the private folder anew in the next place left, the
# marker first in its list, and removes the one before; fails when no place
# is left.
new_folder() {
    local where
    [ -z "$memory" ] || rm -rf "$memory"
    memory=
    while [ -n "$places_left" ]; do
        where=${places_left%% *}
        places_left=${places_left#"$where"}
        places_left=${places_left# }
        tried="$tried $where"
        memory=$(umask 077 && mktemp -d "$where/pellomire.XXXXXXXX" 2>/dev/null) || { memory=; continue; }
        # One write, so that no other launcher ever sees the marker alone.
        if printf '%s\n%s\n' "$folder_marker" "$$" >"$memory/pids" 2>/dev/null; then
            return 0
        fi
        rm -rf "$memory"
        memory=
    done
    return 1
}

# into_memory ITEM: adds ITEM to the private folder. Where that fails (its
# place is full), the folder is made anew in the next place and filled again
# with all it held; when no place will do, the launcher says so on the screen.
into_memory() {
    local item
    while ! fill "$1"; do
        while :; do
            new_folder || fail "cannot unpack $PWD/$1 into memory: the file is damaged, or there is no room for it in any of the folders tried ($tried )"
            for item in $unpacked; do
                fill "$item" || continue 2
            done
            break
        done
    done
    unpacked="$unpacked $1"
}

# to_memory: makes the private folder and copies the program into it.
to_memory() {
    each_place remove_stale_in || true
    places_left=$(each_place list_usable | tr '\n' ' ')
    trap 'rm -rf "$memory"' EXIT
    trap 'on_signal' HUP INT TERM
    new_folder || fail "cannot make a private folder in any of the folders tried ($tried )"
    # Without the system's xz, the bundle's unpacks the rest.
    [ -n "$system_xz" ] || into_memory "$packed_boot"
    into_memory program
}

# A signal before the menu runs ends the launcher; one while it runs is passed
# on, and the launcher ends with the menu.
on_signal() {
    [ -n "$menu" ] || exit 1
    kill -TERM "$menu" 2>/dev/null
}

# run_from_memory COMMAND...: runs the menu, waits for it to end, removes the
# private folder and ends with the menu's status.
run_from_memory() {
    local status
    "$@" &
    menu=$!
    echo "$menu" >>"$memory/pids"
    while :; do
        wait "$menu"
        status=$?
        kill -0 "$menu" 2>/dev/null || break
    done
    exit "$status"
}

# argv0_works: whether the system's loader can tell the program its name on
# the medium (glibc 2.33 and later), which the menu takes for its own folder;
# asked of the loader once.
argv0_works() {
    if [ -z "$argv0_answer" ]; then
        argv0_answer=no
        if "$loader" --help 2>/dev/null | grep -q -e '--argv0'; then argv0_answer=yes; fi
    fi
    [ "$argv0_answer" = yes ]
}

# system_serves PROGRAM: whether the menu can run on the desktop's own
# libraries and Qt, through the system's loader. A copy in memory, or a
# program that lies elsewhere than the root, is told its name there through
# the loader.
system_serves() {
    find_loader && desktop_qt_serves "$1" || return 1
    if [ -z "$memory" ] && at_root; then return 0; fi
    argv0_works
}

# at_root: whether this machine's program is the root's pellomire.
at_root() { [ "$program_file" = pellomire ]; }

# closed_way [FOLDER]: whether a folder from FOLDER (the medium's root by
# default) up to / lets no other user through: one of root's or the user's own
# that gives others no search permission, nor its group, unless that is root's
# group or the user's own private one (as /media/USER, where desktops mount
# media, or a home folder).
closed_way() {
    local dir uid private_group mode owner group
    dir=${1:-$(pwd -P)} || return 1
    uid=$(id -u)
    private_group=
    [ "$(id -gn 2>/dev/null)" != "$(id -un 2>/dev/null)" ] || private_group=$(id -g)
    while :; do
        mode=$(stat -L -c '%a %u %g' "$dir" 2>/dev/null) || mode=
        owner=${mode#* } mode=${mode%% *}
        group=${owner#* } owner=${owner%% *}
        if [ -n "$mode" ] && { [ "$owner" = 0 ] || [ "$owner" = "$uid" ]; } && [ $((0$mode & 1)) = 0 ]; then
            if [ $((0$mode & 8)) = 0 ] || [ "$group" = 0 ] || [ "$group" = "$private_group" ]; then
                return 0
            fi
        fi
        [ "$dir" != / ] || return 1
        dir=${dir%/*}
        [ -n "$dir" ] || dir=/
    done
}

# closed_above_mount: closed_way from the folder that holds the medium's mount
# point, for a mount whose own modes say nothing.
closed_above_mount() {
    local above
    case $medium_mount_point in /?*) ;; *) return 1 ;; esac
    above=${medium_mount_point%/*}
    closed_way "${above:-/}"
}

# is_fuse: whether the medium is a FUSE mount, which only the user who mounted
# it may enter unless it is mounted with allow_other.
is_fuse() {
    case $medium_type in fuse | fuse.* | fuseblk) return 0 ;; esac
    return 1
}

# open_to_others: prints the first folder or file of the bundles (links
# followed) that another user of this computer can in fact write to, their
# own folder included; nothing when there is none. Nobody can where
# the medium is mounted read-only, where it is a FUSE mount without
# allow_other, or where a folder on the way to it lets nobody else through.
open_to_others() {
    case $medium_options in
        *,ro,*) return 0 ;;
    esac
    if is_fuse; then
        case $medium_options in *,allow_other,*) ;; *) return 0 ;; esac
        # Without default_permissions the kernel checks no mode bits there:
        # every user who reaches it may write what the mounting user may.
        case $medium_options in
            *,default_permissions,*) ;;
            *) closed_above_mount || printf '%s\n' "./$bundle_top"; return 0 ;;
        esac
    fi
    closed_way && return 0
    find -L "./$bundle_top" \( -perm -0020 -o -perm -0002 \) -print 2>/dev/null | head -n 1
}

# refusal OPEN: why the bundle is refused, OPEN being what others may write
# to, in the words of its file system.
refusal() {
    local why
    why="refusing the bundled libraries in $PWD/$bundle: other users of this computer may write to $1"
    if is_fuse; then
        echo "$why, as the medium is mounted through FUSE with the option allow_other and its folders let everyone through; mount it without allow_other, or below a folder of your own that others cannot enter, or copy the medium to a folder of your own"
        return
    fi
    case $medium_type in
        vfat | msdos | exfat | ntfs | ntfs3 | iso9660 | udf)
            echo "$why: a $medium_type file system keeps no permissions of its own, and this one is mounted so that everyone may write to it and reach it; mount it for your user alone (as a desktop does, below /media/$(id -un 2>/dev/null)), or with the options uid=$(id -u),umask=077, or copy the medium to a folder of your own" ;;
        *)
            echo "$why; remove their write permission (chmod go-w) or copy the medium to a folder of your own" ;;
    esac
}

# keep_aside NAME...: hands each variable NAME that is set to the menu as
# PELLOMIRE_KEEP_NAME instead: it would lead the bundled Qt to the plugins of
# another Qt, or the bundled loader to a library of the computer's, built for
# another C library; the menu gives it back to the programs it starts. The
# names are the launcher's own.
keep_aside() {
    local name
    for name in "$@"; do
        eval "[ -n \"\${$name+x}\" ]" || continue
        eval "PELLOMIRE_KEEP_$name=\$$name; export PELLOMIRE_KEEP_$name; unset $name"
    done
}

# start_on_system_qt ARG...: starts the menu on the desktop's own Qt, from
# the copy in memory where there is one and the loader can name the
# program's file on the medium, else from the medium. Does not return.
start_on_system_qt() {
    if [ -n "$memory" ] && find_loader && argv0_works; then
        run_from_memory "$loader" --argv0 "$PWD/pellomire" "$memory/pellomire" "$@"
    fi
    # A loader that cannot name the program's file runs it from the medium.
    if [ -n "$memory" ]; then
        [ -z "$medium_noexec" ] || fail "cannot start the menu on the desktop's Qt from $PWD: the medium is mounted noexec, and this computer's dynamic loader cannot run a copy in memory (it lacks --argv0, glibc 2.33 or later)"
        rm -rf "$memory"
        memory=
    fi
    if at_root && [ -x ./pellomire ]; then
        exec ./pellomire "$@"
    fi
    find_loader || fail "cannot start $PWD/$program_file: it is not executable and no dynamic loader was found"
    if ! at_root; then
        argv0_works || fail "cannot start the menu on the desktop's Qt from $PWD: this computer's dynamic loader cannot tell $program_file its folder (it lacks --argv0, glibc 2.33 or later)"
        exec "$loader" --argv0 "$PWD/pellomire" "./$program_file" "$@"
    fi
    exec "$loader" ./pellomire "$@"
}

# start_on_bundled_qt OPEN ARG...: starts the menu on the bundled libraries,
# refused when OPEN names what other users may write to. Does not return.
#
# The bundled libraries, through the bundled loader and its own option rather
# than LD_LIBRARY_PATH, which the programs started from the menu would inherit:
# they run on the system's own loader and libraries. The medium's libraries
# are named through the menu's current folder, which is the root: the loader
# splits its path at ":" and ";" and expands "$", and a root's own name may
# have these or be longer than a path may be, where the loader would take a
# library of the computer's instead. The bundled Qt finds its plugins below
# the root by itself, or in the copy in memory, which the menu is told of.
# Another user who may write to the bundle could put code of theirs into the
# menu, and into what it starts.
start_on_bundled_qt() {
    local libs
    [ -z "$1" ] || fail "$(refusal "$1")"
    shift
    libs=/proc/self/cwd/$bundle_libs
    keep_aside QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH LD_PRELOAD
    if [ -n "$memory" ]; then
        into_memory "$packed_qt"
        case $(platform_plugins) in
            *wayland*) [ ! -f "$packed_wayland" ] || into_memory "$packed_wayland" ;;
        esac
        if [ -n "$medium_noexec" ]; then
            into_memory "$packed_icu"
        fi
        PELLOMIRE_QT_PLUGINS=$memory
        export PELLOMIRE_QT_PLUGINS
        run_from_memory "$memory/lib/$loader_name" --library-path "$memory/lib:$libs" \
            --argv0 "$PWD/pellomire" "$memory/pellomire" "$@"
    fi
    # A plain bundle: its own loader where it has one that may run, else the system's.
    loader=$bundle_libs/$loader_name
    if [ -z "$loader_name" ] || [ ! -x "$loader" ]; then
        find_loader || fail "cannot start $PWD/$program_file: no dynamic loader was found"
    fi
    at_root || exec "$loader" --library-path "$libs" --argv0 "$PWD/pellomire" "./$program_file" "$@"
    exec "$loader" --library-path "$libs" ./pellomire "$@"
}

main() {
    local choice use open missing program
    enter_root
    pick_machine
    read_medium_mount
    name_bundle
    # The private folder in memory (empty while there is none), the places
    # where it may still be made (separated by blanks), those tried so far,
    # and what it holds, in the order it was put there.
    memory=
    places_left=
    tried=
    unpacked=
    # The first line of the list of processes in a private folder, written
    # before anything else: only a folder that has it is one of a launcher's.
    folder_marker="pellomire launcher"
    # The menu's process once it runs; the dynamic loader found and its
    # answer about --argv0; the list of libraries of the last resolves.
    menu=
    loader=
    argv0_answer=
    listing=
    system_xz=
    if command -v xz >/dev/null 2>&1; then system_xz=1; fi

    # The choice is spelt in any letter case; any other value is a mistake that
    # must not go unnoticed.
    choice=$(printf '%s' "${PELLOMIRE_QT:-}" | tr '[:upper:]' '[:lower:]')
    case $choice in
        system | bundled | '') ;;
        *) fail "PELLOMIRE_QT is \"${PELLOMIRE_QT:-}\": it takes system or bundled, or nothing to let the launcher choose" ;;
    esac
    if [ "$choice" = bundled ] && ! has_packed_bundle && ! has_bundle; then
        fail "PELLOMIRE_QT=${PELLOMIRE_QT:-}, but this medium has no bundled libraries"
    fi

    # A packed medium runs from memory where this computer can unpack it, else
    # from its plain files where it has them; never from a bundle that others may
    # write to (start_on_bundled_qt).
    program=./$program_file
    missing=
    open=$(open_to_others)
    if has_packed_bundle && [ -z "$open" ]; then
        missing=$(memory_missing)
        if [ -z "$missing" ]; then
            to_memory
            program=$memory/pellomire
        fi
    fi

    use=$choice
    if [ -z "$use" ]; then
        use=system
        if [ -n "$memory" ] || has_packed_bundle || has_bundle; then
            system_serves "$program" || use=bundled
        fi
    fi
    if [ -z "$memory" ] && [ -n "$medium_noexec" ]; then
        fail "cannot start the menu: the medium in $PWD is mounted with the option noexec, which lets no program on it run${missing:+, and this computer lacks $missing to run it from memory}; mount it without noexec (a desktop mounts a medium so when it is inserted)"
    fi
    if [ "$use" = bundled ] && [ -z "$open" ] && [ -z "$memory" ] && ! has_bundle; then
        fail "cannot start the menu from $PWD on its bundled Qt: this computer lacks $missing"
    fi

    if [ "$use" = system ]; then
        start_on_system_qt "$@"
    fi
    start_on_bundled_qt "$open" "$@"
}

main "$@"
