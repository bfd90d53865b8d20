#!/usr/bin/env bash
# Runs one end-to-end scenario inside the X server that xvfb-run started:
# brings up openbox, gives the scenario a scratch folder and the helpers
# below, and takes down every process it started, pass or fail.
#   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash runner.sh SCENARIO [ARGS...]
# (xsession.sh makes that call).
# The scenario is sourced with ARGS as its positional parameters.
# On failure it prints what it saw and leaves a screenshot and the program's
# output in $E2E_ARTIFACTS.
set -uo pipefail

scenario=${1:?usage: runner.sh SCENARIO [ARGS...]}
shift
[[ -n "${DISPLAY:-}" ]] || { echo "runner.sh: no DISPLAY; run it through xvfb-run" >&2; exit 2; }

artifacts=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
work=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-e2e.XXXXXX")
mkdir -p "$work/config" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
# Settings and caches of this session only; nothing of the user's leaks in.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb

# The names of a text folder's files, as the program defines them (see
# text_folder_names.cpp): $whole_text, $results_file, $books_record (the
# record of the books a text of some books holds), $words_record and
# $dictionary (the words' Strong's numbers and their entries), book_files (the
# catalogue's book files in order) and book_file[DISPLAY NAME].
whole_text="" results_file="" books_record="" words_record="" dictionary="" book_files=()
declare -A book_file
while IFS=$'\t' read -r kind what name; do
    case $kind/$what in
    file/whole_text) whole_text=$name ;;
    file/results_file) results_file=$name ;;
    file/books_record) books_record=$name ;;
    file/words_record) words_record=$name ;;
    file/dictionary) dictionary=$name ;;
    book/*)
        book_file[$what]=$name
        book_files+=("$name")
        ;;
    esac
done < <("${VL_TEXT_FOLDER_NAMES:?runner.sh: VL_TEXT_FOLDER_NAMES names no program}")
[[ -n "$whole_text" && -n "$results_file" && ${#book_files[@]} -gt 0 ]] ||
    { echo "runner.sh: $VL_TEXT_FOLDER_NAMES gave no names" >&2; exit 2; }

program_pid=""
openbox_pid=""
helper_pids=()
main_window=""

# ---- ending --------------------------------------------------------------

# Ends a process we started, with its process group (scripts/run leaves a
# build behind it otherwise): politely first, then for sure.
stop_process() {
    local pid=$1
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null
    local end=$((SECONDS + 5))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanup() {
    local status=$?
    stop_process "$program_pid"
    local pid
    for pid in "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [[ -n "$openbox_pid" ]]; then
        kill "$openbox_pid" 2>/dev/null
        wait "$openbox_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    {
        echo "--- windows (wmctrl -lG):"
        wmctrl -lG 2>&1
        echo "--- visible windows of the program (xdotool):"
        local w
        for w in $(program_windows); do
            echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
        done
        echo "--- every window of the program (xwininfo):"
        local id
        for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("versaloom"/ {print $1}'); do
            echo "$id: $(xwininfo -id "$id" 2>&1 | grep -E 'Map State|geometry' | tr -s ' \n' ' ')"
        done
        echo "--- window manager's log:"
        tail -n 20 "$work/openbox.log" 2>/dev/null
        if [[ -n "$program_pid" ]]; then
            if kill -0 "$program_pid" 2>/dev/null; then
                echo "--- the program (pid $program_pid) is still running, in $(cat "/proc/$program_pid/wchan" 2>/dev/null)"
            else
                echo "--- the program (pid $program_pid) has ended"
            fi
        fi
        echo "--- the program's stderr:"
        tail -n 60 "$work/program.err" 2>/dev/null
        mkdir -p "$artifacts"
        cp "$work/program.err" "$work/program.out" "$artifacts/" 2>/dev/null
        if import -window root "$artifacts/failure.png" 2>/dev/null; then
            echo "--- screenshot: $artifacts/failure.png"
        fi
    } >&2
    exit 1
}

# ---- waiting -------------------------------------------------------------

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails
# with WHAT when SECONDS pass first.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || fail "gave up after ${seconds}s waiting for $what"
        sleep 0.1
    done
}

# ---- windows -------------------------------------------------------------

# Ids (hex, as wmctrl gives them) of the managed windows titled exactly $1.
window_ids() {
    wmctrl -l 2>/dev/null | awk -v title="$1" '{
        t = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", t)
        if (t == title) print $1 }'
}
window_shown() { [[ -n "$(window_ids "$1")" ]]; }
window_gone() { [[ -z "$(window_ids "$1")" ]]; }

# Decimal ids of every mapped window of the program: its managed windows and
# the override-redirect popups (right-click menus) that the manager never sees.
program_windows() {
    xdotool search --onlyvisible --classname '^versaloom$' 2>/dev/null | sort -n
}

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# The program must stay up while we wait for one of its windows.
window_shown_while_running() {
    if ! program_running; then
        wait "$program_pid"
        fail "the program ended, with status $?, before the window \"$1\" appeared"
    fi
    window_shown "$1"
}

is_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$(($1))" ]]; }

# ---- the program ---------------------------------------------------------

# start_program FOLDER [DEADLINE] COMMAND...: starts COMMAND in FOLDER, in a
# process group of its own, and waits for the main window "Versaloom" to be
# shown and active; sets program_pid and main_window.
start_program() {
    local folder=$1 deadline=30
    shift
    if [[ "$1" =~ ^[0-9]+$ ]]; then
        deadline=$1
        shift
    fi
    (cd "$folder" && exec setsid -w "$@") >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
    wait_for "$deadline" 'the main window "Versaloom"' window_shown_while_running Versaloom
    main_window=$(window_ids Versaloom)
    [[ "$main_window" != *$'\n'* ]] || fail "more than one window is titled \"Versaloom\": $main_window"
    wait_for 30 "the main window to become the active window" is_active "$main_window"
}

# wait_program_end EXPECTED_STATUS WHAT: the program ends, with that status.
wait_program_end() {
    local expected=$1 what=$2
    wait_for 30 "the program to end after $what" program_ended
    wait "$program_pid"
    local status=$?
    program_pid=""
    ((status == expected)) || fail "after $what the program ended with status $status, not $expected"
}

# The scratch file is there and empty (polled: the program empties it just
# before it waits).
scratch_file_empty() {
    local file=$1/$results_file
    [[ -f "$file" && ! -s "$file" ]]
}
expect_scratch_file_empty() {
    local folder=$1 when=$2
    local end=$((SECONDS + 10))
    until scratch_file_empty "$folder"; do
        if ((SECONDS >= end)); then
            if [[ -f "$folder/$results_file" ]]; then
                fail "$when the scratch file is not empty; it holds: $(head -c 300 "$folder/$results_file")"
            fi
            fail "$when there is no scratch file $results_file in $folder"
        fi
        sleep 0.1
    done
}

# ---- keyboard, mouse and menus -------------------------------------------

keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 -- "$1"; }

# Clicks button $1 at ($2, $3), in the main window's own coordinates.
click_in_main_window() {
    xdotool mousemove --window "$main_window" "$2" "$3" click "$1"
}

# The centre of the main window lies in the result area, which takes all of
# the window below the first row.
main_window_centre() {
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    echo "$((WIDTH / 2)) $((HEIGHT / 2))"
}

# The main window's search box: the first long white field of its first
# row, as "X Y" in the window's own coordinates.
search_box_at() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    import -window "$main_window" -crop "${WIDTH}x80+0+0" -depth 8 txt:- 2>/dev/null | awk '
        { split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
          if (index($0, "#FFFFFF")) { if (y == run_y && x == run_end + 1) run_end = x; else { run_y = y; run_start = x; run_end = x } }
          if (run_end - run_start > 150) { print int((run_start + run_end) / 2), y; exit } }'
}

# Replaces what the search box holds with $1, by a click into it and the
# keyboard.
type_in_box() {
    local box_x box_y
    read -r box_x box_y <<<"$(search_box_at)"
    [[ -n "$box_x" ]] || fail "no search box found in the main window's first row"
    click_in_main_window 1 "$box_x" "$box_y"
    keys ctrl+a BackSpace
    type_text "$1"
}

popup=""
popup_shown() {
    popup=$(comm -13 <(printf '%s\n' "$windows_before") <(program_windows) | head -n 1)
    [[ -n "$popup" ]]
}
popup_gone() { ! program_windows | grep -qx "$popup"; }

# open_menu HOW...: opens a right-click menu by running HOW (e.g. `keys Menu`
# on the focused element, or a right-click) and waits until it is shown.
open_menu() {
    windows_before=$(program_windows)
    "$@"
    wait_for 10 "a right-click menu to open" popup_shown
}

# pick_menu_item POSITION NAME: chooses the POSITION-th item (from the top)
# of the open menu with the keyboard, and waits for the menu to close.
pick_menu_item() {
    local position=$1 name=$2 i downs=()
    for ((i = 0; i < position; i++)); do downs+=(Down); done
    keys "${downs[@]}" Return
    wait_for 10 "the menu to close after choosing \"$name\"" popup_gone
}

# ---- clipboard -----------------------------------------------------------

# Puts the text $1 on the clipboard with an xclip of our own, which serves it
# until another program takes the clipboard.
clipboard_put() {
    printf '%s' "$1" >"$work/clipboard.in"
    xclip -selection clipboard -quiet -i "$work/clipboard.in" >/dev/null 2>&1 &
    helper_pids+=($!)
    wait_for 10 "xclip to hold the clipboard" clipboard_holds "$1"
}

clipboard_holds() {
    printf '%s' "$1" >"$work/clipboard.want"
    xclip -o -selection clipboard >"$work/clipboard.now" 2>/dev/null &&
        cmp -s "$work/clipboard.want" "$work/clipboard.now"
}

# expect_clipboard TEXT WHAT: the clipboard comes to hold exactly TEXT.
expect_clipboard() {
    local text=$1 what=$2
    local end=$((SECONDS + 10))
    until clipboard_holds "$text"; do
        if ((SECONDS >= end)); then
            echo "--- expected on the clipboard:" >&2
            cat -A "$work/clipboard.want" | head -n 40 >&2
            echo "--- found:" >&2
            cat -A "$work/clipboard.now" 2>/dev/null | head -n 40 >&2
            fail "$what: the clipboard does not hold the expected text"
        fi
        sleep 0.1
    done
}

# Selects the whole result area and copies it through its right-click menu:
# a click into it gives it the focus, Ctrl+A selects all, a right-click
# opens its menu, and "copy" is its one item.
copy_result_area() {
    local x y
    read -r x y <<<"$(main_window_centre)"
    click_in_main_window 1 "$x" "$y"
    keys ctrl+a
    open_menu click_in_main_window 3 "$x" "$y"
    pick_menu_item 1 copy
}

# ---- the text folder -----------------------------------------------------

# make_text_folder DIR: the whole text and the 66 book files, each with two
# verse lines. "heaven" stands in three books (once in capitals), "juniper"
# in two, so that a search has a known answer.
make_text_folder() {
    local dir=$1 file
    mkdir -p "$dir"
    for file in "${book_files[@]}"; do
        printf '1:1 The first verse of %s.\n1:2 The second verse of %s.\n' "${file%.txt}" "${file%.txt}" >"$dir/$file"
    done
    printf '1:1 In the beginning God created the heaven and the earth.\n1:2 And the earth was without form.\n' >"$dir/${book_file[Genesis]}"
    printf '1:1 Blessed is the man.\n1:2 The HEAVENS declare the glory of God.\n' >"$dir/${book_file[Psalms]}"
    printf '1:1 The revelation.\n1:2 And I saw a new heaven and a new earth.\n' >"$dir/${book_file[Revelation]}"
    printf '1:1 Now king David was old.\n1:2 He lay and slept under a juniper tree.\n' >"$dir/${book_file[First Kings]}"
    printf '1:1 There was a man.\n1:2 Who cut up mallows by the bushes, and Juniper roots.\n' >"$dir/${book_file[Job]}"
    printf 'Genesis\n1:1 In the beginning God created the heaven and the earth.\n\nRevelation\n1:2 And I saw a new heaven and a new earth.\n' >"$dir/$whole_text"
}

# The hits the program lists for "heaven" in the text folder above.
hits_heaven=$'Genesis\n1:1 In the beginning God created the heaven and the earth.\nPsalms\n1:2 The HEAVENS declare the glory of God.\nRevelation\n1:2 And I saw a new heaven and a new earth.\n'

# ---- the session ---------------------------------------------------------

# Status 75 tells xsession.sh that the display, not the program, let us down.
if ! xprop -root >/dev/null 2>&1 || wmctrl -m >/dev/null 2>&1; then
    echo "runner.sh: display $DISPLAY is not ours: it refuses us, or a window manager already runs there" >&2
    exit 75
fi
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
# openbox names itself on the root window early in its start-up, but takes
# on new windows only once it has published its client list; a window
# mapped before that can be left unmanaged.
wm_ready() {
    wmctrl -m >/dev/null 2>&1 && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id'
}
wm_end=$((SECONDS + 30))
until wm_ready; do
    if ((SECONDS >= wm_end)) || ! kill -0 "$openbox_pid" 2>/dev/null; then
        echo "runner.sh: openbox did not come up on $DISPLAY:" >&2
        tail -n 5 "$work/openbox.log" >&2
        exit 75
    fi
    sleep 0.1
done

# shellcheck source=/dev/null
source "$scenario"
echo "PASS: $(basename "$scenario" .sh)"
