#!/usr/bin/env bash
# Times the views as a person sees them: the real program under Xvfb, on a
# copy of the text folder, from the key that asks for a view to the view on
# the screen, for each the median of several rounds: the searches "love",
# "LORD" and "the" (Return to the count field painted), the home button
# (its key released to the result area painted), the book Psalms and its
# last chapter (the selector's key pressed to the result area painted).
# Run by hand:
#   bench/e2e_views.sh [PROGRAM...]
# PROGRAM defaults to build/stage/bin/versaloom; name two (a build before a
# change and one after) to time them in the same run, a round of each in
# turn, every other round in the other order. The text folder is $VERSALOOM_TEXT or the King James text the launcher imported;
# E2E_VIEWS_RUNS (default 7) is the number of rounds. Needs what the
# end-to-end tests need, and a C compiler with the Xlib headers for the pixel
# watcher (bench/e2e/paint_watch.c).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
programs=()
for p in "${@:-$root/build/stage/bin/versaloom}"; do
    [[ -x "$p" ]] || { echo "e2e_views.sh: no program at $p; build it first (scripts/build build)" >&2; exit 2; }
    programs+=("$(realpath "$p")")
done
texts=${VERSALOOM_TEXT:-$("$root/build/bench/bench_text_folder" 2>/dev/null || true)}
[[ -f "$texts/Bible.txt" ]] || { echo "e2e_views.sh: no text folder at $texts; import one (versaloom-import --out DIR) and name it in VERSALOOM_TEXT" >&2; exit 2; }

# The scenario's helpers take the text folder's file names from the build's
# own definitions.
export VL_TEXT_FOLDER_NAMES=${VL_TEXT_FOLDER_NAMES:-$root/build/tests/e2e/vl_text_folder_names}
[[ -x "$VL_TEXT_FOLDER_NAMES" ]] || { echo "e2e_views.sh: no $VL_TEXT_FOLDER_NAMES; build the tests first (scripts/build build)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-e2e-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/paint_watch" "$root/bench/e2e/paint_watch.c" -lX11

# What a person's desktop would add on top (an accessibility bridge that
# mirrors every text change) is not the program's time.
export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
bash "$root/tests/e2e/xsession.sh" "$root/bench/e2e/views_paint.sh" \
    "$tmp/paint_watch" "$texts" "${programs[@]}"
