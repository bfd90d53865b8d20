# Reading on the King James text as a reader does: the hits of "the"
# scrolled to their end, then a search for "love" opens at its first hits;
# "Ps 23" and Ctrl+L show Psalm 23; "Genesis 50", Ctrl+L and then Ctrl+Page
# Down in the result area show Exodus 1, and Ctrl+Page Up Genesis 50 again.
#   $1: versaloom-import   $2: versaloom
kjv=$work/kjv
"$1" --out "$kjv" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"
start_program "$kjv" 60 "$2"
eval "$(xdotool getwindowgeometry --shell "$main_window")"

declare -A display_name
for name in "${!book_file[@]}"; do display_name[${book_file[$name]}]=$name; done

# The lines of the result area after a search for $1, as the program lists
# its hits: each line of the books that holds the key, under its book's name.
hit_lines() {
    local file line
    for file in "${book_files[@]}"; do
        grep -i -F -- "$1" "$kjv/$file" | while IFS= read -r line; do
            printf '%s\n%s\n' "${display_name[$file]}" "$line"
        done
    done
}

# (type_in_box, of runner.sh, replaces what the search box holds.)

# The line of the result area shown a quarter down the window, a few lines
# below the area's top: a triple-click selects it and "copy" copies it.
line_near_the_top() {
    local x=$((WIDTH / 2)) y=$((HEIGHT / 4))
    xdotool mousemove --window "$main_window" "$x" "$y" click --repeat 3 --delay 80 1
    open_menu click_in_main_window 3 "$x" "$y"
    pick_menu_item 1 copy
}

# The clipboard comes to hold one of the lines of the file $1, with its line
# end.
clipboard_is_one_of() {
    xclip -o -selection clipboard >"$work/clipboard.now" 2>/dev/null || return 1
    # One line and its line end: wc counts the line ends.
    [[ $(wc -l <"$work/clipboard.now") -eq 1 && $(wc -c <"$work/clipboard.now") -gt 1 ]] || return 1
    grep -qxF -f "$work/clipboard.now" "$1"
}
expect_clipboard_one_of() {
    local lines=$1 what=$2
    local end=$((SECONDS + 20))
    until clipboard_is_one_of "$lines"; do
        if ((SECONDS >= end)); then
            echo "--- the clipboard holds:" >&2
            head -c 400 "$work/clipboard.now" >&2
            fail "$what"
        fi
        sleep 0.2
    done
}

# 1. The hits of "the", to their end; the line near the top is one of the
# last hits. Then "love": the line near the top is one of its first.
type_text the
keys Return
read -r cx cy <<<"$(main_window_centre)"
click_in_main_window 1 "$cx" "$cy"
keys ctrl+End
hit_lines the | tail -n 80 >"$work/last_of_the"
line_near_the_top
expect_clipboard_one_of "$work/last_of_the" 'the hits of "the" are not scrolled to their end'

type_in_box love
keys Return
hit_lines love | head -n 30 >"$work/first_of_love"
grep -qx Genesis "$work/first_of_love" || fail "the hits of \"love\" do not start in Genesis: $(head -n 2 "$work/first_of_love")"
line_near_the_top
expect_clipboard_one_of "$work/first_of_love" 'the hits of "love" do not open at their first hit'
expect_scratch_file_empty "$kjv" 'after the search for "love"'

# 3. A reference, gone to with Ctrl+L.
type_in_box 'Ps 23'
keys ctrl+l
copy_result_area
expect_clipboard "$(grep '^23:' "$kjv/${book_file[Psalms]}")"$'\n' '"Ps 23" and Ctrl+L'

# 2. On to the next book's first chapter, and back.
type_in_box 'Genesis 50'
keys ctrl+l
copy_result_area
expect_clipboard "$(grep '^50:' "$kjv/${book_file[Genesis]}")"$'\n' '"Genesis 50" and Ctrl+L'
keys ctrl+Next
expect_scratch_file_empty "$kjv" 'after Ctrl+Page Down'
copy_result_area
expect_clipboard "$(grep '^1:' "$kjv/${book_file[Exodus]}")"$'\n' 'Ctrl+Page Down from Genesis 50'
keys ctrl+Prior
copy_result_area
expect_clipboard "$(grep '^50:' "$kjv/${book_file[Genesis]}")"$'\n' 'Ctrl+Page Up from Exodus 1'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$kjv" "after the program ended"
