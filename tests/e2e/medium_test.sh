#!/usr/bin/env bash
# End to end: the self-contained medium that scripts/make-medium makes of the
# demo medium. Its autorun.sh starts the menu on the system's Qt where that
# serves (no library from the medium is loaded then), and on the bundled
# libraries where the system's Qt is hidden (in a private mount namespace),
# lacks its plugins, or is older than the program's; also from a copy without
# execute bits, and from the trees of the ISO image. Each run must map the
# menu's window, with its pictures, on a private X server, or show them on a
# headless Wayland compositor (weston) for a desktop without X.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/bundle.sh"
e2e_begin

shots=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
mkdir -p "$shots"
if [[ ! -x $PELLOMIRE_BINARY ]]; then
    e2e_fail "no program at $PELLOMIRE_BINARY"
    e2e_finish
fi

system_libs=/usr/lib/x86_64-linux-gnu
launcher=$PELLOMIRE_SOURCE/scripts/launcher/autorun.sh

# --- making the medium ----------------------------------------------------

# A mount point's name may have a blank.
disc="$E2E_TMP/Demo Disc"
iso=$E2E_TMP/demo.iso
bundle=$disc/$PELLOMIRE_BUNDLE_DIR
if ! "$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" --iso "$iso" \
    "$PELLOMIRE_SOURCE/demo/medium" "$disc" >"$E2E_TMP/make.out" 2>&1; then
    e2e_fail "make-medium makes the demo medium:"
    sed 's/^/    /' "$E2E_TMP/make.out"
    e2e_finish
fi
e2e_pass "make-medium makes the demo medium ($(grep -o 'bundled libraries and plugins: [^;]*' "$E2E_TMP/make.out"))"

for name in autorun.sh autorun.inf pellomire Help.dat Info.txt; do
    e2e_assert "the medium's root holds $name" test -f "$disc/$name"
done
e2e_assert "the demo medium's autorun.sh is the launcher" cmp -s "$launcher" "$PELLOMIRE_SOURCE/demo/medium/autorun.sh"
# The installed launcher is the template with the bundle lines filled in: of
# the x86-64 program alone, the only one given.
bundle_lines='^(x86_64|aarch64)_(program|loader|libs)='
e2e_assert_eq "$(grep -v -E "$bundle_lines" "$launcher")" "$(grep -v -E "$bundle_lines" "$disc/autorun.sh")" \
    "the medium's autorun.sh is the launcher but for its bundle lines"
e2e_assert_eq "x86_64_program=pellomire x86_64_libs=$PELLOMIRE_BUNDLE_DIR/lib" \
    "$(grep -E '^x86_64_(program|libs)=' "$disc/autorun.sh" | tr '\n' ' ' | sed 's/ $//')" \
    "the launcher names the program and the bundled libraries"
e2e_assert_eq "aarch64_program= aarch64_loader= aarch64_libs=" \
    "$(grep -E '^aarch64_' "$disc/autorun.sh" | tr '\n' ' ' | sed 's/ $//')" \
    "a medium made of the x86-64 program alone names no ARM64 program"
e2e_assert "a medium made of the x86-64 program alone has no ARM64 bundle" test ! -e "$disc/$PELLOMIRE_BUNDLE_DIR/aarch64"
loader=$(sed -n 's/^x86_64_loader=//p' "$disc/autorun.sh")
e2e_assert "the launcher names the program's dynamic loader ($loader)" test -x "$loader"
e2e_assert_eq 0 "$(readelf -S -W "$disc/pellomire" | grep -c '\.debug_')" \
    "the program on the medium has no debugging sections ($(stat -c %s "$disc/pellomire") bytes)"
# A search path of its own would have the loader look for the libraries
# beside the program, or in the current folder, before the system's.
e2e_assert_eq "" "$(readelf -d -W "$disc/pellomire" | grep -E 'RPATH|RUNPATH' || true)" \
    "the program on the medium names no folder to look for libraries in"
# packed ARCHIVE: the files in the bundle's packed tar file, one a line.
packed() { xz -dc "$bundle/$1" | tar -tf - | sed 's|^\./||'; }
qt_files=$(packed qt.tar.xz)
wayland_files=$(packed wayland.tar.xz)
for file in lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 lib/libQt6DBus.so.6 \
    lib/libQt6XcbQpa.so.6 lib/libicuuc.so.72 "${PELLOMIRE_BUNDLED_PLUGINS[@]}" complete; do
    e2e_assert "the bundle's qt.tar.xz holds $file" grep -qxF "$file" <<<"$qt_files"
done
for file in lib/libQt6WaylandClient.so.6 "${PELLOMIRE_BUNDLED_WAYLAND_PLUGINS[@]}" complete; do
    e2e_assert "the bundle's wayland.tar.xz holds $file" grep -qxF "$file" <<<"$wayland_files"
