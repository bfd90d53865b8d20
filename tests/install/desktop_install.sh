# `cmake --install` into a fresh prefix lays out the desktop files, which the
# desktop's own validators accept, and the menu's launcher from that prefix
# asks which Bible text to open when several are installed (the menu entry's
# action "Choose Bible text" always asks), imports the chosen text on its
# first start only, says so in a window while it imports, opens the text
# remembered at later starts, and says in a window which package to install
# when there is no Bible text to import.
#   $1: the build folder   $2: files.txt, the files an install holds
build=$1
prefix=$work/prefix
app_id=org.versaloom.Versaloom

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 20 "$work/install.log")"

# ---- the layout ------------------------------------------------------------

installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort "$2")
[[ "$installed" == "$expected" ]] ||
    fail "the install does not hold the expected files:
$(diff <(echo "$expected") <(echo "$installed"))"
for program in versaloom versaloom-import versaloom-start; do
    [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done

desktop=$prefix/share/applications/$app_id.desktop
report=$(desktop-file-validate "$desktop" 2>&1) && [[ -z "$report" ]] ||
    fail "desktop-file-validate: $report"
# entry KEY: the value of KEY in the group [Desktop Entry]; action_entry KEY:
# in the action's group.
entry() { sed -n '/^\[Desktop Entry\]$/,/^\[/ s/^'"$1"'=//p' "$desktop"; }
action_entry() { sed -n '/^\[Desktop Action choose-text\]$/,/^\[/ s/^'"$1"'=//p' "$desktop"; }
[[ "$(entry Categories)" == "Education;" ]] || fail "the desktop entry's Categories are '$(entry Categories)'"
[[ "$(entry Exec)" == versaloom-start ]] || fail "the desktop entry runs '$(entry Exec)', not the launcher"
[[ "$(entry Icon)" == "$app_id" ]] || fail "the desktop entry's icon is '$(entry Icon)'"
[[ "$(entry Actions)" == "choose-text;" ]] || fail "the desktop entry's actions are '$(entry Actions)'"
[[ "$(action_entry Name)" == "Choose Bible text" ]] || fail "the action is named '$(action_entry Name)'"
[[ "$(action_entry Exec)" == "versaloom-start --choose" ]] || fail "the action runs '$(action_entry Exec)'"

# With the network check, as Debian's tools run it (see package.sh).
report=$(appstreamcli validate --pedantic --explain --strict "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $report"

# Each theme icon is drawn at the size its folder names.
for icon in "$prefix"/share/icons/hicolor/*/apps/"$app_id".png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    size=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n" and d[12:16] == b"IHDR"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon") || fail "$icon is no PNG file"
    [[ "$size" == "$folder" ]] || fail "the icon in $folder is $size"
done

for page in "$prefix"/share/man/man1/*.1.gz; do
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z "$report" ]] || fail "$(basename "$page"): $report"
done

# ---- the launcher ----------------------------------------------------------

# Programs of the same names on the search path must not be the ones run.
mkdir -p "$work/decoys"
for name in versaloom versaloom-import; do
    printf '#!/bin/sh\n: >"$0.ran"\nexit 1\n' >"$work/decoys/$name"
    chmod +x "$work/decoys/$name"
done
real_path=$PATH
unset XDG_DATA_HOME SWORD_PATH
choice_title="Versaloom: choose a Bible text"

# start_launcher LAUNCHER [ARGS...]: starts it as start_program does, without
# waiting for the main window.
start_launcher() {
    (cd "$work" && exec setsid -w "$@") >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
}

# Waits for the main window of the program the launcher started.
wait_main_window() {
    wait_for "$1" 'the main window "Versaloom"' window_shown_while_running Versaloom
    main_window=$(window_ids Versaloom)
    wait_for 30 "the main window to become the active window" is_active "$main_window"
}

# answer_choice KEYS...: the choice window is there; it gets the keyboard
# and the keys.
answer_choice() {
    local box
    box=$(window_ids "$choice_title")
    xdotool windowactivate --sync "$((box))" >/dev/null 2>&1
    wait_for 10 "the choice window to become active" is_active "$box"
    keys "$@"
}

either_window() {
    window_shown_while_running Versaloom || window_shown "$choice_title"
}

# The folder's and its text files' inode numbers and times: an import writes
# a new folder and moves it into place, so every one of them would change.
# (The program's own results file is written on every start.)
folder_state() {
    stat -c '%i' -- "$1"
    find "$1" -mindepth 1 -maxdepth 1 ! -name "$results_file" -printf '%f %i %T@ %C@\n' | LC_ALL=C sort
}

# The first start, with an empty home: the King James text is imported into
# its folder in the default data folder (after the choice window, whose
# first choice it is, when this machine has other Bible texts) and the
# program shows it.
export HOME=$work/home
mkdir -p "$HOME"
kjv_module=$("$prefix/bin/versaloom-import" --list --tab-separated | awk -F '\t' '$2 == "KJV" { print $1; exit }')
[[ -n "$kjv_module" ]] || fail "versaloom-import lists no module abbreviated KJV"
kjv=$HOME/.local/share/versaloom/$kjv_module
export PATH="$work/decoys:$real_path"
start_launcher "$prefix/bin/versaloom-start"
wait_for 120 "the choice window or the main window" either_window
if window_shown "$choice_title"; then
    answer_choice Return
fi
wait_main_window 120
export PATH=$real_path
[[ -f "$kjv/$whole_text" && -f "$kjv/${book_file[Genesis]}" && -f "$kjv/${book_file[Revelation]}" ]] ||
    fail "the first start did not import into $kjv: $(ls -A "$HOME/.local/share/versaloom" 2>&1 | head)"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$kjv" ]] ||
    fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $kjv"
ls "$work"/decoys/*.ran >/dev/null 2>&1 && fail "the launcher ran a program from the search path"
expect_scratch_file_empty "$kjv" "while the program waits on the imported text"
type_text 'Jesus wept'
keys Return
keys Return
copy_result_area
expect_clipboard $'John\n11:35 Jesus wept.\n' 'the one hit for "Jesus wept" in the imported text'
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"

# The second start opens the same folder and imports nothing.
before=$(folder_state "$kjv")
start_program "$work" 60 "$prefix/bin/versaloom-start"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$kjv" ]] ||
    fail "on the second start the program runs in $(readlink "/proc/$program_pid/cwd"), not in $kjv"
after=$(folder_state "$kjv")
[[ "$after" == "$before" ]] || fail "the second start changed the text folder:
$(diff <(echo "$before") <(echo "$after"))"
before_kjv=$after
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window after the second start"

# The menu entry's action, run as its Exec line says with a fresh home: the
# choice window, with the keyboard in its list; Escape cancels, with
# status 0 and nothing written.
export HOME=$work/home-action XDG_CONFIG_HOME=$work/config-action
mkdir -p "$HOME"
read -ra action <<<"$(action_entry Exec)"
start_launcher "$prefix/bin/${action[0]}" "${action[@]:1}"
wait_for 60 "the choice window \"$choice_title\"" window_shown_while_running "$choice_title"
answer_choice Escape
wait_program_end 0 "cancelling the choice window"
[[ -z "$(find "$HOME" "$XDG_CONFIG_HOME" -mindepth 1 2>/dev/null)" ]] ||
    fail "cancelling the choice wrote: $(find "$HOME" "$XDG_CONFIG_HOME" -mindepth 1 2>/dev/null | head)"
export HOME=$work/home XDG_CONFIG_HOME=$work/config

# Several texts (a small library of two): the King James one is chosen at
# first; Down and Return take the other, which is imported, opened and
# remembered, so the next start opens it without a question.
make_module=$build/tests/import/make_module
if [[ -x "$make_module" ]]; then
    export HOME=$work/home-two XDG_CONFIG_HOME=$work/config-two SWORD_PATH=$work/library-two
    mkdir -p "$HOME"
    "$make_module" "$SWORD_PATH" --bible "Kay:KJV:en:1.0:King James Version" "Second:SEC:es:2.0:Segundo texto" ||
        fail "make_module could not make the library"
    second=$HOME/.local/share/versaloom/Second
    start_launcher "$prefix/bin/versaloom-start"
    wait_for 60 "the choice window \"$choice_title\"" window_shown_while_running "$choice_title"
    answer_choice Down Return
    wait_main_window 60
    [[ "$(readlink "/proc/$program_pid/cwd")" == "$second" ]] ||
        fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $second"
    [[ "$(head -n 1 "$second/${book_file[Genesis]}")" == "1:1 Text of Second, version 2.0." ]] ||
        fail "$second holds another text: $(head -n 1 "$second/${book_file[Genesis]}")"
    [[ "$(cat "$XDG_CONFIG_HOME/versaloom/chosen-text")" == Second ]] || fail "the choice is not remembered"
    wmctrl -F -c Versaloom
    wait_program_end 0 "closing the main window on the chosen text"
    before=$(folder_state "$second")
    start_program "$work" 60 "$prefix/bin/versaloom-start"
    [[ "$(readlink "/proc/$program_pid/cwd")" == "$second" ]] ||
        fail "the next start runs the program in $(readlink "/proc/$program_pid/cwd"), not in $second"
    [[ "$(folder_state "$second")" == "$before" ]] || fail "the next start changed $second"
    wmctrl -F -c Versaloom
    wait_program_end 0 "closing the main window on the remembered text"
    export HOME=$work/home XDG_CONFIG_HOME=$work/config
    unset SWORD_PATH
fi

# While it imports, the launcher shows a window, and the program's window
# comes only after the import. The importer beside this copy of the launcher
# waits for our word, so the window is seen for sure; the data folder is
# named by XDG_DATA_HOME, with characters a shell would take apart.
gated=$work/gated
mkdir -p "$gated"
cp "$prefix/bin/versaloom-start" "$gated/"
ln -s "$prefix/bin/versaloom" "$gated/versaloom"
printf '#!/bin/bash\n[[ $1 != --out ]] || until [[ -e %q ]]; do sleep 0.1; done\nexec %q "$@"\n' \
    "$work/release" "$prefix/bin/versaloom-import" >"$gated/versaloom-import"
chmod +x "$gated/versaloom-import"
export XDG_DATA_HOME="$work/my data \$(touch x) 'quoted';*"
gated_kjv=$XDG_DATA_HOME/versaloom/$kjv_module
start_launcher "$gated/versaloom-start" --choose
wait_for 60 "the choice window \"$choice_title\"" window_shown_while_running "$choice_title"
answer_choice Return
wait_for 60 'the import window "Versaloom: first start"' \
    window_shown_while_running "Versaloom: first start"
window_gone Versaloom || fail "the main window is shown before the import"
touch "$work/release"
wait_for 60 'the main window "Versaloom" after the import' window_shown_while_running Versaloom
main_window=$(window_ids Versaloom)
wait_for 10 "the import window to close" window_gone "Versaloom: first start"
[[ -f "$gated_kjv/$whole_text" ]] || fail "nothing was imported into $gated_kjv"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$gated_kjv" ]] ||
    fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $gated_kjv"
[[ ! -e "$work/x" ]] || fail "a file name from XDG_DATA_HOME was run as a command"
[[ "$(folder_state "$kjv")" == "$before_kjv" ]] || fail "the import into XDG_DATA_HOME touched $kjv"
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window after the import into XDG_DATA_HOME"
unset XDG_DATA_HOME

# No Bible text module at all: a window says which package to install, and
# nothing is written.
export HOME=$work/home-without-bible
mkdir -p "$HOME" "$work/no-modules/mods.d"
export SWORD_PATH=$work/no-modules
start_launcher "$prefix/bin/versaloom-start"
wait_for 60 'the window "Versaloom cannot start"' window_shown_while_running "Versaloom cannot start"
box=$(window_ids "Versaloom cannot start")
xdotool windowactivate --sync "$((box))" >/dev/null 2>&1
wait_for 10 "the message window to become active" is_active "$box"
# The window shows the text the launcher also writes to stderr (the message
# window offers no way to read its text back here).
grep -qF "No Bible text is installed." "$work/program.err" &&
    grep -qF "sudo apt install sword-text-kjv" "$work/program.err" ||
    fail "the message does not name the package to install: $(cat "$work/program.err")"
keys Return
wait_program_end 1 "closing the message"
[[ ! -e "$HOME/.local/share/versaloom" ]] || fail "a failed start left $HOME/.local/share/versaloom"
unset SWORD_PATH
