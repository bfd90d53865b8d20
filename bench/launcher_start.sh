#!/usr/bin/env bash
# Times the menu's start as a person sees it: versaloom-start under Xvfb,
# from its start to the program's main window shown, with the text chosen
# and imported before; beside it an older launcher's second start when one
# is named, and the program started straight in the text folder. Since the
# program's own start is most of that and varies from run to run, the
# launchers' own share is timed first without it: from the start to the
# exec of a stand-in program that ends at once. Run by hand:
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
# The end-to-end runner takes the text folder's file names from the build.
export VL_TEXT_FOLDER_NAMES=${VL_TEXT_FOLDER_NAMES:-$root/build/tests/e2e/vl_text_folder_names}
[[ -x "$VL_TEXT_FOLDER_NAMES" ]] || { echo "launcher_start.sh: no $VL_TEXT_FOLDER_NAMES; build the tests first (scripts/build build)" >&2; exit 2; }
unset XDG_DATA_HOME XDG_CONFIG_HOME SWORD_PATH

# The launchers alone, each in a home where it has started once.
kjv_module=$("$bin/versaloom-import" --list --tab-separated | awk -F '\t' '$2 == "KJV" { print $1; exit }')
[[ -n "$kjv_module" ]] || { echo "launcher_start.sh: no Bible text abbreviated KJV is installed" >&2; exit 2; }
kinds=(new)
[[ -z "$old" ]] || kinds+=(old)
for kind in "${kinds[@]}"; do
    from=$bin
    [[ $kind == new ]] || from=$old
    mkdir -p "$tmp/alone-$kind/bin" "$tmp/alone-$kind/home/.config/versaloom"
    cp "$from/versaloom-start" "$tmp/alone-$kind/bin/"
    ln -s "$from/versaloom-import" "$tmp/alone-$kind/bin/versaloom-import"
    ln -s /bin/true "$tmp/alone-$kind/bin/versaloom"
    echo "$kjv_module" >"$tmp/alone-$kind/home/.config/versaloom/chosen-text"
    HOME=$tmp/alone-$kind/home QT_QPA_PLATFORM=offscreen "$tmp/alone-$kind/bin/versaloom-start" >/dev/null 2>&1
done
starts=${LAUNCHER_ALONE_RUNS:-300}
declare -A alone=()
for round in 1 2 3 4 5; do
    for kind in "${kinds[@]}"; do
        begin=$(date +%s%N)
        for ((i = 0; i < starts; i++)); do
            HOME=$tmp/alone-$kind/home "$tmp/alone-$kind/bin/versaloom-start" || exit 1
        done
        alone[$kind]+="$(( ($(date +%s%N) - begin) / starts / 1000 )) "
    done
done
echo "The launcher alone, start to the exec of the program, microseconds (5 rounds of $starts starts):"
echo "  this launcher, the remembered text      ${alone[new]}"
[[ -z "$old" ]] || echo "  the older launcher, its second start    ${alone[old]}"
bash "$root/tests/e2e/xsession.sh" "$root/bench/e2e/launcher_window.sh" "$tmp/map_watch" "$bin" "${old:-}"
