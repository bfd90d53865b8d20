#!/usr/bin/env bash
# Times start-up as a person sees it: each program under Xvfb, with openbox
# managing its window, from exec to its settled window on the screen (the
# first lines of its text drawn in the maximised window), beside the least a
# Qt program does for the same (bench/startup_floor.cpp: a maximised
# read-only plain-text view with three lines), started and timed the same
# way. The programs take turns, one start each a round, every other round
# in the other order; each gives the median of its rounds and its ratio to
# the floor's. Run by hand:
#   bench/e2e_startup.sh [PROGRAM...]
# PROGRAM defaults to build/stage/bin/versaloom; name two (a build before a
# change and one after) to time them in the same run. The floor is
# build/bench/startup_floor, or $E2E_FLOOR. The text folder is
# $VERSALOOM_TEXT or the King James text the launcher imported; E2E_STARTUP_RUNS (default
# 9) is the number of rounds. Needs what the end-to-end tests need, and a C
# compiler with the Xlib headers for the watcher (bench/e2e/start_watch.c).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
programs=()
for p in "${@:-$root/build/stage/bin/versaloom}"; do
    [[ -x "$p" ]] || { echo "e2e_startup.sh: no program at $p; build it first (scripts/build build)" >&2; exit 2; }
    programs+=("$(realpath "$p")")
done
floor=$(realpath "${E2E_FLOOR:-$root/build/bench/startup_floor}")
texts=${VERSALOOM_TEXT:-$("$root/build/bench/bench_text_folder" 2>/dev/null || true)}
[[ -x "$floor" ]] || { echo "e2e_startup.sh: no floor program at $floor; build the benchmarks first" >&2; exit 2; }
[[ -f "$texts/Bible.txt" ]] || { echo "e2e_startup.sh: no text folder at $texts; import one (versaloom-import --out DIR) and name it in VERSALOOM_TEXT" >&2; exit 2; }

# The scenario's helpers take the text folder's file names from the build's
# own definitions.
export VL_TEXT_FOLDER_NAMES=${VL_TEXT_FOLDER_NAMES:-$root/build/tests/e2e/vl_text_folder_names}
[[ -x "$VL_TEXT_FOLDER_NAMES" ]] || { echo "e2e_startup.sh: no $VL_TEXT_FOLDER_NAMES; build the tests first (scripts/build build)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-e2e-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/start_watch" "$root/bench/e2e/start_watch.c" -lX11

# What a person's desktop would add on top (an accessibility bridge that
# mirrors every text change) is not the program's time.
export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
bash "$root/tests/e2e/xsession.sh" "$root/bench/e2e/startup_paint.sh" \
    "$tmp/start_watch" "$texts" "$floor" "${programs[@]}"