done
e2e_assert_eq "lib/libicudata.so.72 complete" "$(packed icu.tar.xz | tr '\n' ' ' | sed 's/ $//')" \
    "the bundle's icu.tar.xz holds ICU's data"
e2e_assert "ICU's data is also a plain file" test -f "$bundle/lib/libicudata.so.72"
e2e_assert "the bundle holds the program packed" cmp -s "$disc/pellomire" <(xz -dc "$bundle/pellomire.xz")
e2e_assert_eq "" "$(find "$bundle" -type l)" "the bundle holds no symbolic links (Joliet has none)"
boot_files=$(gzip -dc "$bundle/$PELLOMIRE_BOOT_ARCHIVE" | tar -tf - | sed 's|^\./||' | sort | tr '\n' ' ')
e2e_assert_eq "bin/xz complete lib/ld-linux-x86-64.so.2 lib/libc.so.6 lib/liblzma.so.5 " "$boot_files" \
    "the bundle's $PELLOMIRE_BOOT_ARCHIVE holds the loader, the C library and xz"
for file in lib/ld-linux-x86-64.so.2 lib/libc.so.6 lib/libstdc++.so.6 lib/libX11.so.6 lib/libxcb.so.1 lib/libfontconfig.so.1 lib/libEGL.so.1 lib/libXcursor.so.1; do
    e2e_assert "the bundle's qt.tar.xz holds $file" grep -qxF "$file" <<<"$qt_files"
done
e2e_assert "the bundle lists what it holds" grep -q 'libQt6Core.so.6' "$bundle/README.txt"
e2e_assert "the bundle holds the licences of its libraries" grep -q '^==> libqt6core6 <==$' "$bundle/LICENCES.txt"

# --- the trees to start from ----------------------------------------------

# A copy without any execute bit, as a medium mounted without them.
plain=$E2E_TMP/plain
cp -a "$disc" "$plain"
find "$plain" -type f -exec chmod a-x {} +

# The image: the names in its root, in the Rock Ridge and in the Joliet tree,
# and both trees extracted as a computer would read the disc (without iso9660
# in this kernel, xorriso reads them).
for tree in rr joliet; do
    read_fs=any
    [[ $tree == rr ]] || read_fs=norock
    listing=$(xorriso -read_fs "$read_fs" -indev "$iso" -ls / 2>/dev/null | tr -d "'") || listing=
    for name in autorun.sh autorun.inf pellomire "$PELLOMIRE_BUNDLE_DIR"; do
        if grep -qxF "$name" <<<"$listing"; then
            e2e_pass "the image's $tree root holds $name"
        else
            e2e_fail "the image's $tree root holds $name; it holds: $(tr '\n' ' ' <<<"$listing")"
        fi
    done
    xorriso -read_fs "$read_fs" -osirrox on -indev "$iso" -extract / "$E2E_TMP/iso-$tree" >/dev/null 2>&1 ||
        e2e_fail "xorriso extracts the image's $tree tree"
    chmod -R u+w "$E2E_TMP/iso-$tree" 2>/dev/null || true
done
first=$(xorriso -indev "$iso" -find / -type f -exec report_lba -- 2>/dev/null | grep 'File data' |
    awk -F, '{ print $2 + 0, $NF }' | sort -n | head -n 3 | sed "s/^[0-9]* *'//; s/'$//" | tr '\n' ' ')
e2e_assert_eq "/autorun.sh /$PELLOMIRE_BUNDLE_DIR/pellomire.xz /$PELLOMIRE_BUNDLE_DIR/qt.tar.xz " "$first" \
    "the image's first files are what the start reads, in its order"
modes=$(xorriso -indev "$iso" -lsl /pellomire /autorun.sh 2>/dev/null | awk '{ print $1 }' | tr '\n' ' ')
e2e_assert_eq "-r-xr-xr-x -r-xr-xr-x " "$modes" "the image's Rock Ridge tree has the program and the launcher executable"

# --- hiding the system's Qt -----------------------------------------------

# A private mount namespace in which the system's library folder shows
# everything but Qt, its plugins and what the medium bundles: a folder of
# links to the real entries is mounted over it, the real folder is mounted
# aside for the links to point to.
aside=$E2E_TMP/system-libs
# make_hidden FOLDER [PATTERN...]: fills FOLDER with links to the entries of
# the system's library folder whose names match none of the patterns.
make_hidden() {
    local folder=$1 entry name pattern
    shift
    mkdir -p "$folder"
    for entry in "$system_libs"/*; do
        name=${entry##*/}
        for pattern in "$@"; do
            # shellcheck disable=SC2053  # the pattern is a pattern
            [[ $name == $pattern ]] && continue 2
        done
        ln -s "$aside/$name" "$folder/$name"
    done
}
# Qt and the libraries that only Qt uses, of those the bundle brings; the
# system keeps what its own tools need.
no_qt=$E2E_TMP/hide-qt
make_hidden "$no_qt" 'libQt6*' qt6 'libicu*' 'libdouble-conversion.so*' 'libmd4c.so*' 'libb2.so*' \
    'libpcre2-16.so*' 'libxcb-icccm.so*' 'libxcb-image.so*' 'libxcb-keysyms.so*' 'libxcb-render-util.so*' \
    'libxcb-util.so*' 'libxcb-xkb.so*' 'libxkbcommon-x11.so*' 'libXcursor.so*' 'libEGL.so*' 'libOpenGL.so*' \
    'libGLX.so*' 'libGLdispatch.so*'

