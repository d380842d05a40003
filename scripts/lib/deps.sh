# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the sourcing scripts
# Debian packages that building, testing and running the demo need, and a helper
# that installs the ones that are missing. Sourced by the scripts beside it.

# The compiler, Qt, fontconfig's and FreeType's headers (the program makes its
# own font configuration, and reads its fonts' characters) and what the
# picture generator and the font embedding use; Qt's translation tools:
# CMake's Qt6LinguistTools (qt6-tools-dev) and the lrelease it runs
# (qt6-l10n-tools), which compile translations/.
PELLOMIRE_BUILD_PACKAGES=(
    cmake g++ make
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev libfreetype-dev
    qt6-tools-dev qt6-l10n-tools
    fonts-liberation
    python3 python3-pil
)

# What the end-to-end tests drive the real window with: a private X server and
# its cookie, window lookup and input (xdotool), window geometry and properties
# and message boxes (x11-utils: xwininfo, xprop, xmessage), screenshots and their
# statistics (imagemagick), a window manager for the tests that need one
# (openbox), a private bus for the power requests (dbus), the keyboard
# library of Qt's X11 platform; for the self-contained medium what making it
# needs (below), unshare and mount, which hide the system's Qt from the menu in
# a private mount namespace, a headless Wayland compositor (weston), and what a
# screen reader reads the window through: the accessibility bus and its
# registry (at-spi2-core) and their Python client for the system's python3
# (python3-pyatspi, on gir1.2-atspi-2.0 and python3-gi); and shellcheck, which
# the test of that name runs over every tracked shell script. The fonts test's
# desktop fonts: faces that shadow the program's own (fonts-liberation2, and
# DejaVu under its name), faces for Chinese, Korean, Japanese and Thai titles
# (fonts-wqy-microhei, fonts-tlwg-loma-ttf), and fc-match (fontconfig).
PELLOMIRE_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils imagemagick
    openbox dbus libxkbcommon-x11-0
    xorriso xz-utils qt6-wayland binutils util-linux mount weston
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
    shellcheck
    fontconfig fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf
)

# The medium on other systems (tests/e2e/systems_test.sh): roots of other
# Debian releases, and USB sticks of exFAT and NTFS mounted through FUSE.
PELLOMIRE_SYSTEMS_TEST_PACKAGES=(debootstrap exfatprogs exfat-fuse ntfs-3g util-linux mount)
PELLOMIRE_TEST_PACKAGES+=("${PELLOMIRE_SYSTEMS_TEST_PACKAGES[@]}")

# The hardening checks of scripts/test and scripts/fuzz: clang with libFuzzer
# and the sanitizer runtimes, llvm-symbolizer for the sanitizers' stack traces,
# and Valgrind's memcheck (with the C library's symbols it needs).
PELLOMIRE_HARDENING_PACKAGES=(
    clang libclang-rt-14-dev llvm
    valgrind libc6-dbg
)

# The demo medium's programs show their message with xmessage.
PELLOMIRE_DEMO_PACKAGES=(x11-utils)

# Making a self-contained medium (scripts/make-medium): readelf and strip, the
# Wayland platform plugins that it bundles, xorriso for the disc image and xz
# for the packed files.
PELLOMIRE_MEDIUM_PACKAGES=(binutils qt6-wayland xorriso xz-utils)

# Making the Debian package (scripts/package): dpkg-shlibdeps, which names the
# libraries the programs need, and lintian, which checks the package; groff,
# with which the package's test reads the manual pages.
PELLOMIRE_PACKAGE_PACKAGES=(dpkg-dev lintian groff-base)

# Running the demo without a display: a private X server, waiting for the
# window and taking its screenshot.
PELLOMIRE_HEADLESS_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick)

# The benchmarks (scripts/bench): a private X server and session bus, the xcb
# libraries of the probe that watches the window (damage for its frames, xtest
# for its input), a read-only medium on a loop device (e2fsprogs, mount), and
# fontconfig's commands for the font sets it unpacks (they are not installed).
PELLOMIRE_BENCH_PACKAGES=(
    xvfb xauth dbus fontconfig
    libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
    e2fsprogs mount
)

