# scripts/run on a machine where the user has no text yet: it builds and
# starts the built launcher, which asks which text to open when several are
# installed (the King James one chosen at first), imports it into the user's
# data folder and starts the program there; scripts/run DIR opens DIR.
#   $1: scripts/run   $2: the build folder it is to use
export XDG_DATA_HOME=$work/data
export VERSALOOM_BUILD_DIR=$2
choice_title="Versaloom: choose a Bible text"

either_window() {
    if ! program_running; then
        wait "$program_pid"
        fail "scripts/run ended, with status $?, before a window appeared"
    fi
    window_shown Versaloom || window_shown "$choice_title"
}

# The first build of its folder takes minutes; later ones are quick.
(cd "$work" && exec setsid -w "$1") >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
wait_for 1500 "the launcher's choice window or the main window" either_window
if window_shown "$choice_title"; then
    box=$(window_ids "$choice_title")
    xdotool windowactivate --sync "$((box))" >/dev/null 2>&1
    wait_for 10 "the choice window to become active" is_active "$box"
    keys Return
fi
wait_for 300 'the main window "Versaloom"' window_shown_while_running Versaloom
main_window=$(window_ids Versaloom)
wait_for 30 "the main window to become the active window" is_active "$main_window"

kjv_module=$("$2/stage/bin/versaloom-import" --list --tab-separated | awk -F '\t' '$2 == "KJV" { print $1; exit }')
[[ -n "$kjv_module" ]] || fail "versaloom-import lists no module abbreviated KJV"
kjv=$XDG_DATA_HOME/versaloom/$kjv_module
[[ -f "$kjv/${book_file[Genesis]}" && -f "$kjv/$whole_text" ]] ||
    fail "scripts/run did not import into $kjv: $(ls -A "$XDG_DATA_HOME/versaloom" 2>&1 | head)"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$kjv" ]] ||
    fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $kjv"
[[ "$(cat "$XDG_CONFIG_HOME/versaloom/chosen-text")" == "$kjv_module" ]] ||
    fail "the choice of $kjv_module is not remembered: $(cat "$XDG_CONFIG_HOME/versaloom/chosen-text" 2>&1)"
expect_scratch_file_empty "$kjv" "while the program waits"
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"

# A folder of one's own is opened as it is, with no launcher in between.
make_text_folder "$work/own"
start_program "$work" 300 "$1" "$work/own"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$work/own" ]] ||
    fail "scripts/run DIR runs the program in $(readlink "/proc/$program_pid/cwd"), not in $work/own"
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window of scripts/run DIR"
