# shellcheck shell=bash
# shellcheck disable=SC2034  # pid, id, menu and shown_us are read by the sourcing script
# shellcheck disable=SC2154  # shots, id and the waits are set by lib.sh and the sourcing script
# Bare Debian roots for the end-to-end tests that run the medium on computers
# unlike the build machine (systems_test.sh: other Debian releases;
# aarch64_test.sh: an ARM64 computer under qemu-user-static), and what those
# tests check of a run of the medium: its menu's process, what the program of
# a title got, and the end by Esc. Sourced after lib.sh and
# scripts/lib/bundle.sh by tests that run as root (debootstrap, chroot, mount
# namespaces).
#
# Roots are made once and kept in the cache of the user who runs the tests
# (the tests' own home is a scratch folder): each is made in NAME.part and
# renamed to NAME with the marker .pellomire-complete once whole, one at a
# time under a lock (lock_roots), so that two runs share them. Debian's
# mirror is the one this machine's package manager uses.

roots_cache=${PELLOMIRE_ROOTS_CACHE:-$(getent passwd "$(id -u)" | cut -d: -f6)/.cache/pellomire/roots}
# shellcheck disable=SC2016  # apt's own format
roots_mirror=$(apt-get indextargets --format '$(REPO_URI)' 2>/dev/null | grep -v -e '-security' -e '-updates' | sort -u | head -n 1) || roots_mirror=

# --- the roots --------------------------------------------------------------

# lock_roots: waits until no other run makes or changes a root, and keeps the
# others from it until unlock_roots.
lock_roots() {
    mkdir -p "$roots_cache"
    exec 9>"$roots_cache/.lock"
    flock 9
}

unlock_roots() { flock -u 9; }

# root_complete NAME: the cached root NAME is whole.
root_complete() { [[ -f $roots_cache/$1/.pellomire-complete ]]; }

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

# install_into_root DIR NAME PACKAGE...: installs the Debian packages into
# the root DIR with its own package manager, its output added to the log of
# the root NAME.
install_into_root() {
    local dir=$1 name=$2
    shift 2
    in_root "$dir" env DEBIAN_FRONTEND=noninteractive sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends "$@" && apt-get clean' sh "$@" \
        >>"$E2E_TMP/root-$name.log" 2>&1
}

