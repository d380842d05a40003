#!/usr/bin/env bash
# End to end: the Debian package that scripts/package wrote into the build
# folder (the ctest test "package"), unpacked into a scratch root. From there,
# with no source tree: every command answers --help, --version and a wrong
# call alike, the menu also without a display; each has its manual page, and
# so has the [Pellomire] section in section 5; the installed README speaks of
# the installed commands only; an author copies the installed example medium
# to a folder of their own, checks it with pellomire-check (no errors), draws
# a skin of it, makes a self-contained medium of it with
# pellomire-make-medium, checks that, and its menu starts under Xvfb.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin

# shellcheck source-path=SCRIPTDIR/../..
source "$PELLOMIRE_SOURCE/scripts/lib/version.sh"
version=$(pellomire_version "$PELLOMIRE_SOURCE")
packages=${PELLOMIRE_PACKAGE_DIR:-$(dirname "$PELLOMIRE_BINARY")/package}
mapfile -t debs < <(compgen -G "$packages/pellomire_${version}_*.deb" || true)
if ((${#debs[@]} != 1)); then
    e2e_fail "one package pellomire_${version}_*.deb in $packages (the test \"package\" writes it)"
    e2e_finish
fi
deb=${debs[0]}
e2e_assert_eq "$version" "$(dpkg-deb -f "$deb" Version)" "the package has the project's version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libc6 python3-pil xorriso binutils xz-utils; do
    e2e_assert "the package depends on $package" grep -q -E "(^|, )$package( |,|$)" <<<"$depends"
done
# xdg-open opens the documents that a medium's commands name.
e2e_assert "the package recommends xdg-utils" \
    grep -q -E "(^|, )xdg-utils( |,|$)" <<<"$(dpkg-deb -f "$deb" Recommends)"

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
menu=$root/usr/lib/pellomire/pellomire
# The loader finds the installed programs' libraries where the system keeps
# them, never beside a program first: they name no folders of their own.
for program in "$menu" "$bin/pellomire-check"; do
    e2e_assert_eq "" "$(readelf -d -W "$program" | grep -E 'RPATH|RUNPATH' || true)" \
        "${program#"$root"} names no folder to look for libraries in"
done

# --- how each command answers -----------------------------------------------

# The commands and where each lies in the package.
declare -A commands=(
    [pellomire]=$menu
    [pellomire-check]=$bin/pellomire-check
    [pellomire-make-medium]=$bin/pellomire-make-medium
    [pellomire-skin]=$bin/pellomire-skin
)
# manual_page FILE NAME: the package holds the manual page FILE, with the
# version, and it reads without warnings.
manual_page() {
    local file=$1 name=$2
    e2e_assert "$name has a manual page" test -f "$file"
    e2e_assert "$name's manual page has the version" grep -q "^\.TH .* \"Pellomire $version\"" <(zcat "$file")
    e2e_assert_eq "" "$(zcat "$file" | LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -Tutf8 -ww -z 2>&1)" \
        "$name's manual page reads without warnings"
}
# answers NAME ARG...: runs the command NAME without a display; sets status,
# out and err.
answers() {
    local name=$1
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${commands[$name]}" "$@" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || status=$?
    out=$(cat "$E2E_TMP/out")
    err=$(cat "$E2E_TMP/err")
}
for name in "${!commands[@]}"; do
    answers "$name" --help
    e2e_assert_eq "0 usage: $name" "$status $(head -n 1 <<<"$out" | cut -d' ' -f1-2)" \
        "$name --help: the usage on standard output, status 0"
    e2e_assert_eq "" "$err" "$name --help: nothing on standard error"

    answers "$name" --version
    e2e_assert_eq "0 $name $version" "$status $out" "$name --version: its name and version, status 0"

    answers "$name" --no-such-option
    e2e_assert_eq "2" "$status" "$name with an unknown option: status 2"
    e2e_assert_eq "" "$out" "$name with an unknown option: nothing on standard output"
    e2e_assert "$name with an unknown option: the usage on standard error" grep -q "usage: $name" <<<"$err"

    manual_page "$root/usr/share/man/man1/$name.1.gz" "$name"
done
section_page=$root/usr/share/man/man5/pellomire-autorun.inf.5.gz
manual_page "$section_page" "the [Pellomire] section"
e2e_assert_eq "$section_page" "$(MANPATH=$root/usr/share/man man -w 5 pellomire-autorun.inf 2>&1)" \
    "man finds the [Pellomire] section's page by its name in section 5"
answers pellomire
e2e_assert_eq "1" "$status" "the menu without a display: status 1"
e2e_assert "the menu without a display says so" grep -q "^pellomire: cannot connect to a display" <<<"$err"
doc=$root/usr/share/doc/pellomire
for file in README.md copyright changelog.gz; do
    e2e_assert "the package holds share/doc/pellomire/$file" test -f "$doc/$file"
done
e2e_assert_eq "" "$(grep -n -E 'build/|\./scripts/|tools/|demo/' "$doc/README.md" || true)" \
    "the installed README names no path of the source tree"
for page in pellomire-check.1 pellomire-make-medium.1 pellomire-skin.1 pellomire-autorun.inf.5; do
    e2e_assert "the installed README points to ${page%.*}(${page##*.})" \
        grep -q -F "${page%.*}(${page##*.})" "$doc/README.md"
done

# --- an author's medium ---------------------------------------------------

# The author copies the installed example to a folder of their own and works
# there with the installed commands.
example=$doc/examples/medium
if [[ ! -f $example/autorun.inf ]]; then
    e2e_fail "the package holds the example medium in share/doc/pellomire/examples/medium"
    e2e_finish
fi
e2e_assert_eq "" "$(diff -r --exclude=autorun.sh "$PELLOMIRE_SOURCE/demo/medium" "$example" 2>&1)" \
    "the example is the demo medium without its launcher"
e2e_assert_eq "" "$(find "$example" -type f ! -perm -u+x -exec grep -l '^#!' {} + || true)" \
    "the example's scripts are executable"
work=$E2E_TMP/work
mkdir -p "$work"
cp -r "$example" "$work/cd"
export PATH="$bin:$PATH"

status=0
(cd "$work" && pellomire-check cd) >"$E2E_TMP/example.out" 2>&1 || status=$?
e2e_assert_eq "0" "$status" "pellomire-check finds that the example's menu will start"
e2e_assert_eq "" "$(grep -i error "$E2E_TMP/example.out" || true)" "pellomire-check finds no error in the example"

if (cd "$work" && pellomire-skin --name "Package Disc" cd >"$E2E_TMP/skin.out" 2>&1); then
    e2e_pass "pellomire-skin draws a skin with the installed drawing module and rectangles"
else
    e2e_fail "pellomire-skin draws a skin:"
    sed 's/^/    /' "$E2E_TMP/skin.out"
fi
e2e_assert "the skin holds the about picture at both densities" \
    test -f "$work/cd/skin/about.png" -a -f "$work/cd/skin/about@2x.png"

if ! (cd "$work" && pellomire-make-medium --iso disc.iso cd disc) >"$E2E_TMP/make.out" 2>&1; then
    e2e_fail "pellomire-make-medium makes a medium:"
    sed 's/^/    /' "$E2E_TMP/make.out"
    e2e_finish
fi
e2e_pass "pellomire-make-medium makes a medium and its image in the author's folder"
e2e_assert "the image is written" test -s "$work/disc.iso"
e2e_assert_eq "pellomire $version" "$("$work/disc/pellomire" --version)" "the medium holds the installed menu"
e2e_assert_eq "$(grep -v -E '^(x86_64|aarch64)_(program|loader|libs)=' "$root/usr/lib/pellomire/scripts/launcher/autorun.sh")" \
    "$(grep -v -E '^(x86_64|aarch64)_(program|loader|libs)=' "$work/disc/autorun.sh")" \
    "the medium's launcher is the installed one"
e2e_assert_eq "" "$(grep -F "$PELLOMIRE_SOURCE" "$E2E_TMP/make.out" "$work/disc/autorun.sh" || true)" \
    "nothing of the source tree is used"

status=0
(cd "$work" && pellomire-check disc) >"$E2E_TMP/check.out" 2>&1 || status=$?
e2e_assert_eq "0" "$status" "pellomire-check finds that the menu will start"
e2e_assert "pellomire-check notes the medium's skin" grep -q "/skin: note: the medium brings all" "$E2E_TMP/check.out"

e2e_start_xvfb 1024x768x24
e2e_start "$work/disc" "$E2E_TMP/menu.out" "$E2E_TMP/menu.err" ./autorun.sh
pid=$E2E_PID
if id=$(e2e_wait_window '^Pellomire$' 30 "$pid"); then
    e2e_pass "the medium's menu maps its window"
    shots=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
    mkdir -p "$shots"
    e2e_assert "the medium's menu shows its pictures" e2e_wait_picture "$id" "$shots/package-medium.png" 0.01 10 >/dev/null
else
    e2e_fail "the medium's menu maps its window; standard error:"
    sed 's/^/    /' "$E2E_TMP/menu.err"
fi
e2e_stop "$pid"
e2e_finish
