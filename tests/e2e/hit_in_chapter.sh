# From a hit to its chapter and back on the King James text: "show in
# chapter" on the one hit for "Jesus wept" opens John 11 with verse 35
# selected in the middle of the result area, "copy" copies that verse line,
# and "back to the hits" shows the hit again, selected.
#   $1: versaloom-import   $2: versaloom
kjv=$work/kjv
"$1" --out "$kjv" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"
start_program "$kjv" 60 "$2"

# The first and last rows of the main window drawn in the selection's colour.
selection_colour='#2E6B2E'
selection_rows() {
    import -window "$main_window" -depth 8 txt:- 2>/dev/null | awk -v colour="$selection_colour" '
        index($0, colour) {
            split($1, at, /[,:]/); y = at[2] + 0
            if (first == "" || y < first) first = y
            if (y > last) last = y
        }
        END { if (first != "") print first, last }'
}
has_selection() { [[ -n "$(selection_rows)" ]]; }

hit=$'John\n11:35 Jesus wept.\n'
type_text 'Jesus wept'
keys Return
copy_result_area
expect_clipboard "$hit" 'the one hit for "Jesus wept"'

# The text cursor to the hit's first line, and its menu from the keyboard.
keys ctrl+Home
open_menu keys Menu
pick_menu_item 2 'show in chapter'
expect_scratch_file_empty "$kjv" 'after "show in chapter"'

# The verse is selected, and its line stands in the middle of the window.
wait_for 10 "the verse to be shown selected" has_selection
read -r first last <<<"$(selection_rows)"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
middle=$(((first + last) / 2))
((middle > HEIGHT / 3 && middle < 2 * HEIGHT / 3)) ||
    fail "the selected verse lies in rows $first to $last of a window $HEIGHT high, not in its middle"
((last - first < HEIGHT / 10)) || fail "more than the one verse line is selected: rows $first to $last"
mkdir -p "$artifacts"
import -window root "$artifacts/hit_in_chapter.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/hit_in_chapter.png"

open_menu keys Menu
pick_menu_item 1 copy
expect_clipboard $'11:35 Jesus wept.\n' '"copy" of the verse "show in chapter" selected'

# The result area holds the whole of John 11, as the chapter choice shows it.
copy_result_area
expect_clipboard "$(grep '^11:' "$kjv/${book_file[John]}")"$'\n' 'the result area after "show in chapter"'

# Back: the menu's keys pass over "show in chapter", disabled off the hits.
read -r x y <<<"$(main_window_centre)"
open_menu click_in_main_window 3 "$x" "$y"
pick_menu_item 2 'back to the hits'
expect_scratch_file_empty "$kjv" 'after "back to the hits"'
open_menu keys Menu
pick_menu_item 1 copy
expect_clipboard "$hit" 'the hit "back to the hits" selected again'
copy_result_area
expect_clipboard "$hit" 'the result area after "back to the hits"'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$kjv" "after the program ended"
