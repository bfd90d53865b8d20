# The scenario of bench/e2e_search.sh, run by tests/e2e/runner.sh (whose
# helpers it uses): $1 the program, $2 the pixel watcher, $3 the text folder
# to copy.
program=$1 watcher=$2 source_texts=$3
search_keys=(${E2E_SEARCH_KEYS:-love the})
runs=${E2E_SEARCH_RUNS:-5}

texts=$work/texts
mkdir -p "$texts"
cp "$source_texts"/*.txt "$texts/"
start_program "$texts" 60 "$program"

maximised() {
    [[ "$(xprop -id "$main_window" _NET_WM_STATE)" == *_NET_WM_STATE_MAXIMIZED_VERT* ]]
}
wait_for 10 "the main window to be maximised" maximised
# The field's place, once the window has stopped moving: the same answer twice.
field=""
field_settled() {
    local now
    now=$("$watcher" find "$main_window" 2>/dev/null) || return 1
    [[ "$now" == "$field" ]] && return 0
    field=$now
    sleep 0.3
    return 1
}
wait_for 20 "the count field to show, in light grey, at a place that holds" field_settled
# The pointer rests in the result area, away from the field.
read -r x y <<<"$(main_window_centre)"
xdotool mousemove --window "$main_window" "$x" "$y"

# One search, timed by the watcher: it takes the field's pixels, says it is
# ready, hears the Return key as the program does, and gives the time until
# the field's pixels change. The field must show another text before: the
# keys are searched in turn, and one search goes first.
declare -A times=()
timed_search() {
    local key=$1 line ms
    keys ctrl+a
    type_text "$key"
    local out pid
    coproc watch { exec "$watcher" time "$main_window" $field 20000; }
    # Bash forgets the coprocess's descriptors as soon as it ends, which it
    # may do before Return is sent: a copy of its output stays readable.
    exec {out}<&"${watch[0]}"
    pid=$watch_PID
    read -r -t 10 line <&"$out" || fail "the pixel watcher did not start"
    [[ "$line" == ready ]] || fail "the pixel watcher said \"$line\""
    keys Return
    read -r -t 30 ms <&"$out" || fail "the count field did not change after the search for \"$key\""
    exec {out}<&-
    wait "$pid" || fail "the pixel watcher failed for \"$key\""
    expect_scratch_file_empty "$texts" "after the search for \"$key\""
    times[$key]+="$ms "
}

timed_search 3:16
for ((run = 0; run < runs; run++)); do
    for key in "${search_keys[@]}"; do
        timed_search "$key"
    done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
echo "Return to the count field painted, ms (count field at $field):"
for key in "${search_keys[@]}"; do
    printf '  %-6s median %8s   runs: %s\n' "\"$key\"" "$(median <<<"${times[$key]}")" "${times[$key]}"
done

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
