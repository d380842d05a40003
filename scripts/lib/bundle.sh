# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the sourcing scripts
# What scripts/make-medium bundles with Pellomire on a medium: every library
# that the program and its Qt plugins load, the dynamic loader and the C and C++
# runtimes included; from the computer the bundled start takes only the display
# server, the buses, the fonts and their configuration, and sh with its usual
# tools. The README ("What is bundled, and why") gives the reasons at more
# length. Sourced by scripts/make-medium and the medium's end-to-end test.

# The bundle's folder below the medium's root. Hidden in file managers, so the
# medium shows the author's files and the program; named after the program, so
# it clashes with no folder of the author's and says whose it is. The
# libraries lie in lib/ inside it, the Qt plugins in Qt's folders by kind
# (platforms/, imageformats/, ...) directly in it. That is the x86-64 menu's
# bundle, beside the program in the root; the ARM64 menu's program and bundle
# lie in its folder aarch64/, laid out the same way.
PELLOMIRE_BUNDLE_DIR=.pellomire

# bundle_qt_plugins BUNDLE: where the bundled QtCore looks for its plugins: the
# bundle BUNDLE (below the medium's root), through the program's current
# folder, which the launcher makes the medium's root. So the
# bundled Qt finds the bundled plugins wherever the medium is mounted, and
# never the plugins of another Qt on the desktop; and no variable like
# QT_PLUGIN_PATH is needed, which the programs started from the menu would
# inherit.
bundle_qt_plugins() { printf '%s\n' "/proc/self/cwd/$1"; }

# The command that runs a program built for the bundle's machine on this one
# (qemu-aarch64-static for an ARM64 bundle made on x86-64); empty for this
# machine's own. bundle_needed runs the dynamic loader through it.
bundle_emulator=

# The Qt plugins the program loads, below Qt's plugin folder: the X11 platform
# (also XWayland) and the image formats of the menu's pictures (JPEG and ICO;
# BMP is built into QtGui). Required.
PELLOMIRE_BUNDLED_PLUGINS=(
    platforms/libqxcb.so
    imageformats/libqjpeg.so
    imageformats/libqico.so
)

# The Wayland platform, for a desktop without XWayland: the platform, the shell
# integration that gives windows on current compositors (xdg-shell), and the
# client-side title bars of the message boxes where the compositor draws none.
# Bundled when the build machine has them (Debian: qt6-wayland), about 1 MB.
PELLOMIRE_BUNDLED_WAYLAND_PLUGINS=(
    platforms/libqwayland-generic.so
    wayland-shell-integration/libxdg-shell.so
    wayland-decoration-client/libbradient.so
)

# Libraries that Qt loads by name when it needs them rather than naming them
# as dependencies (the X11 platform's pointer shapes): bundled when the build
# machine has them, with what they need, so that the bundled Qt loads none of
# the computer's libraries.
PELLOMIRE_BUNDLED_LOADED_LIBS=(libXcursor.so.1)

# What the launcher unpacks first where the system has no xz, with gzip and
# tar, which every system has: the dynamic loader, the C library and the xz
# program with what it needs, so that the rest, packed with xz, unpacks. The menu
# on the bundled Qt runs through this loader and C library, so that it starts
# whatever C library the system has. The xz program lies in bin/ below the
# bundle's folder.
PELLOMIRE_BOOT_ARCHIVE=boot.tar.gz

# bundle_needed LOADER [--library-path DIRS] FILE: prints what the dynamic
# loader resolves for FILE, one "NAME PATH" a line (the loader itself and the
# vDSO left out). Fails, saying why on standard error, when a library or a
# symbol version that FILE needs is not found.
bundle_needed() {
    local loader=$1 listing line name path
    shift
    if ! listing=$(${bundle_emulator:+"$bundle_emulator"} "$loader" --list "$@" 2>&1) ||
        [[ $listing == *"not found"* ]]; then
        echo "cannot resolve the libraries of ${*: -1}:" >&2
        grep -e 'not found' -e 'error' <<<"$listing" | sed 's/^[[:space:]]*/    /' >&2
        return 1
    fi
    while IFS= read -r line; do
        [[ $line == *" => "* ]] || continue
        name=${line%% => *}
        name=${name//[[:space:]]/}
        path=${line#* => }
        path=${path% (0x*}
        printf '%s %s\n' "$name" "$path"
    done <<<"$listing"
}

# bundle_qt_prefix LIBQT6CORE: prints the installation prefix compiled into
# QtCore (the value of its "qt_prfxpath=" string).
bundle_qt_prefix() {
    LC_ALL=C grep -a -o -m 1 'qt_prfxpath=[^[:cntrl:]]*' "$1" | head -n 1 | cut -d= -f2-
}

# bundle_set_qt_plugins LIBQT6CORE OLD NEW: writes NEW into the copy of
# QtCore in place of OLD, its plugin folder relative to its prefix. Qt keeps
# its folders in a table of strings ended by zero bytes whose lengths are fixed
# when Qt is built, so NEW may not be longer, and is padded with final slashes
# to OLD's length; an absolute folder there is used as it is. The rest of the
# file stays as it was.
bundle_set_qt_plugins() {
    local lib=$1 old=$2 new=$3 offsets LC_ALL=C
    if ((${#new} > ${#old})); then
        echo "$lib: the plugin folder $new is longer than Qt's field for it (${#old} bytes: $old)" >&2
        return 1
    fi
    while ((${#new} < ${#old})); do new+=/; done
    offsets=$(grep -o -b -a -P "\x00\Q$old\E\x00" "$lib" | cut -d: -f1)
    if [[ -z $offsets || $offsets == *$'\n'* ]]; then
        echo "$lib: no single string $old to write the plugin folder into" >&2
        return 1
    fi
    printf '%s' "$new" | dd of="$lib" bs=1 seek=$((offsets + 1)) conv=notrunc status=none
    (($(grep -c -a -P "\x00\Q$new\E\x00" "$lib") == 1))
}
