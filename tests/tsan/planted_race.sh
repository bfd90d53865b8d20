#!/usr/bin/env bash
# Runs the planted races (planted_race.cpp) with the suppressions the tests
# run with, and passes only when ThreadSanitizer reports each of them: a
# suppression that matched our own code, or through the toolkit's frames
# below it, would hide one.
#   planted_race.sh PLANTED_RACE SUPPRESSIONS
set -uo pipefail
program=$1 suppressions=$2
[[ -f "$suppressions" ]] || { echo "planted_race.sh: no suppressions at $suppressions" >&2; exit 1; }
out=$(TSAN_OPTIONS="suppressions=$suppressions:exitcode=66:halt_on_error=0" QT_QPA_PLATFORM=offscreen \
    "$program" 2>&1)
status=$?
fail=0
if [[ $status -ne 66 ]]; then
    echo "planted_race.sh: the program ended with status $status, not with ThreadSanitizer's 66 for reports made"
    fail=1
fi
# Each report is a block from its WARNING line to its SUMMARY line, and
# names the plain int raced on (the stacks below the toolkit's frames are
# often cut short).
for race in g_beside_a_task g_in_the_workers g_from_a_click; do
    if ! awk -v race="$race" '
        /WARNING: ThreadSanitizer: data race/ { inside = 1; found = 0 }
        inside && /Location is global/ && index($0, "::" race "\047") { found = 1 }
        /SUMMARY: ThreadSanitizer: data race/ { if (inside && found) hit = 1; inside = 0 }
        END { exit hit ? 0 : 1 }' <<<"$out"; then
        echo "planted_race.sh: ThreadSanitizer reported no data race on $race"
        fail=1
    fi
done
if [[ $fail -ne 0 ]]; then
    echo "---- the program's output:"
    echo "$out"
fi
exit $fail
