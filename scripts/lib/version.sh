# shellcheck shell=bash
# The project's version as the source tree's CMakeLists.txt gives it in its
# project() call. Sourced by scripts/make-medium (run from the source tree)
# and the package's end-to-end test.

# pellomire_version ROOT: prints the version of the source tree ROOT, as
# "project(Pellomire VERSION 0.1 ...)" names it; nothing when it names none.
pellomire_version() {
    sed -n 's/^project(Pellomire VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}
