#!/usr/bin/env bash
# Times the search as a person sees it: the real program under Xvfb, on a
# copy of the text folder, from the Return key to the count field's new text
# on the screen, for each key the median of several runs. Run by hand:
#   bench/e2e_search.sh [PROGRAM]
# PROGRAM defaults to build/stage/bin/versaloom; the text folder is
# $VERSALOOM_TEXT or the King James text the launcher imported; E2E_SEARCH_KEYS (default
# "love the") and E2E_SEARCH_RUNS (default 5) choose the keys and runs.
# Needs what the end-to-end tests need, and a C compiler with the Xlib
# headers for the pixel watcher (bench/e2e/paint_watch.c).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$root/build/stage/bin/versaloom}")
texts=${VERSALOOM_TEXT:-$("$root/build/bench/bench_text_folder" 2>/dev/null || true)}
[[ -x "$program" ]] || { echo "e2e_search.sh: no program at $program; build it first (scripts/build build)" >&2; exit 2; }
[[ -f "$texts/Bible.txt" ]] || { echo "e2e_search.sh: no text folder at $texts; import one (versaloom-import --out DIR) and name it in VERSALOOM_TEXT" >&2; exit 2; }

# The scenario's helpers take the text folder's file names from the build's
# own definitions.
export VL_TEXT_FOLDER_NAMES=${VL_TEXT_FOLDER_NAMES:-$root/build/tests/e2e/vl_text_folder_names}
[[ -x "$VL_TEXT_FOLDER_NAMES" ]] || { echo "e2e_search.sh: no $VL_TEXT_FOLDER_NAMES; build the tests first (scripts/build build)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-e2e-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/paint_watch" "$root/bench/e2e/paint_watch.c" -lX11

# What a person's desktop would add on top (an accessibility bridge that
# mirrors every text change) is not the program's time.
export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
bash "$root/tests/e2e/xsession.sh" "$root/bench/e2e/search_paint.sh" \
    "$program" "$tmp/paint_watch" "$texts"
