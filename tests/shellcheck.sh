#!/usr/bin/env bash
# Runs shellcheck over every shell script that git tracks in the source tree
# ROOT (default: this file's tree):
#
#   tests/shellcheck.sh [ROOT]
#
# A shell script is a file ending .sh or one whose first line is an sh, dash
# or bash shebang (scripts/bench, scripts/make-medium, ...); symbolic links are
# left to their targets. shellcheck follows the sourced files (-x), found
# through each script's source-path directives and its own folder. Fails on
# any finding, notes included, and where ROOT is not a git checkout
# (a source tarball): the files are the ones git tracks, and none listed would
# pass for none found wrong.
#
# First the listing and the failure are tried on a small repository made here,
# so that a lister that finds nothing, or a finding that goes unnoticed, shows.
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

fail() {
    echo "shellcheck.sh: $*" >&2
    exit 1
}

# shell_files DIR: prints the shell scripts that git tracks in the checkout
# DIR, one a line, relative to it.
shell_files() {
    local file first
    while IFS= read -r -d '' file; do
        [[ -f $1/$file && ! -L $1/$file ]] || continue
        if [[ $file == *.sh ]]; then
            printf '%s\n' "$file"
            continue
        fi
        first=
        IFS= read -r first <"$1/$file" || true
        if [[ $first =~ ^'#!'[[:space:]]*(/usr/bin/env[[:space:]]+|/usr/bin/|/bin/)(sh|dash|bash)([[:space:]]|$) ]]; then
            printf '%s\n' "$file"
        fi
    done < <(git -C "$1" ls-files -z)
}

# check DIR FILE...: shellcheck on the files of DIR, run in DIR.
check() {
    local dir=$1
    shift
    (cd "$dir" && shellcheck --external-sources --source-path=SCRIPTDIR -- "$@")
}

# self_test: in a scratch repository, a clean .sh file and a script with a
# bash shebang and no extension that shellcheck warns about are listed, an
# untracked script and a text file are not, and the warning fails the check.
self_test() {
    local scratch listed
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/pellomire-shellcheck.XXXXXX")
    # shellcheck disable=SC2064  # the folder is known now
    trap "rm -rf -- '$scratch'" EXIT
    git -C "$scratch" init -q
    printf '#!/bin/sh\necho clean\n' >"$scratch/clean.sh"
    # shellcheck disable=SC2016  # the script's own text
    printf '#!/usr/bin/env bash\ncd "$1"\necho moved\n' >"$scratch/tool"
    printf '#!/bin/sh\necho untracked\n' >"$scratch/untracked.sh"
    printf 'not a script\n' >"$scratch/notes.txt"
    git -C "$scratch" add clean.sh tool notes.txt
    listed=$(shell_files "$scratch" | LC_ALL=C sort | tr '\n' ' ')
    [[ $listed == "clean.sh tool " ]] ||
        fail "self-test: the scratch repository's shell files are clean.sh and tool, not: $listed"
    if check "$scratch" clean.sh tool >/dev/null 2>&1; then
        fail "self-test: shellcheck passes a script with a cd that may fail unnoticed"
    fi
    check "$scratch" clean.sh >/dev/null || fail "self-test: shellcheck fails a clean script"
    rm -rf -- "$scratch"
    trap - EXIT
}

command -v shellcheck >/dev/null 2>&1 || fail "needs shellcheck (Debian: shellcheck)"
command -v git >/dev/null 2>&1 || fail "needs git, which lists the tracked files"
[[ -n $(git -C "$root" rev-parse --show-toplevel 2>/dev/null) ]] ||
    fail "$root is not a git checkout: the shell scripts checked are the ones git tracks"

self_test
mapfile -t files < <(shell_files "$root")
((${#files[@]} > 0)) || fail "git tracks no shell script in $root"
echo "shellcheck.sh: ${#files[@]} shell scripts in $root"
check "$root" "${files[@]}"
echo "shellcheck.sh: no findings"
