# The scenario of bench/e2e_views.sh, run by tests/e2e/runner.sh (whose
# helpers it uses): $1 the pixel watcher, $2 the text folder to copy, then
# the programs to time.
watcher=$1 source_texts=$2
shift 2
programs=("$@")
runs=${E2E_VIEWS_RUNS:-7}
views=(love LORD the home Psalms "Psalms 150")

texts=$work/texts
mkdir -p "$texts"
cp "$source_texts"/*.txt "$texts/"

maximised() {
    [[ "$(xprop -id "$main_window" _NET_WM_STATE)" == *_NET_WM_STATE_MAXIMIZED_VERT* ]]
}
# The count field's place, once the window has stopped moving: the same
# answer twice.
field=""
field_settled() {
    local now
    now=$("$watcher" find "$main_window" 2>/dev/null) || return 1
    [[ "$now" == "$field" ]] && return 0
    field=$now
    sleep 0.3
    return 1
}
area=""
open_program() {
    start_program "$texts" 60 "$1"
    wait_for 10 "the main window to be maximised" maximised
    field=""
    wait_for 20 "the count field to show, in light grey, at a place that holds" field_settled
    area=$("$watcher" area "$main_window") || fail "the result area was not found"
    # The pointer rests in the result area, away from the field.
    local x y
    read -r x y <<<"$(main_window_centre)"
    xdotool mousemove --window "$main_window" "$x" "$y"
}

# timed WHAT REGION KEY EDGE: the watcher takes the region's pixels, says it
# is ready, hears KEY pressed or released as the program does, and gives the
# time until the region's pixels change.
declare -A times=()
program=0
timed() {
    local what=$1 region=$2 key=$3 edge=$4 line ms out pid
    coproc watch { exec "$watcher" time "$main_window" $region 20000 "$key" "$edge"; }
    # Bash forgets the coprocess's descriptors as soon as it ends, which it
    # may do before the key is sent: a copy of its output stays readable.
    exec {out}<&"${watch[0]}"
    pid=$watch_PID
    read -r -t 10 line <&"$out" || fail "the pixel watcher did not start"
    [[ "$line" == ready ]] || fail "the pixel watcher said \"$line\""
    keys "$key"
    read -r -t 30 ms <&"$out" || fail "the view did not change after $what"
    exec {out}<&-
    wait "$pid" || fail "the pixel watcher failed for $what"
    expect_scratch_file_empty "$texts" "after $what"
    times[$program,$what]+="$ms "
}
search() {
    keys ctrl+a
    type_text "$1"
    timed "$1" "$field" Return press
}
# An event the round needs but does not time, and its handler's end.
untimed() {
    keys "$@"
    sleep 0.3
    expect_scratch_file_empty "$texts" "after the keys $*"
}

round() {
    open_program "$1"
    # Once untimed, so that each key then changes the count field.
    untimed ctrl+a
    type_text 3:16
    untimed Return
    search love
    search LORD
    search the
    # From the search box, which holds the focus, to the home button.
    untimed Tab Tab
    timed home "$area" space release
    # On past the SEARCH button and the count field to the book selector; a
    # book other than Psalms first, so that "p" chooses it anew.
    untimed Tab Tab Tab End
    timed Psalms "$area" p press
    untimed Tab
    timed "Psalms 150" "$area" End press
    wmctrl -F -c Versaloom
    wait_program_end 0 "closing the main window"
}

# Every other round takes the programs the other way round, so that none of
# them always comes right after another (whose traces in the page cache, the
# caches and the X server it would find).
for ((run = 0; run < runs; run++)); do
    for ((turn = 0; turn < ${#programs[@]}; turn++)); do
        program=$((run % 2 ? ${#programs[@]} - 1 - turn : turn))
        round "${programs[$program]}"
    done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
echo "from the key to the view on the screen, ms (median of $runs rounds):"
for ((program = 0; program < ${#programs[@]}; program++)); do
    echo "  ${programs[$program]}"
    for view in "${views[@]}"; do
        printf '    %-10s median %8s   runs: %s\n' "$view" "$(median <<<"${times[$program,$view]}")" "${times[$program,$view]}"
    done
done
