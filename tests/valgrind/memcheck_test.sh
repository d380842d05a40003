#!/usr/bin/env bash
# The real program under Valgrind's memcheck: started from the demo medium on a
# private X server, it maps its window, shows the information text by its key,
# and ends on Esc. Memcheck must report no error (invalid access, use of
# uninitialised memory, bad free, definite leak); what the system libraries
# under Qt report by themselves is suppressed in qt.supp beside this script,
# and no entry there may name the program's code.
#
# The memcheck log stays in $PELLOMIRE_E2E_OUTPUT (build/e2e/memcheck.log).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR/../e2e
source "$here/../e2e/lib.sh"
e2e_begin

out=${PELLOMIRE_E2E_OUTPUT:-$(dirname "$PELLOMIRE_BINARY")/e2e}
mkdir -p "$out"
log=$out/memcheck.log
suppressions=$here/qt.supp

# Memcheck runs the program some 20 to 50 times slower than it runs alone.
map_wait=240
key_wait=3
exit_wait=180

if [[ ! -x $PELLOMIRE_BINARY ]]; then
    e2e_fail "no program at $PELLOMIRE_BINARY"
    e2e_finish
fi
if ! command -v valgrind >/dev/null 2>&1; then
    e2e_fail "valgrind is not installed (scripts/lib/deps.sh lists it)"
    e2e_finish
fi

# A suppression is an entry's frames; none of them may be the program's own.
own_frames=$(grep -nE '^[[:space:]]*(fun|obj|src):.*(forms::|5forms|pellomire|/app/|/state/|/platform/|/config/|/window/|/interaction/|/menu/)' \
    "$suppressions" || true)
e2e_assert_eq "" "$own_frames" "qt.supp suppresses nothing in the program's own code"

e2e_start_xvfb 1024x768x24
medium=$E2E_TMP/medium
e2e_stage_medium "$medium"

# The status 99 says that memcheck found errors; the program's own ends are 0 and 1.
rm -f "$log"
e2e_start "$medium" "$E2E_TMP/out" "$E2E_TMP/err" \
    valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 --child-silent-after-fork=yes \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions="$suppressions" --gen-suppressions=all --log-file="$log" \
    ./pellomire
pid=$E2E_PID

if id=$(e2e_wait_window '^Pellomire$' "$map_wait" "$pid"); then
    e2e_pass "the window maps under memcheck"
    # The key starts work that draws: give memcheck time for it.
    e2e_key "$id" i
    sleep "$key_wait"
    e2e_assert "the program still runs after the information key" kill -0 "$pid"
    e2e_key "$id" Escape
    if e2e_wait_exit "$pid" "$exit_wait"; then
        e2e_assert_eq "0" "$E2E_STATUS" "Esc ends the program with status 0 (99: memcheck found errors)"
    else
        e2e_fail "Esc ends the program within $exit_wait s"
    fi
else
    e2e_fail "the window maps under memcheck within $map_wait s; standard error:"
    sed 's/^/    /' "$E2E_TMP/err"
fi
e2e_stop "$pid"

summary=$(grep -E '== ERROR SUMMARY:' "$log" 2>/dev/null | tail -n 1 || true)
if [[ $summary == *"ERROR SUMMARY: 0 errors"* ]]; then
    e2e_pass "memcheck reports no error (${summary#*== })"
else
    e2e_fail "memcheck reports no error: ${summary:-no summary in $log}"
    # Each error with its stack, and whether the stack passes through the
    # program's own code; the suppression that would hide one follows it in the log.
    awk '(/^==[0-9]+== [A-Z]/ && !/^==[0-9]+== (Memcheck|Copyright|Using|Command|Parent|HEAP|LEAK|ERROR|For|Use|Reachable|To see|Warning)/) ||
         /^==[0-9]+== [0-9,]+ .*bytes in .* lost in loss record/ { show = 1 }
         /^==[0-9]+== *$/ { if (show) print ""; show = 0 }
         show' "$log" | sed 's/^/    /' | head -n 200
    if grep -qE '(forms::|pellomire::)' "$log"; then
        echo "    (stacks above pass through the program's own code: forms:: or pellomire::)"
    fi
fi

e2e_finish