no_plugins=$E2E_TMP/hide-plugins
make_hidden "$no_plugins" qt6
mkdir -p "$aside"

# $hidden FOLDER CMD [ARG...]: runs the command with FOLDER as the system's
# library folder, in a mount namespace of its own. A script, for e2e_start.
hidden=$E2E_TMP/hidden
{
    echo '#!/usr/bin/env bash'
    printf 'system=%q aside=%q\n' "$system_libs" "$aside"
    # shellcheck disable=SC2016  # expanded by the script
    echo 'exec unshare --mount --propagation private sh -c '\''mount --bind "$1" "$2" && mount --bind "$3" "$1" && shift 3 && exec "$@"'\'' sh "$system" "$aside" "$@"'
} >"$hidden"
chmod 755 "$hidden"
namespaces=0
if "$hidden" "$no_qt" true 2>/dev/null; then
    namespaces=1
    # The loader either lists the libraries it misses or stops at the first.
    listing=$("$hidden" "$no_qt" "$loader" --list "$disc/pellomire" 2>&1) || true
    if [[ $listing =~ libQt6[A-Za-z]*\.so\.6(" => not found"|": cannot open shared object file") &&
        ! $listing =~ libQt6[A-Za-z]*\.so\.6\ =\>\ / ]]; then
        e2e_pass "in the namespace the system has no Qt: the loader finds none of the program's Qt libraries"
    else
        e2e_fail "in the namespace the system has no Qt; the loader finds:"
        printf '%s\n' "$listing" | sed 's/^/    /'
    fi
else
    echo "SKIP: no private mount namespace here (unshare --mount needs root); the runs with the system's Qt hidden are left out"
fi

# A QtCore older than the program's: Qt marks each minor release in its symbol
# versions, and this one stops at 6.3.
old_qt=$E2E_TMP/old-qt
mkdir -p "$old_qt"
printf 'Qt_6 { *; };\nQt_6.0 { } Qt_6;\nQt_6.3 { } Qt_6.0;\n' >"$old_qt/versions"
echo 'int qt_stand_in;' >"$old_qt/core.c"
g++ -x c -shared -fPIC -Wl,--version-script="$old_qt/versions" -Wl,-soname,libQt6Core.so.6 \
    -o "$old_qt/libQt6Core.so.6" "$old_qt/core.c"

# --- the runs -------------------------------------------------------------

e2e_start_xvfb 1024x768x24
# Nothing the medium does may write to the user's home.
home_before=$(find "$HOME" -printf '%p %s %T@\n' 2>/dev/null | sort)

# mapped_files PID: the files the process has mapped, one a line.
mapped_files() { e2e_mapped_paths <"/proc/$1/maps"; }

