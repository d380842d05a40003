#!/usr/bin/env bash
# End to end: one medium for x86-64 and ARM64 computers. scripts/make-medium
# puts both programs on the demo medium; in a bare Debian 12 arm64 root
# (debootstrap --variant=minbase, cached below ~/.cache/pellomire/roots),
# whose programs run through qemu-user-static, its autorun.sh starts the ARM64
# menu on the ARM64 bundle, and in a copy of that root with Debian's Qt 6 on
# the root's own Qt: the window shows, the menu runs the medium's ARM64
# program on the bundled aarch64 loader and libraries or on the root's Qt, a
# click on the first title starts its program, and Esc ends the menu. On this
# machine the same medium starts its x86-64 menu; on a machine that is
# neither, the launcher says so.
# Needs root (binfmt_misc, debootstrap, chroot, mount namespaces), an x86-64
# machine and the ARM64 program (PELLOMIRE_BINARY_AARCH64, built by
# scripts/build --arch aarch64); skipped (status 77) without them.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/deps.sh"
# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/bundle.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/roots.sh"

PELLOMIRE_BINARY_AARCH64=${PELLOMIRE_BINARY_AARCH64:-$PELLOMIRE_SOURCE/build-aarch64/pellomire}
if [[ ! -f $PELLOMIRE_BINARY_AARCH64 ]]; then
    e2e_skip "no ARM64 program at $PELLOMIRE_BINARY_AARCH64 (scripts/build --arch aarch64 builds it)"
fi
if [[ $(uname -m) != x86_64 ]]; then
    e2e_skip "the ARM64 menu is tested under emulation on an x86-64 machine; this one is $(uname -m)"
fi
if ((EUID != 0)); then
    e2e_skip "the ARM64 root needs root (binfmt_misc, debootstrap, chroot, mount namespaces)"
fi
e2e_begin

shots=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
mkdir -p "$shots"
ensure_packages "${PELLOMIRE_AARCH64_TEST_PACKAGES[@]}" >"$E2E_TMP/install.log" 2>&1 || {
    e2e_fail "the packages of this test install:"
    sed 's/^/    /' "$E2E_TMP/install.log"
    e2e_finish
}
# Every aarch64 instruction is emulated: Qt's start, the first paint and the
# start of a title's program take many times as long as here.
map_wait=150
exit_wait=60
start_wait=60
arm64_bundle=$PELLOMIRE_BUNDLE_DIR/aarch64

# elf_machine FILE: the machine that the ELF file FILE is for, as readelf
# names it ("AArch64", "Advanced Micro Devices X86-64"); nothing for a file
# that is none.
elf_machine() { readelf -h "$1" 2>/dev/null | sed -n 's/^ *Machine: *//p'; }

# seconds MICROSECONDS: the time in seconds, with one decimal.
seconds() { awk -v us="$1" 'BEGIN { printf "%.1f\n", us / 1000000 }'; }

# --- the medium -------------------------------------------------------------

# The demo medium with both programs; its first title records what its
# program got in started.txt beside it.
disc=$E2E_TMP/disc
if ! "$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" --binary "$PELLOMIRE_BINARY_AARCH64" \
    "$PELLOMIRE_SOURCE/demo/medium" "$disc" >"$E2E_TMP/make.out" 2>&1; then
    e2e_fail "make-medium makes the demo medium for x86-64 and ARM64:"
    sed 's/^/    /' "$E2E_TMP/make.out"
    e2e_finish
fi
# shellcheck disable=SC2016  # expanded by the recording script
e2e_recorder '${0%/*}/../started.txt' >"$disc/SoundStudio/setup.sh"

# Each machine's program, and the loader, xz and Qt in its bundle's archives,
# are for that machine, as readelf names it.
declare -A elf_name=([x86-64]="Advanced Micro Devices X86-64" [ARM64]=AArch64)
x86_bundle=$PELLOMIRE_BUNDLE_DIR
# machine file below the medium         [member of that archive]
while read -r machine file member; do
    what=$file
    if [[ -n $member ]]; then
        tar -xOf "$disc/$file" "$member" >"$E2E_TMP/member" 2>/dev/null || true
        what="$file's $member" file=$E2E_TMP/member
    else
        file=$disc/$file
    fi
    e2e_assert_eq "${elf_name[$machine]}" "$(elf_machine "$file")" "the medium's $what is for $machine"
