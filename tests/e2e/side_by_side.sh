# "texts side by side" on the King James and the World English texts: the
# King James text open, "John 3:16" and Ctrl+L, then the result area's menu
# opens the window of that title, importing the World English text on its
# first use; its row reads both texts' 3:16. Then Romans 16:25, which the
# World English text does not hold: its cell is empty (a quiet dash), and
# copy gives the King James line alone. A screenshot is kept.
#   $1: versaloom-import   $2: versaloom
"$1" --list --tab-separated >"$work/modules" 2>"$work/list.log" ||
    fail "versaloom-import --list failed: $(tail -n 20 "$work/list.log")"
kjv_name=$(awk -F'\t' '$2 == "KJV" { print $1; exit }' "$work/modules")
web_name=$(awk -F'\t' '$2 == "WEB" { print $1; exit }' "$work/modules")
[[ -n "$kjv_name" ]] || fail "no King James text is installed (scripts/setup installs sword-text-kjv)"
if [[ -z "$web_name" ]]; then
    echo "SKIP: the World English Bible is not installed (Debian's sword-text-web; scripts/setup installs it)"
    exit 77
fi

# The texts live where the launcher keeps them, in this session's own
# folder; the World English text is not imported yet. It is the one chosen
# beside the open text (as it would be the first time, were no other text
# installed before it in the launcher's order).
export XDG_DATA_HOME=$work/data
texts=$XDG_DATA_HOME/versaloom
kjv=$texts/$kjv_name web=$texts/$web_name
"$1" --out "$kjv" --module "$kjv_name" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"
mkdir -p "$XDG_CONFIG_HOME/versaloom"
printf '%s\n' "$web_name" >"$XDG_CONFIG_HOME/versaloom/side-by-side"

start_program "$kjv" 60 "$2"

# The text of verse $2 ("3:16") of the book file $1 as the folder holds it.
verse_text() { grep -m 1 "^$2 " "$1" | cut -d' ' -f2-; }

# The clipboard holds exactly $1.
clipboard_is() {
    xclip -o -selection clipboard >"$work/clipboard.now" 2>/dev/null || return 1
    [[ "$(cat "$work/clipboard.now")" == "$1" ]]
}

# Every row of the side window copied: the window gets the keyboard, the
# table's rows are all selected and copied with Ctrl+C.
copy_rows() {
    xdotool windowactivate --sync "$side_window" 2>/dev/null
    wait_for 10 "the side window to have the keyboard" is_active "$side_window"
    keys ctrl+a ctrl+c
}

type_text "John 3:16"
keys ctrl+l
read -r x y <<<"$(main_window_centre)"
# "texts side by side" follows "copy" in the result area's menu, the items
# between them disabled while a verse is shown and no search has run.
open_menu click_in_main_window 3 "$x" "$y"
keys Down Down Return
wait_for 10 'the menu to close after choosing "texts side by side"' popup_gone
wait_for 30 'the window "texts side by side"' window_shown_while_running "texts side by side"
side_window=$(window_ids "texts side by side")
# The World English text is imported on its first use, with the launcher's
# window, which goes once it is done.
imported() { [[ -f "$web/Bible.txt" ]] && window_gone "Versaloom: first start"; }
wait_for 240 "the World English text to be imported into $web" imported

kjv_line="John 3:16 KJV $(verse_text "$kjv/john.txt" 3:16)"
web_line="John 3:16 WEB $(verse_text "$web/john.txt" 3:16)"
[[ "$kjv_line" != "John 3:16 KJV " && "$web_line" != "John 3:16 WEB " ]] || fail "a text lacks John 3:16"
copy_rows
wait_for 10 "the row of John 3:16 on the clipboard (it holds \"$(cat "$work/clipboard.now" 2>/dev/null)\")" \
    clipboard_is "$kjv_line"$'\n'"$web_line"

# Romans 16:25, which only the King James text numbers.
! grep -q '^16:25 ' "$web/romans.txt" || fail "the World English text holds Romans 16:25 after all"
xdotool windowactivate --sync "$main_window" 2>/dev/null
wait_for 10 "the main window to have the keyboard again" is_active "$main_window"
type_in_box "Romans 16:25"
keys ctrl+l
copy_rows
wait_for 10 "the row of Romans 16:25 on the clipboard (it holds \"$(cat "$work/clipboard.now" 2>/dev/null)\")" \
    clipboard_is "Romans 16:25 KJV $(verse_text "$kjv/romans.txt" 16:25)"

mkdir -p "$artifacts"
import -window root "$artifacts/side_by_side.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/side_by_side.png"
# The World English text's folder holds what its import wrote, nothing of the program's.
[[ ! -e "$web/$results_file" ]] || fail "the program wrote its scratch file into the World English text's folder"
keys alt+F4