# Cross-building the menu for ARM64 (scripts/build --arch aarch64): Debian's
# cross compilers, qemu-user-static, which runs the project's own programs that
# the build runs, and the arm64 packages of what the build needs, installed
# beside this machine's own (multiarch). ensure_architecture arm64 first.
PELLOMIRE_AARCH64_BUILD_PACKAGES=(
    crossbuild-essential-arm64 qemu-user-static
    qt6-base-dev:arm64 qt6-tools-dev:arm64 libgl-dev:arm64 libfontconfig-dev:arm64 libfreetype-dev:arm64 libxkbcommon-dev:arm64
)

# Bundling the ARM64 menu on a medium (scripts/make-medium): the arm64 binutils
# (strip, objdump), qemu-user-static, which runs the arm64 dynamic loader to
# resolve what the program needs, and the arm64 libraries and plugins that
# are bundled. Its xz comes from Debian's xz-utils for arm64, which cannot be
# installed beside this machine's, so it is downloaded (apt-get download).
PELLOMIRE_AARCH64_MEDIUM_PACKAGES=(
    binutils-aarch64-linux-gnu qemu-user-static
    libc6:arm64 libqt6widgets6:arm64 libqt6dbus6:arm64 qt6-qpa-plugins:arm64 qt6-wayland:arm64
    libxcursor1:arm64 liblzma5:arm64
)

# Running ARM64 programs on this machine (the ARM64 build's tests): the
# kernel hands them to qemu-user-static through binfmt_misc; and debootstrap,
# which makes the Debian arm64 root that the medium's test on ARM64 runs in
# (tests/e2e/aarch64_test.sh).
PELLOMIRE_AARCH64_TEST_PACKAGES=(qemu-user-static debootstrap)

# Set once the package lists have been refreshed by this shell.
pellomire_apt_updated=${pellomire_apt_updated:-0}

# as_root CMD...: runs the command as root: directly when this is root, else
# through sudo; fails, saying so, where there is none.
as_root() {
    if ((EUID == 0)); then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Run as root (no sudo here): $*" >&2
        return 1
    fi
}

# ensure_architecture ARCH: lets dpkg install packages of the Debian
# architecture ARCH (arm64) beside this machine's own; the package lists are
# refreshed at the next install.
ensure_architecture() {
    [[ $(dpkg --print-architecture) != "$1" ]] || return 0
    ! dpkg --print-foreign-architectures | grep -qxF "$1" || return 0
    echo "Adding the package architecture $1" >&2
    as_root dpkg --add-architecture "$1" || return 1
    pellomire_apt_updated=0
}

# ensure_packages PKG...: installs those of the named packages that dpkg does
# not list as installed; does nothing (and needs no root) when none is missing.
ensure_packages() {
    local pkg status
    local -a missing=()
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
        [[ $status == ii* ]] || missing+=("$pkg")
    done
    ((${#missing[@]} > 0)) || return 0

    if ((EUID != 0)) && ! command -v sudo >/dev/null 2>&1; then
        echo "Missing packages: ${missing[*]}; install them as root (no sudo here)." >&2
        return 1
    fi
    echo "Installing missing packages: ${missing[*]}" >&2
    if ((pellomire_apt_updated == 0)); then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update
        pellomire_apt_updated=1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# ensure_binfmt_aarch64: lets the kernel run ARM64 programs through
# qemu-user-static, as a desktop with that package installed does: mounts
# binfmt_misc where it is not, and registers Debian's entry for aarch64 where
# nothing is registered for it. Its F flag opens the emulator at once, so that
# programs in other roots (chroot) run too. The registration is the whole
# machine's and stays: other runs and tests share it.
ensure_binfmt_aarch64() {
    local folder=/proc/sys/fs/binfmt_misc entry=/usr/lib/binfmt.d/qemu-aarch64.conf
    [[ ! -e $folder/qemu-aarch64 ]] || return 0
    [[ -f $entry ]] || { echo "No $entry (Debian's qemu-user-static)" >&2; return 1; }
    if [[ ! -e $folder/register ]]; then
        as_root mount -t binfmt_misc binfmt_misc "$folder" || return 1
    fi
    # shellcheck disable=SC2016  # expanded by the inner shell
    [[ -e $folder/qemu-aarch64 ]] || as_root sh -c 'cat "$1" >"$2/register"' sh "$entry" "$folder" || return 1
}