# make_root [--arch ARCH] NAME SUITE [PACKAGE...]: makes the cached root NAME
# of the Debian release SUITE (the packages installed into it), unless it is
# there already. Its Debian architecture is ARCH, this machine's by default;
# debootstrap runs the programs of another inside the root, which needs the
# kernel to run them (binfmt_misc) there.
make_root() {
    local arch=
    if [[ $1 == --arch ]]; then
        arch=$2
        shift 2
    fi
    local name=$1 suite=$2 dir=$roots_cache/$1
    shift 2
    ! root_complete "$name" && [[ -n $roots_mirror ]] || return 0
    rm -rf "$dir.part"
    if ! debootstrap ${arch:+--arch="$arch"} --variant=minbase "$suite" "$dir.part" "$roots_mirror" \
        >"$E2E_TMP/root-$name.log" 2>&1; then
        e2e_fail "debootstrap makes a $suite${arch:+ $arch} root:"
        tail -n 20 "$E2E_TMP/root-$name.log" | sed 's/^/    /'
        return 1
    fi
    if (($# > 0)) && ! install_into_root "$dir.part" "$name" "$@"; then
        e2e_fail "the packages $* install into the $suite root:"
        tail -n 20 "$E2E_TMP/root-$name.log" | sed 's/^/    /'
        return 1
    fi
    touch "$dir.part/.pellomire-complete"
    rm -rf "$dir"
    mv "$dir.part" "$dir"
}

# derive_root NAME FROM PACKAGE...: makes the cached root NAME, a copy of the
# cached root FROM with the packages installed into it, unless it is there
# already or FROM is not.
derive_root() {
    local name=$1 from=$roots_cache/$2 dir=$roots_cache/$1
    shift 2
    ! root_complete "$name" && [[ -f $from/.pellomire-complete ]] || return 0
    rm -rf "$dir.part"
    cp -a "$from" "$dir.part"
    rm -f "$dir.part/.pellomire-complete"
    if ! install_into_root "$dir.part" "$name" "$@"; then
        e2e_fail "the packages $* install into a copy of the root ${from##*/}:"
        tail -n 20 "$E2E_TMP/root-$name.log" | sed 's/^/    /'
        return 1
    fi
    touch "$dir.part/.pellomire-complete"
    mv "$dir.part" "$dir"
}

# write_root_run DISC: sets root_disc to DISC and writes the script
# $root_run, which runs a command as
# root inside a root ("$root_run" ROOT CMD...) as a desktop there would run
# it: in a mount namespace of its own with /proc, /dev and a scratch /tmp,
# the test's X server's socket and a copy of its cookie (/tmp/Xauthority), a
# home (/tmp/home), and the medium DISC at /media/cd. A script, for e2e_start.
write_root_run() {
    root_disc=$1 root_run=$E2E_TMP/in-root
    {
        echo '#!/usr/bin/env bash'
        printf 'disc=%q auth=%q\n' "$1" "$XAUTHORITY"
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
}

# --- a run of the medium ----------------------------------------------------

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

# menu_files MENU WHERE: the files that the menu's process MENU maps, one a
# line; WHERE is "host", or "root" for a menu in a root of its own, whose
# maps are read in its mount namespace and root.
menu_files() {
    if [[ $2 == root ]]; then
        nsenter -t "$1" -m -r cat "/proc/$1/maps" | e2e_mapped_paths
    else
        e2e_mapped_paths <"/proc/$1/maps"
    fi
}

# check_system_menu NAME FILES LIBDIR: of the menu's mapped FILES, the
# computer's QtCore from its library folder LIBDIR is loaded, and nothing of
# the bundle.
check_system_menu() {
    local name=$1 files=$2 libdir=$3
    e2e_assert "$name: the computer's QtCore is loaded" grep -q -E "^$libdir/libQt6Core\.so" <<<"$files"
    e2e_assert_eq "" "$(grep -e "/$PELLOMIRE_BUNDLE_DIR/" <<<"$files" || true)" "$name: nothing of the bundle is loaded"
}

# check_bundled_menu NAME FILES LOADER LIBS: of the menu's mapped FILES, the
# bundled dynamic loader (file name LOADER), C library, C++ runtime, QtCore
# and Xlib are loaded from the private folder, and no library lies outside it
# and the bundle's library folder LIBS (as "/.pellomire/lib").
check_bundled_menu() {
    local name=$1 files=$2 loader=$3 libs=$4 private file
    private=$(e2e_private_folder "$files")
    for file in "lib/$loader" lib/libc.so.6 lib/libstdc++.so.6 lib/libQt6Core.so.6 lib/libX11.so.6; do
        e2e_assert "$name: the bundled $file is loaded from the private folder" grep -q -x -F "$private/$file" <<<"$files"
    done
    e2e_assert_eq "" "$(e2e_libraries_outside "$files" "$private" "$libs")" \
        "$name: no library of the computer's is loaded"
}

# check_started NAME FILE: the program that the first title started wrote
# FILE (e2e_recorder): none of the launcher's variables, the Qt variable the
# launcher was given back as it was (the runs give QT_PLUGIN_PATH
# /opt/own-plugins), nothing of the private folder or of the bundle open or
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

# run_menu NAME FROM STARTED CHECK... -- CMD...: starts the command (which
# runs sh autorun.sh) in the folder FROM, waits for the window and its
# picture, runs the check CHECK... NAME MENU on the menu's process MENU,
# clicks the first title and checks what its program got, which it writes to
# STARTED. Leaves the menu running; sets pid, id, menu (empty where none was
# found) and shown_us, the microseconds from the start until the window
# showed its picture.
run_menu() {
    local name=$1 from=$2 started=$3 start
    local -a check=()
    shift 3
    while [[ $1 != -- ]]; do
        check+=("$1")
        shift
    done
    shift
    rm -f "$started"
    start=$(e2e__now)
    e2e_start "$from" "$E2E_TMP/$name.out" "$E2E_TMP/$name.err" "$@"
    pid=$E2E_PID
    e2e_menu_shows "$name" "$pid" "$E2E_TMP/$name.err" "$shots/systems-$name.png" || return 1
    shown_us=$(($(e2e__now) - start))
    if menu=$(menu_below "$pid"); then
        "${check[@]}" "$name" "$menu"
    else
        menu=
        e2e_fail "$name: the launcher runs the menu from memory"
    fi
    # shellcheck disable=SC2046  # two numbers
    e2e_click "$id" $(e2e_middle "$(e2e_fitted_row 6 1)")
    if e2e_wait_for "$start_wait" test -f "$started"; then
        check_started "$name" "$started"
    else
        e2e_fail "$name: a click on the first title starts its program; standard error:"
        sed 's/^/    /' "$E2E_TMP/$name.err"
    fi
}

# end_menu NAME: Esc ends the menu and its launcher, with status 0.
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

# release NAME CHECK...: the medium of write_root_run in the cached root NAME,
# started as the desktop there would start it (with QT_PLUGIN_PATH
# /opt/own-plugins, for check_started), through run_menu with the check
# CHECK...; then Esc ends it.
release() {
    local name=$1 root=$roots_cache/$1
    shift
    if ! root_complete "$name"; then
        e2e_fail "$name: the root is made (see above; a Debian mirror in this machine's package sources: ${roots_mirror:-none})"
        return 0
    fi
    # A sanitized build judges leaks by the frames of their libraries, which
    # it cannot name without a symbolizer, and a bare root has none: the
    # runs on this machine's own system judge them.
    if run_menu "$name" "$E2E_TMP" "$root_disc/started.txt" "$@" -- \
        "$root_run" "$root" env -i DISPLAY="$DISPLAY" XAUTHORITY=/tmp/Xauthority HOME=/tmp/home \
        PATH=/usr/local/bin:/usr/bin:/bin QT_PLUGIN_PATH=/opt/own-plugins ASAN_OPTIONS=detect_leaks=0 \
        sh /media/cd/autorun.sh; then
        end_menu "$name"
    fi
    e2e_stop "$pid"
}
