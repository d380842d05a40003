#!/usr/bin/env bash
# End to end: the self-contained medium on computers unlike the build machine.
# Its own autorun.sh starts it inside minimal roots of other Debian releases
# (debootstrap --variant=minbase, cached below ~/.cache/pellomire/roots): an
# older C library, no X library, no fontconfig configuration, no xz; and with
# the desktop's Qt 6 of a newer release installed. Then from USB sticks of
# exFAT and NTFS, mounted through FUSE for an unprivileged user as a desktop
# mounts them: every file shows execute bits there, so a PDF must open in the
# desktop's application while a script runs. In each run the window shows, a
# title starts its program, and that program sees nothing of the bundle.
# Needs root (debootstrap, chroot, mount namespaces, loop devices).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/deps.sh"
# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/bundle.sh"
e2e_begin

shots=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
mkdir -p "$shots"
if ((EUID != 0)); then
    echo "SKIP: the other systems and the sticks need root (debootstrap, chroot, FUSE mounts for another user)"
    e2e_finish
fi
ensure_packages "${PELLOMIRE_SYSTEMS_TEST_PACKAGES[@]}" >"$E2E_TMP/install.log" 2>&1 || {
    e2e_fail "the packages of this test install:"
    sed 's/^/    /' "$E2E_TMP/install.log"
    e2e_finish
}
map_wait=60

# --- the medium -------------------------------------------------------------

# The demo medium with two titles changed: the first records what its program
# got (its variables, open files and mappings) in started.txt beside it, the
# second is a PDF.
disc=$E2E_TMP/disc
if ! "$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" "$PELLOMIRE_SOURCE/demo/medium" "$disc" \
    >"$E2E_TMP/make.out" 2>&1; then
    e2e_fail "make-medium makes the demo medium:"
    sed 's/^/    /' "$E2E_TMP/make.out"
    e2e_finish
fi
# shellcheck disable=SC2016  # expanded by the recording script
e2e_recorder '${0%/*}/../started.txt' >"$disc/SoundStudio/setup.sh"
mkdir -p "$disc/docs"
printf '%%PDF-1.4\n%%%%EOF\n' >"$disc/docs/manual.pdf"
sed -i 's/^Start=PHOTOLAB\\SETUP.SH;/Start=docs\\manual.pdf;/' "$disc/autorun.inf"
grep -q 'manual.pdf' "$disc/autorun.inf" || e2e_fail "the medium's second title is the PDF"

e2e_start_xvfb 1024x768x24
xdotool mousemove 0 0

# check_started NAME FILE: the program that the first title started wrote
# FILE: none of the launcher's variables, the Qt variable the launcher was
# given back as it was, nothing of the private folder or of the bundle open or
# mapped, and the system's own C library.
check_started() {
    local name=$1 file=$2
    e2e_assert_eq "" "$(grep -e '^PELLOMIRE_QT_PLUGINS=' -e '^PELLOMIRE_KEEP_' -e '^LD_LIBRARY_PATH=' "$file" || true)" \
        "$name: the started program gets no variable of the launcher's"
    e2e_assert_eq "QT_PLUGIN_PATH=/opt/own-plugins" "$(grep '^QT_PLUGIN_PATH=' "$file" || true)" \
        "$name: the started program gets QT_PLUGIN_PATH as the launcher was given it"
    e2e_assert_eq "" "$(grep -e '/pellomire\.[A-Za-z0-9]\{8\}/' -e "/$PELLOMIRE_BUNDLE_DIR/" "$file" || true)" \
        "$name: the started program has nothing of the bundle open or mapped"
    e2e_assert "$name: the started program runs on the system's C library" grep -q -E ' /(usr/)?lib(64)?/.*/libc(\.so\.6|-[0-9.]+\.so)$' "$file"
}