done <<EOF
x86-64  pellomire
x86-64  $x86_bundle/boot.tar.gz    lib/ld-linux-x86-64.so.2
x86-64  $x86_bundle/boot.tar.gz    bin/xz
x86-64  $x86_bundle/qt.tar.xz      lib/libQt6Core.so.6
ARM64   $arm64_bundle/pellomire
ARM64   $arm64_bundle/boot.tar.gz  lib/ld-linux-aarch64.so.1
ARM64   $arm64_bundle/boot.tar.gz  bin/xz
ARM64   $arm64_bundle/qt.tar.xz    lib/libQt6Core.so.6
EOF

# --- a machine that is neither ----------------------------------------------

# The launcher on a machine of another kind (uname -m says so through a uname
# first on PATH) says so in one line and ends with status 1. Without a
# display: nothing is shown on a screen.
fake=$E2E_TMP/other-machine
mkdir -p "$fake"
real_uname=$(command -v uname)
for machine in riscv64 armv7l i686; do
    # shellcheck disable=SC2016  # expanded by the stand-in
    printf '#!/bin/sh\nfor a; do [ "$a" != -m ] || { echo %s; exit 0; }; done\nexec %q "$@"\n' \
        "$machine" "$real_uname" >"$fake/uname"
    chmod 755 "$fake/uname"
    status=0
    (cd "$disc" && env -i HOME="$HOME" PATH="$fake:/usr/local/bin:/usr/bin:/bin" sh autorun.sh) \
        </dev/null >"$E2E_TMP/$machine.out" 2>"$E2E_TMP/$machine.err" || status=$?
    if ((status == 1)) && (($(wc -l <"$E2E_TMP/$machine.err") == 1)) && grep -q -F "$machine" "$E2E_TMP/$machine.err"; then
        e2e_pass "$machine: the launcher says in one line that the medium has no program for it: $(cat "$E2E_TMP/$machine.err")"
    else
        e2e_fail "$machine: the launcher says in one line naming $machine that the medium has no program for it, with status 1 (got $status):"
        sed 's/^/    /' "$E2E_TMP/$machine.err"
    fi
done

# --- this machine -----------------------------------------------------------

e2e_start_xvfb 1024x768x24
xdotool mousemove 0 0

# The same medium here starts its x86-64 program, from memory.
host_shown=none
start=$(e2e__now)
e2e_start "$disc" "$E2E_TMP/host.out" "$E2E_TMP/host.err" sh autorun.sh
pid=$E2E_PID
if e2e_menu_shows host "$pid" "$E2E_TMP/host.err" "$shots/aarch64-host.png"; then
    host_shown="$(seconds $(($(e2e__now) - start))) s"
    if menu=$(menu_below "$pid"); then
        private=$(e2e_private_folder "$(menu_files "$menu" host)")
        e2e_assert "host: the menu runs the medium's x86-64 program from the private folder" \
            cmp -s "$private/pellomire" "$disc/pellomire"
    else
        e2e_fail "host: the launcher runs the menu from memory"
    fi
    end_menu host
fi
e2e_stop "$pid"

# --- an ARM64 computer ------------------------------------------------------

# The kernel runs aarch64 programs through qemu-user-static by Debian's
# binfmt_misc entry (ensure_binfmt_aarch64), whose flag F has the kernel open
# the emulator when the entry is registered, so that it runs them inside a
# root that has no emulator. The entry is machine-wide and is left in place,
# not removed at the end: it is the one that Debian's package registers at
# boot (systemd-binfmt), and other runs (this test in another build, the
# ARM64 build's tests) may be running programs through it at that moment.
binfmt_entry=/proc/sys/fs/binfmt_misc/qemu-aarch64