# menu_of PID: the menu's process for the launcher PID: the launcher's own
# when it became the menu, else its child, which runs the menu from memory.
menu_of() {
    if grep -q '/libQt6Core' "/proc/$1/maps" 2>/dev/null; then
        echo "$1"
        return
    fi
    local stat line ppid
    # Processes come and go while the folder is read.
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        read -r _ ppid _ <<<"${line##*) }"
        if [[ $ppid == "$1" ]]; then
            stat=${stat#/proc/}
            echo "${stat%/stat}"
            return
        fi
    done
}


# check_loaded NAME REAL PRIVATE QT FILES PLATFORM...: the menu runs its
# program from the private folder and loads its Qt from QT (system: nothing
# from the medium; medium: Qt and the given platform plugins from the private
# folder, ICU's data from the private folder or the medium, and nothing of the
# system's Qt).
check_loaded() {
    local name=$1 real=$2 private=$3 qt=$4 files=$5 file
    shift 5
    if [[ -n $private ]]; then
        e2e_pass "$name: the program runs from a private folder in memory ($private)"
    else
        e2e_fail "$name: the program runs from a private folder in memory; the menu maps: $(tr '\n' ' ' <<<"$files")"
        return 0
    fi
    if [[ $qt == system ]]; then
        e2e_assert_eq "" "$(grep -F "$real/" <<<"$files")" "$name: nothing is loaded from the medium"
        e2e_assert "$name: the system's QtCore is loaded" grep -q "^$system_libs/libQt6Core\.so" <<<"$files"
        return 0
    fi
    for file in lib/ld-linux-x86-64.so.2 lib/libc.so.6 lib/libQt6Core.so.6 lib/libQt6Widgets.so.6 \
        imageformats/libqjpeg.so "$@"; do
        e2e_assert "$name: the bundled $file is loaded from the private folder" grep -q -x -F "$private/$file" <<<"$files"
    done
    e2e_assert_eq "" "$(e2e_libraries_outside "$files" "$real" "$private")" \
        "$name: no library of the computer's is loaded"
    e2e_assert "$name: the bundled ICU data is loaded" grep -q -x -e "$private/lib/libicudata.so.72" \
        -e "$real/$PELLOMIRE_BUNDLE_DIR/lib/libicudata.so.72" <<<"$files"
    e2e_assert_eq "" "$(grep -v -F -e "$real/" -e "$private/" <<<"$files" | grep -e '/libQt6' -e '/qt6/plugins/')" \
        "$name: nothing of the system's Qt is loaded"
}

# check_run NAME ROOT FROM QT WRAPPER...: starts the launcher ROOT/autorun.sh
# through WRAPPER (env with variables, or $hidden FOLDER), from the folder FROM
# ("root": as ./autorun.sh in ROOT when it is executable, else as sh
# autorun.sh there; anything else: sh with the launcher's full path from
# there). The menu must map its window with its pictures, run in ROOT, load its
# Qt from QT (system: nothing from the medium but the program; medium: Qt and
# its plugins from the bundle and nothing from the system's Qt), and end on
# Esc.
check_run() {
    local name=$1 root=$2 from=$3 qt=$4 err=$E2E_TMP/$1.err pid id files cwd exe real menu private
    shift 4
    local -a start
    # Maps and links name files by their real paths.
    real=$(cd "$root" && pwd -P)
    if [[ $from == root ]]; then
        from=$root
        if [[ -x $root/autorun.sh ]]; then start=(./autorun.sh); else start=(sh autorun.sh); fi
    else
        start=(sh "$root/autorun.sh")
    fi
    last_private=
    e2e_start "$from" "$E2E_TMP/$name.out" "$err" "$@" "${start[@]}"
    pid=$E2E_PID
    if ! e2e_menu_shows "$name" "$pid" "$err" "$shots/medium-$name.png"; then
        e2e_stop "$pid"
        return 0
    fi

    menu=$(menu_of "$pid")
    files=$(mapped_files "$menu")
    cwd=$(readlink "/proc/$menu/cwd")
    exe=$(readlink "/proc/$menu/exe")
    private=$(e2e_private_folder "$files")
    last_private=$private
    e2e_assert_eq "$real" "$cwd" "$name: the menu runs in the medium's root"
    check_loaded "$name" "$real" "$private" "$qt" "$files" platforms/libqxcb.so
    e2e_assert "$name: the program runs through the dynamic loader ($exe)" test "${exe##*/}" = "${loader##*/}"

    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq 0 "$E2E_STATUS" "$name: Esc ends the menu with status 0"
    else
        e2e_fail "$name: Esc ends the menu"
    fi
    if [[ -n $private ]]; then
        e2e_assert "$name: the private folder is gone when the menu has ended" test ! -e "$private"
    fi
    e2e_stop "$pid"
}

# name                      root              started from  Qt      wrapper
check_run system-exec       "$disc"           root          system  env
check_run system-plain      "$plain"          "$E2E_TMP"    system  env
check_run old-qt            "$plain"          root          medium  env LD_LIBRARY_PATH="$old_qt"
check_run forced-bundled    "$disc"           root          medium  env PELLOMIRE_QT=bundled
check_run image-rr          "$E2E_TMP/iso-rr" root          system  env
if ((namespaces)); then
    check_run hidden-plain  "$plain"          root          medium  "$hidden" "$no_qt"
    check_run hidden-exec   "$disc"           "$E2E_TMP"    medium  "$hidden" "$no_qt"
    check_run no-plugins    "$plain"          root          medium  "$hidden" "$no_plugins"
    check_run image-joliet  "$E2E_TMP/iso-joliet" root      medium  "$hidden" "$no_qt"
fi

# Without xz the bundle's own unpacks the rest, on either Qt. A bundle that
# others may write to is the user's where nobody else can reach it, as in the
# test's own folder.
no_xz=$E2E_TMP/no-xz
mkdir -p "$no_xz"
for tool in /usr/bin/*; do
    [[ ${tool##*/} == xz ]] || ln -s "$tool" "$no_xz/"