# menu_below PID: the menu's process among the descendants of PID: the one
# that the launcher runs through a dynamic loader with --argv0.
menu_below() {
    local -a queue=("$1")
    local p
    while ((${#queue[@]} > 0)); do
        p=${queue[0]}
        queue=("${queue[@]:1}")
        if tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q -e ' --argv0 '; then
            echo "$p"
            return 0
        fi
        mapfile -t -O "${#queue[@]}" queue < <(pgrep -P "$p")
    done
    return 1
}

# check_menu NAME MENU QT WHERE: the menu's process MENU maps its Qt from QT
# (system: the computer's, nothing of the bundle; bundled: the loader, the C
# library and Qt from the private folder, and no library of the computer's).
# WHERE is "host", or "root" for a menu in a root of its own, whose maps are
# read in its mount namespace and root.
check_menu() {
    local name=$1 menu=$2 qt=$3 where=$4 files private file
    if [[ $where == root ]]; then
        files=$(nsenter -t "$menu" -m -r cat "/proc/$menu/maps" | e2e_mapped_paths)
    else
        files=$(e2e_mapped_paths <"/proc/$menu/maps")
    fi
    if [[ $qt == system ]]; then
        e2e_assert "$name: the computer's QtCore is loaded" grep -q -E '^/usr/lib/x86_64-linux-gnu/libQt6Core\.so' <<<"$files"
        e2e_assert_eq "" "$(grep -e "/$PELLOMIRE_BUNDLE_DIR/" <<<"$files" || true)" "$name: nothing of the bundle is loaded"
        return 0
    fi
    private=$(e2e_private_folder "$files")
    for file in lib/ld-linux-x86-64.so.2 lib/libc.so.6 lib/libstdc++.so.6 lib/libQt6Core.so.6 lib/libX11.so.6; do
        e2e_assert "$name: the bundled $file is loaded from the private folder" grep -q -x -F "$private/$file" <<<"$files"
    done
    e2e_assert_eq "" "$(e2e_libraries_outside "$files" "$private" "/$PELLOMIRE_BUNDLE_DIR/lib")" \
        "$name: no library of the computer's is loaded"
}

# run_menu NAME FROM QT WHERE STARTED CMD...: starts the command (which runs
# sh autorun.sh) in the folder FROM, waits for the window and its picture,
# checks which Qt the menu runs on (WHERE as for check_menu), clicks the first
# title and checks what its program got, which it writes to STARTED. Leaves
# the menu running; sets pid and id.
run_menu() {
    local name=$1 from=$2 qt=$3 where=$4 started=$5 menu
    shift 5
    rm -f "$started"
    e2e_start "$from" "$E2E_TMP/$name.out" "$E2E_TMP/$name.err" "$@"
    pid=$E2E_PID
    e2e_menu_shows "$name" "$pid" "$E2E_TMP/$name.err" "$shots/systems-$name.png" || return 1
    if menu=$(menu_below "$pid"); then
        check_menu "$name" "$menu" "$qt" "$where"
    else
        e2e_fail "$name: the launcher runs the menu from memory"
    fi
    # shellcheck disable=SC2046  # two numbers
    e2e_click "$id" $(e2e_middle "$(e2e_fitted_row 6 1)")
    if e2e_wait_for 20 test -f "$started"; then
        check_started "$name" "$started"
    else
        e2e_fail "$name: a click on the first title starts its program; standard error:"
        sed 's/^/    /' "$E2E_TMP/$name.err"
    fi
}

# end_menu NAME: Esc ends the menu and its launcher.
end_menu() {
    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "$1: Esc ends the menu with status 0"
        ((E2E_STATUS == 0)) || sed 's/^/    /' "$E2E_TMP/$1.err"
    else
        e2e_fail "$1: Esc ends the menu"
        e2e_stop "$pid"
    fi
}

# --- other releases ---------------------------------------------------------

# Roots are made once and kept in the cache of the user who runs the tests
# (the tests' own home is a scratch folder). Debian's mirror is the one this
# machine's package manager uses.
cache=${PELLOMIRE_ROOTS_CACHE:-$(getent passwd "$(id -u)" | cut -d: -f6)/.cache/pellomire/roots}
mkdir -p "$cache"
# shellcheck disable=SC2016  # apt's own format
mirror=$(apt-get indextargets --format '$(REPO_URI)' 2>/dev/null | grep -v -e '-security' -e '-updates' | sort -u | head -n 1) || mirror=

# in_root ROOT CMD...: runs the command as root inside ROOT, in a mount
# namespace of its own with /proc and /dev, and a scratch /tmp.
in_root() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # expanded by the inner shell
    unshare --mount --propagation private sh -c 'root=$1; shift
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" && mount -t tmpfs tmpfs "$root/tmp" &&
        cp /etc/resolv.conf "$root/tmp/resolv.conf" && mount --bind "$root/tmp/resolv.conf" "$root/etc/resolv.conf" &&
        exec chroot "$root" "$@"' sh "$root" "$@"
}

# make_root NAME SUITE [PACKAGE...]: makes the cached root NAME of the Debian
# release SUITE (the packages installed into it), unless it is there already.
make_root() {
    local name=$1 suite=$2 dir=$cache/$1
    shift 2
    [[ ! -f $dir/.pellomire-complete ]] && [[ -n $mirror ]] || return 0
    rm -rf "$dir.part"
    if ! debootstrap --variant=minbase "$suite" "$dir.part" "$mirror" >"$E2E_TMP/root-$name.log" 2>&1; then
        e2e_fail "debootstrap makes a $suite root:"
        tail -n 20 "$E2E_TMP/root-$name.log" | sed 's/^/    /'
        return 1
    fi
    if (($# > 0)) && ! in_root "$dir.part" env DEBIAN_FRONTEND=noninteractive sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends "$@" && apt-get clean' sh "$@" \
        >>"$E2E_TMP/root-$name.log" 2>&1; then
        e2e_fail "the packages $* install into the $suite root:"
        tail -n 20 "$E2E_TMP/root-$name.log" | sed 's/^/    /'
        return 1
    fi
    touch "$dir.part/.pellomire-complete"
    rm -rf "$dir"
    mv "$dir.part" "$dir"
}

# The X server's socket, its cookie and the medium, inside the root.
root_run=$E2E_TMP/in-root
{
    echo '#!/usr/bin/env bash'
    printf 'disc=%q auth=%q\n' "$disc" "$XAUTHORITY"
    # shellcheck disable=SC2016  # expanded by the script
    echo 'root=$1; shift'
    # shellcheck disable=SC2016  # expanded by the script
    echo 'exec unshare --mount --propagation private sh -c '\''root=$1 disc=$2 auth=$3; shift 3
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" && mount -t tmpfs tmpfs "$root/tmp" &&
        mkdir -p "$root/tmp/.X11-unix" "$root/tmp/home" "$root/media/cd" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
        cp "$auth" "$root/tmp/Xauthority" && mount --bind "$disc" "$root/media/cd" &&
        exec chroot "$root" "$@"'\'' sh "$root" "$disc" "$auth" "$@"'
} >"$root_run"
chmod 755 "$root_run"

# release NAME QT: the medium in the cached root NAME, started as the desktop
# would start it; the menu's Qt is QT.
release() {
    local name=$1 qt=$2 root=$cache/$1
    if [[ ! -f $root/.pellomire-complete ]]; then
        e2e_fail "$name: the root is made (see above; a Debian mirror in this machine's package sources: ${mirror:-none})"
        return 0
    fi
    # A sanitized build judges leaks by the frames of their libraries, which
    # it cannot name without a symbolizer, and a bare root has none: the
    # runs on this machine's own system judge them.
    if run_menu "$name" "$E2E_TMP" "$qt" root "$disc/started.txt" \
        "$root_run" "$root" env -i DISPLAY="$DISPLAY" XAUTHORITY=/tmp/Xauthority HOME=/tmp/home \
        PATH=/usr/local/bin:/usr/bin:/bin QT_PLUGIN_PATH=/opt/own-plugins ASAN_OPTIONS=detect_leaks=0 \
        sh /media/cd/autorun.sh; then
        end_menu "$name"
    fi
    e2e_stop "$pid"
}

# Roots are made one at a time under a lock, so that two runs share them.
exec 9>"$cache/.lock"
flock 9
make_root bullseye bullseye || true
make_root trixie trixie || true
if [[ -f $cache/trixie/.pellomire-complete && ! -f $cache/trixie-qt/.pellomire-complete ]]; then
    rm -rf "$cache/trixie-qt.part"
    cp -a "$cache/trixie" "$cache/trixie-qt.part"
    rm -f "$cache/trixie-qt.part/.pellomire-complete"
    if in_root "$cache/trixie-qt.part" env DEBIAN_FRONTEND=noninteractive sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends libqt6widgets6 qt6-qpa-plugins && apt-get clean' \
        >"$E2E_TMP/root-trixie-qt.log" 2>&1; then
        touch "$cache/trixie-qt.part/.pellomire-complete"
        mv "$cache/trixie-qt.part" "$cache/trixie-qt"
    else
        e2e_fail "Qt 6 installs into the Debian 13 root:"
        tail -n 20 "$E2E_TMP/root-trixie-qt.log" | sed 's/^/    /'
    fi
fi
flock -u 9

# root      the menu's Qt
release bullseye  bundled
release trixie    bundled
release trixie-qt system

# --- sticks -----------------------------------------------------------------

# A desktop mounts a stick for its user below a folder only that user may
# enter (/media/USER). The user here is nobody; the FUSE driver runs as that
# user, given only the rights to mount and to open the devices.
user=65534 group=65534
sticks=$(mktemp -d /tmp/pellomire-sticks.XXXXXX)
chmod 711 "$sticks"
declare -a mounts=() loops=()
# shellcheck disable=SC2317  # called at the end
cleanup_sticks() {
    local point loop
    for point in "${mounts[@]}"; do umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true; done
    for loop in "${loops[@]}"; do losetup -d "$loop" 2>/dev/null || true; done
    rm -rf "$sticks"
}
e2e_on_exit cleanup_sticks
mkdir -p "$sticks/media/user" "$sticks/open" "$sticks/home" "$sticks/runtime" "$sticks/bin" "$sticks/out"
chown "$user:$group" "$sticks/media/user" "$sticks/home" "$sticks/runtime" "$sticks/out"
chmod 700 "$sticks/media/user" "$sticks/home" "$sticks/runtime"
cp "$XAUTHORITY" "$sticks/Xauthority"
chown "$user:$group" "$sticks/Xauthority"
# The desktop's opener: writes what it was asked to open.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >%q/opened.txt\n' "$sticks/out" >"$sticks/bin/xdg-open"
chmod 755 "$sticks/bin/xdg-open"

as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)
# shellcheck disable=SC2054  # the capabilities are one word
as_mounting_user=("${as_user[@]}" --inh-caps=+sys_admin,+dac_override --ambient-caps=+sys_admin,+dac_override)

# make_stick KIND: an image of a stick of that file system; sets device to
# what is mounted (a loop device where the driver needs a block device).
make_stick() {
    local kind=$1 image=$sticks/$1.img
    truncate -s 160M "$image"
    chown "$user:$group" "$image"
    case $kind in
        exfat)
            mkfs.exfat -L STICK "$image" >/dev/null || return 1
            device=$(losetup --show -f "$image") || return 1
            loops+=("$device") ;;
        ntfs)
            mkntfs -Q -F -q -L STICK "$image" >/dev/null 2>&1 || return 1
            device=$image ;;
    esac
}

# mount_stick KIND DEVICE POINT: mounts it through FUSE as the user.
mount_stick() {
    mkdir -p "$3"
    chown "$user:$group" "$3"
    case $1 in
        exfat) "${as_mounting_user[@]}" mount.exfat-fuse "$2" "$3" ;;
        ntfs) "${as_mounting_user[@]}" ntfs-3g -o windows_names "$2" "$3" ;;
    esac >"$E2E_TMP/mount-$1.log" 2>&1 || return 1
    mounts+=("$3")
}