# run_aarch64: has the kernel run aarch64 programs, in a root too; sets
# emulator to the program that runs them. Fails, saying why, where it cannot.
run_aarch64() {
    if ! ensure_binfmt_aarch64 >"$E2E_TMP/binfmt.log" 2>&1; then
        e2e_fail "binfmt_misc runs aarch64 programs through qemu-user-static:"
        sed 's/^/    /' "$E2E_TMP/binfmt.log"
        return 1
    fi
    if ! grep -q -x enabled "$binfmt_entry" || ! grep -q -E '^flags: .*F' "$binfmt_entry"; then
        e2e_fail "binfmt_misc's entry for aarch64 is enabled, with the flag F that lets it work in a root:"
        sed 's/^/    /' "$binfmt_entry"
        return 1
    fi
    emulator=$(readlink -f "$(sed -n 's/^interpreter //p' "$binfmt_entry")")
    e2e_pass "the kernel runs aarch64 programs through $emulator"
}

# check_arm64_menu QT NAME MENU: the menu's process MENU runs under the
# emulator, the program it runs from the private folder is the medium's
# ARM64 one, and it runs on QT: "bundled", the ARM64 bundle (the aarch64
# loader, C library and Qt from the private folder, no library of the
# root's), or "system", the root's own Qt (nothing of the bundle).
# shellcheck disable=SC2317  # run by run_menu
check_arm64_menu() {
    local qt=$1 name=$2 menu=$3 files private
    e2e_assert_eq "$emulator" "$(readlink "/proc/$menu/exe")" "$name: the menu's process is the emulator's"
    files=$(menu_files "$menu" root)
    private=$(e2e_private_folder "$files")
    e2e_assert "$name: the menu runs the medium's ARM64 program from the private folder" \
        cmp -s "/proc/$menu/root$private/pellomire" "$disc/$arm64_bundle/pellomire"
    if [[ $qt == system ]]; then
        check_system_menu "$name" "$files" /usr/lib/aarch64-linux-gnu
        return 0
    fi
    e2e_assert_eq AArch64 "$(elf_machine "/proc/$menu/root$private/lib/ld-linux-aarch64.so.1")" \
        "$name: the menu's loader in the private folder is for AArch64"
    check_bundled_menu "$name" "$files" ld-linux-aarch64.so.1 "/$arm64_bundle/lib"
}

# arm64_release NAME QT: the medium in the arm64 root NAME, its menu on QT
# (check_arm64_menu); the program the first title starts is an ARM64 one.
# Prints how long the emulated menu took to show its window.
arm64_release() {
    local name=$1 qt=$2
    shown_us=
    release "$name" check_arm64_menu "$qt"
    if [[ -f $disc/started.txt ]]; then
        e2e_assert "$name: the started program is an ARM64 one, on the root's aarch64 C library" \
            grep -q -E ' /(usr/)?lib/aarch64-linux-gnu/libc\.so\.6$' "$disc/started.txt"
    fi
    if [[ -n $shown_us ]]; then
        echo "info: under emulation the ARM64 menu on the $qt Qt showed its window $(seconds "$shown_us") s" \
            "after the launcher started (the x86-64 one here: $host_shown)"
    fi
}

if run_aarch64; then
    write_root_run "$disc"
    lock_roots
    make_root --arch arm64 bookworm-arm64 bookworm || true
    # With the desktop's Qt 6, which the launcher prefers.
    derive_root bookworm-arm64-qt bookworm-arm64 libqt6widgets6 qt6-qpa-plugins || true
    unlock_roots
    if root_complete bookworm-arm64; then
        e2e_assert_eq aarch64 "$(chroot "$roots_cache/bookworm-arm64" uname -m 2>&1)" \
            "the arm64 root's programs run as aarch64 ones"
    fi
    # root             the menu's Qt
    arm64_release bookworm-arm64    bundled
    arm64_release bookworm-arm64-qt system
fi
e2e_finish
