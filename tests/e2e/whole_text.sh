# A whole text of many screens (some 3 MB) at start-up: the result area
# comes to the screen before all of it is in, and the first thing the user
# does there finds it whole all the same. Straight after the window shows,
# a jump to the end of the area, a selection back to its start and "copy"
# give the file exactly as it is.
texts=$work/texts
make_text_folder "$texts"
{
    for ((book = 1; book <= 60; book++)); do
        echo "Book $book"
        for ((verse = 1; verse <= 700; verse++)); do
            echo "$((verse / 30 + 1)):$((verse % 30 + 1)) And it came to pass in those days, that there went out a decree."
        done
        echo
    done
    printf 'The last line, with no line break after it.'
} >"$texts/$whole_text"
start_program "$texts" "$1"

# Into the result area, to its very end, and select back to its start.
read -r x y <<<"$(main_window_centre)"
click_in_main_window 1 "$x" "$y"
keys ctrl+End shift+ctrl+Home
open_menu click_in_main_window 3 "$x" "$y"
pick_menu_item 1 copy
xclip_wait() {
    xclip -o -selection clipboard >"$work/copied" 2>/dev/null && cmp -s "$work/copied" "$texts/$whole_text"
}
wait_for 20 "the clipboard to hold the whole of $whole_text" xclip_wait

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$texts" "after the program ended"
