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
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/roots.sh"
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

# check_menu QT WHERE NAME MENU: the menu's process MENU maps its Qt from QT
# (system: the computer's, nothing of the bundle; bundled: the loader, the C
# library and Qt from the private folder, and no library of the computer's).
# WHERE is "host", or "root" for a menu in a root of its own (menu_files).
# shellcheck disable=SC2317  # run by run_menu and release
check_menu() {
    local qt=$1 where=$2 name=$3 menu=$4 files
    files=$(menu_files "$menu" "$where")
    if [[ $qt == system ]]; then
        check_system_menu "$name" "$files" /usr/lib/x86_64-linux-gnu
        return 0
    fi
    check_bundled_menu "$name" "$files" ld-linux-x86-64.so.2 "/$PELLOMIRE_BUNDLE_DIR/lib"
}

# --- other releases ---------------------------------------------------------

write_root_run "$disc"

# Roots are made one at a time under a lock, so that two runs share them.
lock_roots
make_root bullseye bullseye || true
make_root trixie trixie || true
derive_root trixie-qt trixie libqt6widgets6 qt6-qpa-plugins || true
unlock_roots

# root      the check of its menu: its Qt, its maps read in the root
release bullseye  check_menu bundled root
release trixie    check_menu bundled root
release trixie-qt check_menu system  root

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
        if run_menu "$kind-$qt" "$point" "$point/started.txt" check_menu "$qt" host -- \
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
