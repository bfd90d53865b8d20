# The scenario of bench/e2e_startup.sh, run by tests/e2e/runner.sh (whose
# helpers it uses): $1 the watcher, $2 the text folder to copy, $3 the floor
# program, then the programs to time beside it.
watcher=$1 source_texts=$2
shift 2
programs=("$@")
runs=${E2E_STARTUP_RUNS:-9}

texts=$work/texts
mkdir -p "$texts"
cp "$source_texts"/*.txt "$texts/"

# watch MODE ARGS...: runs the watcher, which starts the program; once it
# has printed its line, closes the window it names and waits for the
# program to end. Sets `watched` to that line.
watched=""
watch_line() { (($(wc -l <"$work/watch.out") > 0)); }
watch() {
    : >"$work/watch.out"
    "$watcher" "$@" >"$work/watch.out" 2>"$work/watch.err" &
    local pid=$! window
    helper_pids+=("$pid")
    wait_for 60 "the watcher to see the program's window ($*)" watch_line_or_end "$pid"
    watched=$(head -n 1 "$work/watch.out")
    [[ -n "$watched" ]] || { cat "$work/watch.err" >&2; fail "the watcher gave nothing for: $*"; }
    window=$(awk '{ print $(NF - 1) }' <<<"$watched")
    wmctrl -i -c "$window"
    wait "$pid" || { cat "$work/watch.err" >&2; fail "the program did not end with status 0 after its window closed: $*"; }
}
watch_line_or_end() { watch_line || ! kill -0 "$1" 2>/dev/null; }

# Each program's settled window once, which also brings its files into the
# page cache as a person's second start would find them.
for i in "${!programs[@]}"; do
    watch reference "$work/reference.$i" 1500 30000 "$texts" "${programs[$i]}"
done

declare -A text_times=() all_times=()
# Every other round takes the programs the other way round, so that none of
# them always comes right after another.
for ((run = 0; run < runs; run++)); do
    for ((turn = 0; turn < ${#programs[@]}; turn++)); do
        i=$((run % 2 ? ${#programs[@]} - 1 - turn : turn))
        watch time "$work/reference.$i" 20000 "$texts" "${programs[$i]}"
        read -r text_ms all_ms _ <<<"$watched"
        text_times[$i]+="$text_ms "
        all_times[$i]+="$all_ms "
        ((i == 0)) || expect_scratch_file_empty "$texts" "after ${programs[$i]} ended"
    done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
report() {
    local -n times=$1
    local floor_median m i
    floor_median=$(median <<<"${times[0]}")
    for i in "${!programs[@]}"; do
        m=$(median <<<"${times[$i]}")
        printf '  %s\n    median %8s  %5sx the floor   runs: %s\n' "${programs[$i]}" "$m" "$(ratio "$m" "$floor_median")" "${times[$i]}"
    done
}
echo "exec to the first lines of the text on the screen, in the window at its settled size, ms ($runs runs; the floor first):"
report text_times
echo "exec to the settled window, its text view's scroll bar included (all the text in the view), ms:"
report all_times
