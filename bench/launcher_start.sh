#!/usr/bin/env bash
# Times the menu's start as a person sees it: versaloom-start under Xvfb,
# from its start to the program's main window shown, with the text chosen
# and imported before; beside it an older launcher's second start when one
# is named, and the program started straight in the text folder. Run by hand:
#   bench/launcher_start.sh [BIN [OLD_BIN]]
# BIN is the folder of versaloom-start, versaloom and versaloom-import
# (default build/stage/bin); OLD_BIN that of an older build's, whose launcher
# runs the same program. LAUNCHER_RUNS (default 9) is the number of starts.
# Needs what the end-to-end tests need, a King James module, and a C compiler
# with the Xlib headers for the window watcher (bench/e2e/map_watch.c).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(realpath "${1:-$root/build/stage/bin}")
old=${2:+$(realpath "$2")}
for b in "$bin" ${old:+"$old"}; do
    [[ -x "$b/versaloom-start" ]] || { echo "launcher_start.sh: no versaloom-start in $b; build it first (scripts/build build)" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-launcher-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/map_watch" "$root/bench/e2e/map_watch.c" -lX11

export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
unset XDG_DATA_HOME SWORD_PATH
bash "$root/tests/e2e/xsession.sh" "$root/bench/e2e/launcher_window.sh" "$tmp/map_watch" "$bin" "${old:-}"