done
check_run no-xz-system "$disc" root system env PATH="$no_xz"
check_run no-xz-bundled "$disc" root medium env PATH="$no_xz" PELLOMIRE_QT=bundled
closed=$E2E_TMP/writable-closed
cp -a "$disc" "$closed"
chmod o+w "$closed/$PELLOMIRE_BUNDLE_DIR/qt.tar.xz"
check_run writable-closed "$closed" root medium env PELLOMIRE_QT=bundled

# Where the first place for the private folder is full, the next one takes
# it; where another user owns the runtime folder (su without - leaves it so),
# the folder goes elsewhere. A small tmpfs stands for a full folder, in a
# mount namespace of its own.
small=$E2E_TMP/small-mount
{
    echo '#!/usr/bin/env bash'
    # shellcheck disable=SC2016  # expanded by the script
    echo 'folders=$1; shift'
    # shellcheck disable=SC2016  # expanded by the script
    echo 'exec unshare --mount --propagation private sh -c '\''for folder in $1; do mount -t tmpfs -o size=2m,mode=0700 tmpfs "$folder" || exit 1; done; shift; exec "$@"'\'' sh "$folders" "$@"'
} >"$small"
chmod 755 "$small"
small_runtime=$E2E_TMP/small-runtime
mkdir -m 700 "$small_runtime"
others_runtime=$E2E_TMP/others-runtime
mkdir -m 700 "$others_runtime"
chown 65534:65534 "$others_runtime"
if ((namespaces)); then
    check_run full-runtime "$disc" root medium "$small" "$small_runtime" env XDG_RUNTIME_DIR="$small_runtime" \
        PELLOMIRE_QT=bundled
    case $last_private in
        "$small_runtime"/* | '') e2e_fail "full-runtime: the private folder lies in the next place ($last_private)" ;;
        *) e2e_pass "full-runtime: the private folder lies in the next place ($last_private)" ;;
    esac
    check_run others-runtime "$disc" root medium env XDG_RUNTIME_DIR="$others_runtime" PELLOMIRE_QT=bundled
    case $last_private in
        "$others_runtime"/* | '') e2e_fail "others-runtime: the private folder lies in a place of this user's ($last_private)" ;;
        *) e2e_pass "others-runtime: the private folder lies in a place of this user's ($last_private)" ;;
    esac
fi

# A root whose path is nearly as long as a path may be: the names of the
# bundle's libraries below it are longer, and the loader finds them through
# the menu's current folder, not the computer's copies of them.
long_root=$E2E_TMP
while ((${#long_root} < 3800)); do long_root+=/$(printf 'd%.0s' {1..200}); done
long_root+=/$(printf 'e%.0s' $(seq 1 $((4070 - ${#long_root} - 1))))
mkdir -p "$long_root"
cp -a "$disc/." "$long_root/"
check_run long-path "$long_root" root medium env PELLOMIRE_QT=bundled

# A medium mounted noexec, where no file of it may be mapped to run: a copy on
# a tmpfs mounted so, in a mount namespace of its own.
noexec_root=$E2E_TMP/noexec
mkdir -p "$noexec_root"
noexec=$E2E_TMP/noexec-mount
{
    echo '#!/usr/bin/env bash'
    printf 'root=%q disc=%q\n' "$noexec_root" "$disc"
    # shellcheck disable=SC2016  # expanded by the script
    echo 'exec unshare --mount --propagation private sh -c '\''mount -t tmpfs -o noexec,nosuid,size=256m tmpfs "$1" && cp -a "$2/." "$1" && cd "$1" && shift 2 && exec "$@"'\'' sh "$root" "$disc" "$@"'
} >"$noexec"
chmod 755 "$noexec"
if ((namespaces)); then
    check_run noexec-system "$noexec_root" root system "$noexec"
    check_run noexec-bundled "$noexec_root" root medium "$noexec" env PELLOMIRE_QT=bundled
fi

# A killed launcher leaves its private folder; the next start removes it. A
# program the menu starts inherits nothing of the copy in memory: no variable,
# no open file, no mapping of the private folder.
recording=$E2E_TMP/recording
cp -a "$disc" "$recording"
written=$E2E_TMP/started.txt
e2e_recorder "$(printf '%q' "$written")" >"$recording/SoundStudio/setup.sh"
# A library the computer preloads, built for its own C library: the bundled
# loader does not take it, the started programs do.
preload=$E2E_TMP/preload/libpreload.so
mkdir -p "${preload%/*}"
echo 'int pellomire_preloaded;' | gcc -x c -shared -fPIC -o "$preload" -
# start_recording NAME: starts the launcher of the recording medium on the
# bundled Qt; sets pid, id, menu and private, or fails the check.
start_recording() {
    e2e_start "$recording" "$E2E_TMP/$1.out" "$E2E_TMP/$1.err" env PELLOMIRE_QT=bundled \
        QT_PLUGIN_PATH=/opt/own-plugins LD_PRELOAD="$preload" ./autorun.sh
    pid=$E2E_PID
    if ! id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
        e2e_fail "$1: the window maps; standard error:"
        sed 's/^/    /' "$E2E_TMP/$1.err"
        return 1
    fi
    menu=$(menu_of "$pid")
    private=$(e2e_private_folder "$(mapped_files "$menu")")
    [[ -n $private ]] || { e2e_fail "$1: the menu runs from a private folder"; return 1; }
}
# shellcheck disable=SC2317  # called through e2e_wait_for
no_menu_window() { [[ -z $(e2e_windows '^Pellomire$') ]]; }
# Folders of the user's that look like the launcher's but are not: one that
# only shares the name's start, one named as mktemp names them without the
# launcher's marker, both old; an empty one a killed launcher may leave.
runtime=$XDG_RUNTIME_DIR
mkdir -p "$runtime/pellomire.git/objects" "$runtime/pellomire.Abcd1234" "$runtime/pellomire.Empty123"
echo 1 >"$runtime/pellomire.Abcd1234/pids"
touch -d '-2 minutes' "$runtime/pellomire.git" "$runtime/pellomire.Abcd1234" "$runtime/pellomire.Empty123"
if start_recording killed; then
    first=$private
    kill -KILL "$pid" "$menu"
    e2e_wait_exit "$pid" "$exit_wait" || true
    e2e_wait_for 10 no_menu_window || e2e_fail "killed: the window goes with the menu"
    e2e_assert "killed: the private folder stays after a kill" test -d "$first"
    if start_recording restarted; then
        e2e_assert "restarted: the next start removes the folder the killed launcher left" test ! -e "$first"
        e2e_assert "restarted: a folder of the user's named pellomire.git stays" test -d "$runtime/pellomire.git/objects"
        e2e_assert "restarted: a folder without the launcher's marker stays" test -f "$runtime/pellomire.Abcd1234/pids"
        e2e_assert "restarted: an old empty folder of a launcher's name goes" test ! -e "$runtime/pellomire.Empty123"
        # shellcheck disable=SC2046  # two numbers
        e2e_click "$id" $(e2e_middle "$(e2e_fitted_row 6 1)")
        if e2e_wait_for 15 test -f "$written"; then
            e2e_assert_eq "" "$(grep -e '^PELLOMIRE_QT_PLUGINS=' -e '^PELLOMIRE_KEEP_' -e '^LD_LIBRARY_PATH=' "$written" || true)" \
                "started: the program gets no variable of the launcher's"
            e2e_assert_eq "QT_PLUGIN_PATH=/opt/own-plugins" "$(grep '^QT_PLUGIN_PATH=' "$written" || true)" \
                "started: the program gets QT_PLUGIN_PATH as the launcher was given it"
            e2e_assert_eq "LD_PRELOAD=$preload" "$(grep '^LD_PRELOAD=' "$written" || true)" \
                "started: the program gets LD_PRELOAD as the launcher was given it"
            e2e_assert "started: the program has the preloaded library" grep -q -F "$preload" "$written"
            e2e_assert_eq "" "$(grep -F "$preload" "/proc/$menu/maps" || true)" \
                "started: the menu on the bundled loader has not loaded it"
            e2e_assert_eq "" "$(grep -F "$private" "$written" || true)" \
                "started: the program has nothing of the private folder open or mapped"
            e2e_assert_eq "$(printf 'SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000')" \
                "$(grep -e '^SigBlk:' -e '^SigIgn:' "$written")" \
                "started: the program ignores and blocks no signal (Ctrl+C reaches it)"
        else
            e2e_fail "started: a click on the first title starts its program, which writes what it got"
        fi
        e2e_key "$id" Escape
        e2e_wait_exit "$pid" "$exit_wait" || e2e_fail "restarted: Esc ends the menu"
        e2e_assert "restarted: the private folder is gone when the menu has ended" test ! -e "$private"
    fi
fi

# --- what the launcher refuses ----------------------------------------------

# check_refusal NAME ROOT MESSAGE WRAPPER...: sh ROOT/autorun.sh through
# WRAPPER ends at once, with a status other than 0 and MESSAGE on standard
# error, without a window.
check_refusal() {
    local name=$1 root=$2 message=$3 err=$E2E_TMP/$1.err status=0
    shift 3
    (cd "$E2E_TMP" && timeout 20 "$@" sh "$root/autorun.sh") </dev/null >/dev/null 2>"$err" || status=$?
    if ((status != 0 && status != 124)) && grep -q -F "$message" "$err"; then
        e2e_pass "$name: the launcher ends with status $status and says '$message'"
    else
        e2e_fail "$name: the launcher ends with a status other than 0 (got $status) and says '$message'; it says:"
        sed 's/^/    /' "$err"
    fi
}

# make-medium replaces only what it or stage-medium made: an author's tree
# that holds a program named pellomire stays as it is, unless told --force.
tree=$E2E_TMP/author-tree
mkdir -p "$tree"
echo "the author's own" >"$tree/notes.txt"
cp "$PELLOMIRE_BINARY" "$tree/pellomire"
status=0
"$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" "$PELLOMIRE_SOURCE/demo/medium" "$tree" \
    >/dev/null 2>"$E2E_TMP/tree.err" || status=$?
e2e_assert_eq 1 "$status" "make-medium ends with status 1 when DEST is an author's tree"
e2e_assert "make-medium says why it keeps an author's tree" grep -q 'give --force to replace it' "$E2E_TMP/tree.err"
e2e_assert "the author's tree keeps its files" test -f "$tree/notes.txt"
staged=$E2E_TMP/staged
"$PELLOMIRE_SOURCE/scripts/stage-medium" --binary "$PELLOMIRE_BINARY" "$staged" >/dev/null
e2e_assert "stage-medium replaces its own staging" "$PELLOMIRE_SOURCE/scripts/stage-medium" --binary "$PELLOMIRE_BINARY" "$staged"
e2e_assert "stage-medium replaces an author's tree when told --force" \
    "$PELLOMIRE_SOURCE/scripts/stage-medium" --force --binary "$PELLOMIRE_BINARY" "$tree"
e2e_assert_eq "" "$(find "$disc" -maxdepth 1 -name .pellomire-staged)" "a made medium holds no staging marker"

# A second medium of the same program takes what was packed for the first
# from the cache, byte for byte, and says so; the author's files are its own.
# A damaged entry of the cache is packed afresh.
second_tree=$E2E_TMP/second-tree
cp -rL "$PELLOMIRE_SOURCE/demo/medium" "$second_tree"
echo "Second edition." >>"$second_tree/Info.txt"
second=$E2E_TMP/second
"$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" "$second_tree" "$second" \
    >/dev/null 2>"$E2E_TMP/second.err" || true
for archive in boot.tar.gz qt.tar.xz wayland.tar.xz icu.tar.xz pellomire.xz; do
    e2e_assert "make-medium says it takes $archive from the cache" \
        grep -qxF "make-medium: $PELLOMIRE_BUNDLE_DIR/$archive: from the cache, as packed before" "$E2E_TMP/second.err"
    e2e_assert "the second medium's $archive is the first one's" cmp -s "$bundle/$archive" "$second/$PELLOMIRE_BUNDLE_DIR/$archive"
done
e2e_assert "the second medium holds its own information text" cmp -s "$second_tree/Info.txt" "$second/Info.txt"
packed_cache=${XDG_CACHE_HOME:-$HOME/.cache}/pellomire/packed
for entry in "$packed_cache"/*-pellomire.xz; do truncate -s 100 "$entry"; done
third=$E2E_TMP/third
"$PELLOMIRE_SOURCE/scripts/make-medium" --binary "$PELLOMIRE_BINARY" "$second_tree" "$third" \
    >/dev/null 2>"$E2E_TMP/third.err" || true
e2e_assert "make-medium packs the program afresh when its cached archive is damaged" \
    grep -qF "make-medium: packing $PELLOMIRE_BUNDLE_DIR/pellomire.xz" "$E2E_TMP/third.err"
e2e_assert "the program packed afresh is the first medium's" \
    cmp -s "$bundle/pellomire.xz" "$third/$PELLOMIRE_BUNDLE_DIR/pellomire.xz"

# A medium without bundled libraries, and a folder without the program.
unbundled=$E2E_TMP/unbundled
e2e_stage_medium "$unbundled"
empty=$E2E_TMP/empty
mkdir -p "$empty"
cp "$launcher" "$empty/autorun.sh"
check_refusal no-bundle "$unbundled" "this medium has no bundled libraries" env PELLOMIRE_QT=bundled
check_refusal no-program "$empty" "no program pellomire in $empty" env
# A computer without gzip cannot unpack the bundle, and is told so.
no_gzip=$E2E_TMP/no-gzip
mkdir -p "$no_gzip"
for tool in /usr/bin/*; do
    [[ ${tool##*/} == gzip ]] || ln -s "$tool" "$no_gzip/"
