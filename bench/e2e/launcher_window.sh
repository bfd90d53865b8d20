# The scenario of bench/launcher_start.sh, run by tests/e2e/runner.sh (whose
# helpers it uses): $1 the window watcher, $2 the folder of the launcher to
# time (with versaloom and versaloom-import beside it), $3 the folder of an
# older launcher to time beside it, or "".
#
# Each launcher gets a home of its own, where it has started once already
# (untimed): the newer one with its choice remembered, the older one with its
# King James folder. Then the starts are timed in turn, with the program run
# straight in the text folder as the floor.
watcher=$1 new_bin=$2 old_bin=$3
runs=${LAUNCHER_RUNS:-9}
kjv_module=$("$new_bin/versaloom-import" --list --tab-separated | awk -F '\t' '$2 == "KJV" { print $1; exit }')
[[ -n "$kjv_module" ]] || fail "no Bible text abbreviated KJV is installed"

# A copy of each launcher beside the same program, so that only the
# launchers differ.
mkdir -p "$work/new" "$work/old"
cp "$new_bin/versaloom-start" "$work/new/"
ln -s "$new_bin/versaloom" "$work/new/versaloom"
ln -s "$new_bin/versaloom-import" "$work/new/versaloom-import"
if [[ -n "$old_bin" ]]; then
    cp "$old_bin/versaloom-start" "$work/old/"
    ln -s "$new_bin/versaloom" "$work/old/versaloom"
    ln -s "$old_bin/versaloom-import" "$work/old/versaloom-import"
fi

# timed_start HOME FOLDER COMMAND...: one start with that home, in FOLDER,
# timed to the main window; then the program is closed.
timed_start() {
    local home=$1 folder=$2 line ms pid
    shift 2
    line=$(cd "$folder" && HOME=$home XDG_CONFIG_HOME=$home/.config "$watcher" Versaloom 60000 "$@") ||
        fail "no main window for $*: $line"
    read -r ms pid <<<"$line"
    program_pid=$pid
    main_window=$(window_ids Versaloom)
    wmctrl -F -c Versaloom
    local end=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < end)) || fail "the program did not end after its window was closed"
        sleep 0.05
    done
    program_pid=""
    echo "$ms"
}

mkdir -p "$work/home-new/.config/versaloom" "$work/home-old"
echo "$kjv_module" >"$work/home-new/.config/versaloom/chosen-text"
timed_start "$work/home-new" "$work" "$work/new/versaloom-start" >/dev/null
text=$work/home-new/.local/share/versaloom/$kjv_module
[[ -f "$text/$whole_text" ]] || fail "the first start did not import into $text"
if [[ -n "$old_bin" ]]; then
    timed_start "$work/home-old" "$work" "$work/old/versaloom-start" >/dev/null
    [[ -f "$work/home-old/.local/share/versaloom/kjv/$whole_text" ]] || fail "the older launcher did not import"
fi

declare -A times=()
for ((run = 0; run < runs; run++)); do
    times[new]+="$(timed_start "$work/home-new" "$work" "$work/new/versaloom-start") "
    [[ -z "$old_bin" ]] || times[old]+="$(timed_start "$work/home-old" "$work" "$work/old/versaloom-start") "
    times[floor]+="$(timed_start "$work/home-new" "$text" "$new_bin/versaloom") "
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
echo "Start to the main window shown, ms (median of $runs; all runs in order):"
printf '  %-44s %7s   %s\n' "this launcher, the remembered text" "$(median <<<"${times[new]}")" "${times[new]}"
[[ -z "$old_bin" ]] ||
    printf '  %-44s %7s   %s\n' "the older launcher, its second start" "$(median <<<"${times[old]}")" "${times[old]}"
printf '  %-44s %7s   %s\n' "the program alone, in the text folder" "$(median <<<"${times[floor]}")" "${times[floor]}"
