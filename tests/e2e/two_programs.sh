# One folder, one program: a second start in a folder where the program runs
# brings that one to the front and ends with status 0, whichever path names
# the folder; a program in another folder runs beside it; and the claim of a
# killed program never keeps a new one from starting; a program that ends
# leaves no claim behind.
program=$1
texts=$work/texts
make_text_folder "$texts"
other=$work/other
make_text_folder "$other"
ln -s "$texts" "$work/same-folder"

start_program "$texts" "$program"
first=$main_window
first_pid=$program_pid

# The window on top of the window manager's stack.
top_window() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/.*, //'
}
on_top() { (($(top_window) == $1)); }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# second_start FOLDER: a start in FOLDER, which must end by itself, with status 0.
second_start() {
    local status=0
    (cd "$1" && exec timeout 60 "$program") >>"$work/second.out" 2>>"$work/second.err" || status=$?
    ((status == 0)) || fail "a second start in $1 ended with status $status, not 0: $(tail -n 5 "$work/second.err")"
    program_running || fail "a second start in $1 ended the program already there"
    [[ "$(window_ids Versaloom | grep -c .)" == "$2" ]] ||
        fail "after a second start in $1 there are $(window_ids Versaloom | grep -c .) main windows, not $2"
}

# A program in another folder is no second start: it runs, and covers the first.
(cd "$other" && exec setsid -w "$program") >"$work/other.out" 2>"$work/other.err" &
other_pid=$!
helper_pids+=("$other_pid")
other_window() { window_ids Versaloom | grep -vx "$first"; }
wait_for 30 "the program in the other folder to show its window" eval 'other_window >/dev/null'
covering=$(other_window)
wait_for 30 "the other folder's window to be active and on top" is_active "$covering"
on_top "$covering" || fail "the other folder's window is not on top"

second_start "$texts" 2
wait_for 10 "the first program's window to come to the front" on_top "$first"
wait_for 10 "the first program's window to take the keyboard" is_active "$first"
expect_scratch_file_empty "$texts" "after a second start"

# Minimised, and reached through another path to the same folder.
xdotool windowminimize --sync "$first"
second_start "$work/same-folder" 2
wait_for 10 "the minimised window to be shown again" viewable "$first"
wait_for 10 "the shown window to come to the front" on_top "$first"

# The program goes on as before: a search in it works.
type_text heaven
keys Return
copy_result_area
expect_clipboard "$hits_heaven" 'the hits for "heaven" after the second starts'

# The other folder's program ends when its window is closed.
wmctrl -i -c "$covering"
wait_for 30 "the other folder's program to end" eval '! kill -0 "$other_pid" 2>/dev/null'

# Killed, the first leaves its claim behind; the next start takes the folder.
ls "$XDG_RUNTIME_DIR" | grep -q '^versaloom-.*\.lock$' || fail "no claim was made in $XDG_RUNTIME_DIR"
kill -KILL "$first_pid"
wait_for 10 "the killed program to end" program_ended
wait "$first_pid" 2>/dev/null
program_pid=""
wait_for 10 "the killed program's window to go" eval '! window_ids Versaloom | grep -qx "$first"'
start_program "$texts" "$program"
((program_pid != first_pid)) || fail "no new program started"
second_start "$texts" 1
wmctrl -i -c "$main_window"
wait_program_end 0 "closing the main window"

# Ended, each program took its claim's lock and socket with it: the killed
# one's were taken over by the start after it, and none is left to pile up.
leftover=$(ls -A "$XDG_RUNTIME_DIR" | grep '^versaloom-' || true)
[[ -z "$leftover" ]] || fail "the claims stay in $XDG_RUNTIME_DIR after every program ended: $leftover"