done
check_refusal no-gzip "$disc" "this computer lacks the programs gzip and tar" env PATH="$no_gzip" PELLOMIRE_QT=bundled
# A packed bundle that others may write to is not unpacked where they can
# reach it.
e2e_open_folder
writable=$E2E_OPEN_FOLDER/writable
cp -a "$disc" "$writable"
chmod o+w "$writable/$PELLOMIRE_BUNDLE_DIR/qt.tar.xz"
check_refusal writable "$writable" "other users of this computer may write to ./$PELLOMIRE_BUNDLE_DIR/qt.tar.xz; remove their write permission (chmod go-w)" env PELLOMIRE_QT=bundled
if ((namespaces)); then
    # Where no place has room, the launcher says so.
    small_tmp=$E2E_TMP/small-tmp
    mkdir -m 700 "$small_tmp"
    check_refusal all-full "$disc" "there is no room for it in any of the folders tried" \
        "$small" "$small_runtime /dev/shm $small_tmp" env XDG_RUNTIME_DIR="$small_runtime" TMPDIR="$small_tmp" \
        PELLOMIRE_QT=bundled
    # Told to use the system's Qt where there is none, the loader says so.
    check_refusal forced-system "$plain" "libQt6" "$hidden" "$no_qt" env PELLOMIRE_QT=system