user_env=(env -i DISPLAY="$DISPLAY" XAUTHORITY="$sticks/Xauthority" HOME="$sticks/home"
    XDG_RUNTIME_DIR="$sticks/runtime" PATH="$sticks/bin:/usr/local/bin:/usr/bin:/bin"
    FONTCONFIG_FILE="$PELLOMIRE_SOURCE/tests/support/fonts.conf" QT_PLUGIN_PATH=/opt/own-plugins)

# stick KIND: the medium on a stick of that file system, on both Qts.
stick() {
    local kind=$1 point=$sticks/media/user/$1 qt
    if ! make_stick "$kind" || ! mount_stick "$kind" "$device" "$point"; then
        e2e_fail "$kind: the stick is made and mounted through FUSE for the user:"
        sed 's/^/    /' "$E2E_TMP/mount-$kind.log"
        return 0
    fi
    cp -R "$disc/." "$point/"
    rm -f "$point/started.txt"
    e2e_assert "$kind: every file on the stick shows execute bits" test -x "$point/docs/manual.pdf"
    for qt in system bundled; do
        if run_menu "$kind-$qt" "$point" "$qt" host "$point/started.txt" \
            "${as_user[@]}" "${user_env[@]}" PELLOMIRE_QT="$qt" sh autorun.sh; then
            rm -f "$sticks/out/opened.txt"
            # shellcheck disable=SC2046  # two numbers
            e2e_click "$id" $(e2e_middle "$(e2e_fitted_row 6 2)")
            if e2e_wait_for 15 test -f "$sticks/out/opened.txt"; then
                e2e_assert_eq "$point/docs/manual.pdf" "$(cat "$sticks/out/opened.txt")" \
                    "$kind-$qt: the PDF opens in the desktop's application"
            else
                e2e_fail "$kind-$qt: a click on the PDF's title opens it through xdg-open; standard error:"
                sed 's/^/    /' "$E2E_TMP/$kind-$qt.err"
            fi
            e2e_assert_eq 1 "$(e2e_windows '^Pellomire$' | wc -l)" "$kind-$qt: the menu stays, without a message box"
            end_menu "$kind-$qt"
        fi
        e2e_stop "$pid"
    done
    umount "$point"
    # The same stick where any user may reach it: the bundle is refused, in
    # words that fit FUSE.
    local open_point=$sticks/open/$kind status=0
    if mount_stick "$kind" "$device" "$open_point"; then
        (cd "$open_point" && timeout 20 "${as_user[@]}" "${user_env[@]}" DISPLAY= PELLOMIRE_QT=bundled sh autorun.sh) \
            </dev/null >/dev/null 2>"$E2E_TMP/$kind-open.err" || status=$?
        if ((status == 1)) && grep -q 'mounted through FUSE with the option allow_other' "$E2E_TMP/$kind-open.err"; then
            e2e_pass "$kind-open: where others may reach the stick, the bundle is refused, saying why"
        else
            e2e_fail "$kind-open: where others may reach the stick, the bundle is refused with status 1 (got $status), saying why:"
            sed 's/^/    /' "$E2E_TMP/$kind-open.err"
        fi
        umount "$open_point"
    else
        e2e_fail "$kind: the stick mounts a second time"
    fi
}

stick exfat
stick ntfs
e2e_finish
