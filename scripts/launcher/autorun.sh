#!/bin/sh
# Starts the Pellomire menu from the root of this medium; Linux desktops offer
# to run this file when the medium is inserted.
#
# The menu runs on the desktop's own Qt 6 when the desktop has one that the
# program can run on: those libraries come from the computer's own disk, often
# already in memory, while reading Qt from a disc takes many seconds. Only
# otherwise does it run on the Qt libraries bundled in .pellomire/ (when the
# medium has them). PELLOMIRE_QT=system or PELLOMIRE_QT=bundled (in any letter
# case) skips the choice; the bundle is refused when others than its owner may
# write to it.
#
# A medium is often mounted without execute bits (a disc without Rock Ridge, a
# USB stick with FAT). Then this file still runs as "sh autorun.sh", and the
# program runs through the system's dynamic loader, which needs no execute bit
# on the file it loads. POSIX sh only: the desktop may have no bash.

# Set by scripts/make-medium on a medium with bundled libraries: the dynamic
# loader that the program asks for, and the folder of the bundled libraries
# below the medium's root. Both are empty on a medium without them.
bundle_loader=
bundle_libs=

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
    message="autorun.sh: $(escaped "$*")"
    printf '%s\n' "$message" >&2
    show_on_screen "$message"
    exit 1
}

# The medium's root is this file's folder. The menu finds autorun.inf from its
# current folder, so it starts there. $PWD, not $(pwd), names it: a command's
# output loses the line feeds at its end, which a folder's name may have.
case $0 in
    */*) here=${0%/*} ;;
    *) here=. ;;
esac
case $here in
    '') here=/ ;;
    -*) here=./$here ;;
esac
cd "$here" || fail "cannot enter the folder $here"
[ -f ./pellomire ] || fail "no program pellomire in $PWD"

# mount_options: the options of the mount that holds the current folder, as
# /proc/self/mountinfo gives them (the mount's own, then the file system's),
# separated by commas; empty where that file is missing.
mount_options() {
    [ -r /proc/self/mountinfo ] || return 0
    physical=$(pwd -P && echo .)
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
            options = $6
            for (i = 7; i <= NF; i++) if ($i == "-") { options = options "," $(i + 3); break }
        }
        END { print options }' /proc/self/mountinfo
}

# A medium mounted noexec runs no program, not even through the dynamic loader,
# which could only say "failed to map segment" where nobody sees it.
options=,$(mount_options),
case $options in
    *,noexec,*)
        fail "cannot start the menu: the medium in $PWD is mounted with the option noexec, which lets no program on it run; mount it without noexec (a desktop mounts a medium so when it is inserted)"
        ;;
esac

# find_loader: sets loader to the system's dynamic loader for the program.
find_loader() {
    candidates=$bundle_loader
    if [ -z "$candidates" ] && command -v readelf >/dev/null 2>&1; then
        candidates=$(readelf -l ./pellomire 2>/dev/null |
            sed -n 's/.*Requesting program interpreter: \([^]]*\)].*/\1/p')
    fi
    # Otherwise the usual places of the loader for this machine's architecture.
    case $(uname -m) in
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

# desktop_qt_serves: whether the desktop's libraries serve the program: the
# loader finds all that it needs, and the Qt it finds has a platform plugin for
# this desktop (whose libraries are found too) and the image plugins for the
# menu's pictures (JPEG and ICO).
desktop_qt_serves() {
    resolves ./pellomire || return 1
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

has_bundle() { [ -n "$bundle_libs" ] && [ -d "$bundle_libs" ]; }

# open_to_others: prints the first folder or file of the bundle (links
# followed) that anyone but its owner may write to, the bundle's own folder
# included; nothing when there is none, or when the medium is mounted
# read-only, where nobody can change it.
open_to_others() {
    case $options in
        *,ro,*) return 0 ;;
    esac
    find -L "./${bundle_libs%%/*}" \( -perm -0020 -o -perm -0002 \) -print 2>/dev/null | head -n 1
}

# The choice is spelt in any letter case; any other value is a mistake that
# must not go unnoticed.
choice=$(printf '%s' "${PELLOMIRE_QT:-}" | tr '[:upper:]' '[:lower:]')
case $choice in
    system) use=system ;;
    bundled)
        has_bundle || fail "PELLOMIRE_QT=${PELLOMIRE_QT}, but this medium has no bundled libraries"
        use=bundled
        ;;
    '')
        use=system
        if has_bundle; then
            if ! find_loader || ! desktop_qt_serves; then
                use=bundled
            fi
        fi
        ;;
    *) fail "PELLOMIRE_QT is \"$PELLOMIRE_QT\": it takes system or bundled, or nothing to let the launcher choose" ;;
esac

if [ "$use" = system ]; then
    if [ -x ./pellomire ]; then
        exec ./pellomire "$@"
    fi
    find_loader || fail "cannot start $PWD/pellomire: it is not executable and no dynamic loader was found"
    exec "$loader" ./pellomire "$@"
fi

# The bundled libraries, through the loader's own option rather than
# LD_LIBRARY_PATH, which the programs started from the menu would inherit. The
# loader splits its path at ":" and ";" and expands "$": a root whose name has
# one of these is named through the program's current folder, which is the
# root. The bundled Qt finds its plugins below the root by itself; plugin
# folders of the desktop's own Qt, of another version, must not come first.
# Another user who may write to the bundle could put code of theirs into the
# menu, and into what it starts.
open=$(open_to_others)
[ -z "$open" ] || fail "refusing the bundled libraries in $PWD/${bundle_libs%%/*}: $open may be written to by others than its owner; remove their write permission (chmod go-w) or copy the medium to a folder of your own"
find_loader || fail "cannot start $PWD/pellomire: no dynamic loader was found"
libs=$PWD/$bundle_libs
case $libs in
    *[:\;\$]*) libs=/proc/self/cwd/$bundle_libs ;;
esac
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
exec "$loader" --library-path "$libs" ./pellomire "$@"
