# `cmake --install` into a fresh prefix lays out the desktop files, which the
# desktop's own validators accept, and the menu's launcher from that prefix
# imports the King James text on the first start only, says so in a window
# while it imports, and says in a window which package to install when there
# is no Bible text to import.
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
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Categories)" == "Education;" ]] || fail "the desktop entry's Categories are '$(entry Categories)'"
[[ "$(entry Exec)" == versaloom-start ]] || fail "the desktop entry runs '$(entry Exec)', not the launcher"
[[ "$(entry Icon)" == "$app_id" ]] || fail "the desktop entry's icon is '$(entry Icon)'"

report=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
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

# start_launcher LAUNCHER: starts it as start_program does, without waiting
# for the main window.
start_launcher() {
    (cd "$work" && exec setsid -w "$1") >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
}

# The folder's and its text files' inode numbers and times: an import writes
# a new folder and moves it into place, so every one of them would change.
# (The program's own bibleSearchResult.txt is written on every start.)
folder_state() {
    stat -c '%i' -- "$1"
    find "$1" -mindepth 1 -maxdepth 1 ! -name bibleSearchResult.txt -printf '%f %i %T@ %C@\n' | LC_ALL=C sort
}

# The first start, with an empty home: the text is imported into the
# default data folder and the program shows it.
export HOME=$work/home
mkdir -p "$HOME"
kjv=$HOME/.local/share/versaloom/kjv
export PATH="$work/decoys:$real_path"
start_program "$work" 120 "$prefix/bin/versaloom-start"
export PATH=$real_path
[[ -f "$kjv/Bible.txt" && -f "$kjv/genesis.txt" && -f "$kjv/revelation.txt" ]] ||
    fail "the first start did not import into $kjv: $(ls -A "$kjv" 2>&1 | head)"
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
wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window after the second start"

# While it imports, the launcher shows a window, and the program's window
# comes only after the import. The importer beside this copy of the launcher
# waits for our word, so the window is seen for sure; the data folder is
# named by XDG_DATA_HOME, with characters a shell would take apart.
gated=$work/gated
mkdir -p "$gated"
cp "$prefix/bin/versaloom-start" "$gated/"
ln -s "$prefix/bin/versaloom" "$gated/versaloom"
printf '#!/bin/bash\nuntil [[ -e %q ]]; do sleep 0.1; done\nexec %q "$@"\n' \
    "$work/release" "$prefix/bin/versaloom-import" >"$gated/versaloom-import"
chmod +x "$gated/versaloom-import"
export XDG_DATA_HOME="$work/my data \$(touch x) 'quoted';*"
gated_kjv=$XDG_DATA_HOME/versaloom/kjv
start_launcher "$gated/versaloom-start"
wait_for 60 'the import window "Versaloom: first start"' \
    window_shown_while_running "Versaloom: first start"
window_gone Versaloom || fail "the main window is shown before the import"
touch "$work/release"
wait_for 60 'the main window "Versaloom" after the import' window_shown_while_running Versaloom
main_window=$(window_ids Versaloom)
wait_for 10 "the import window to close" window_gone "Versaloom: first start"
[[ -f "$gated_kjv/Bible.txt" ]] || fail "nothing was imported into $gated_kjv"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$gated_kjv" ]] ||
    fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $gated_kjv"
[[ ! -e "$work/x" ]] || fail "a file name from XDG_DATA_HOME was run as a command"
[[ "$(folder_state "$kjv")" == "$before" ]] || fail "the import into XDG_DATA_HOME touched $kjv"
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
[[ ! -e "$HOME/.local/share/versaloom/kjv" ]] || fail "a failed import left $HOME/.local/share/versaloom/kjv"
unset SWORD_PATH