fi

# --- Wayland --------------------------------------------------------------

# A desktop with Wayland alone: a headless weston that renders (pixman) and
# takes screenshots (--debug allows its screenshooter), no X server for the
# menu. Its window must show the same titles as on X11: as many pixels of the
# title colour as the window of the first run above.
title_colour=32,84,80
reference=$shots/medium-system-exec.png
wayland=$E2E_TMP/wayland
mkdir -m 700 "$wayland"
XDG_RUNTIME_DIR=$wayland weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --no-config --idle-time=0 --debug --socket=pellomire-test </dev/null >"$E2E_TMP/weston.log" 2>&1 &
weston_pid=$!
e2e_on_exit e2e_stop "$weston_pid"
for ((i = 0; i < 150; i++)); do
    if [[ -S $wayland/pellomire-test ]] || ! kill -0 "$weston_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
# The menu's environment on weston: no X server, Qt's own choice of platform.
wayland_env=(env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$wayland" WAYLAND_DISPLAY=pellomire-test)

# colour_pixels FILE R,G,B: how many pixels of the image have exactly that
# colour (as e2e_colour_count, fast enough for a whole screen).
colour_pixels() {
    convert "$1" -alpha off -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:round(mean * w * h)]' info:
}

# wayland_shot FILE: saves a screenshot of weston's screen as FILE.
wayland_shot() {
    local dir=$E2E_TMP/wayland-shots
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && XDG_RUNTIME_DIR=$wayland WAYLAND_DISPLAY=pellomire-test timeout 10 weston-screenshooter) >/dev/null 2>&1 &&
        mv "$dir"/*.png "$1" 2>/dev/null
}

# check_wayland NAME QT WRAPPER...: as check_run, for the launcher started as
# sh autorun.sh in the root of the medium with execute bits, on weston.
check_wayland() {
    local name=$1 qt=$2 err=$E2E_TMP/$1.err shot=$shots/medium-$1.png pid want count=none files end
    shift 2
    want=$(colour_pixels "$reference" "$title_colour")
    e2e_start "$disc" "$E2E_TMP/$name.out" "$err" "$@" "${wayland_env[@]}" sh autorun.sh
    pid=$E2E_PID
    end=$((SECONDS + map_wait))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do
        if wayland_shot "$shot"; then
            count=$(colour_pixels "$shot" "$title_colour")
            ((count != want)) || break
        fi
        sleep 0.2
    done
    if [[ $count == "$want" ]]; then
        e2e_pass "$name: weston shows the menu's titles ($count pixels of their colour, as on X11; $shot)"
    else
        e2e_fail "$name: weston shows the menu's titles: $count pixels of their colour, $want on X11 ($shot); standard error:"
        sed 's/^/    /' "$err"
        e2e_stop "$pid"
        return 0
    fi
    files=$(mapped_files "$(menu_of "$pid")")
    check_loaded "$name" "$disc" "$(e2e_private_folder "$files")" "$qt" "$files" lib/libQt6WaylandClient.so.6 \
        platforms/libqwayland-generic.so wayland-shell-integration/libxdg-shell.so
    if [[ $qt == system ]]; then
        e2e_assert "$name: the system's Wayland platform is loaded" grep -q "^$system_libs/qt6/plugins/platforms/libqwayland" <<<"$files"
    fi
    e2e_stop "$pid"
}

if [[ -S $wayland/pellomire-test ]]; then
    check_wayland wayland-system system env
    if ((namespaces)); then
        check_wayland wayland-hidden medium "$hidden" "$no_qt"
    else
        check_wayland wayland-bundled medium env PELLOMIRE_QT=bundled
    fi
else
    e2e_fail "weston starts on a headless output:"
    sed 's/^/    /' "$E2E_TMP/weston.log"
fi

e2e_assert_eq "$home_before" "$(find "$HOME" -printf '%p %s %T@\n' 2>/dev/null | sort)" \
    "nothing is written to the home folder"
e2e_finish
