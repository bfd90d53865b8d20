# A text of some books, right to left: an Old Testament in Hebrew whose
# folder records its 39 books. The program opens on it without a word of the
# other books; a search for "1:1" finds the first verse of each of its books
# and nothing else, its marks standing at the right end of the lines (the
# number of a right-to-left line is at its right), while the same search in
# a left-to-right text marks the left end; copying the hits gives them back
# exactly as the files hold them.
make_hebrew_folder() {
    local dir=$1 file i
    mkdir -p "$dir"
    : >"$dir/$whole_text"
    : >"$dir/$books_record"
    for ((i = 0; i < 39; i++)); do
        file=${book_files[i]}
        printf '1:1 \xd7\x93\xd6\xb8\xd6\xbc\xd7\x91\xd6\xb8\xd7\xa8 %s\n1:2 \xd7\x95\xd6\xb7\xd7\x99\xd6\xb0\xd7\x94\xd6\xb4\xd7\x99\n' "$i" >"$dir/$file"
        printf '%s\n' "$file" >>"$dir/$books_record"
        cat "$dir/$file" >>"$dir/$whole_text"
    done
}

# The columns of the mark colour in the main window: "LEFT RIGHT", or nothing.
mark_colour='#B8E07C'
mark_columns() {
    import -window "$main_window" -depth 8 txt:- 2>/dev/null | awk -v colour="$mark_colour" '
        index($0, colour) { split($1, at, /[,:]/); x = at[1] + 0; if (n++ == 0 || x < l) l = x; if (x > r) r = x }
        END { if (n) print l, r }'
}
has_marks() { columns=$(mark_columns); [[ -n "$columns" ]]; }

texts=$work/hebrew
make_hebrew_folder "$texts"
start_program "$texts" "$1"
wait_for 10 "the main window to be painted" window_shown Versaloom
sleep 0.5

type_text 1:1
keys Return
wait_for 20 "the hits for \"1:1\" to show the mark colour" has_marks
sleep 0.3
mkdir -p "$artifacts"
import -window root "$artifacts/right_to_left.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/right_to_left.png"
windows=$(program_windows | grep -c .)
((windows == 1)) || fail "$windows windows of the program are on the screen, not the main window alone"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
read -r left right <<<"$columns"
((left > WIDTH / 2)) || fail "the marks of \"1:1\" start at x=$left of $WIDTH: not at the right end of the lines"
((right > WIDTH - 60)) || fail "the marks of \"1:1\" end at x=$right of $WIDTH: the lines are not against the right edge"

copy_result_area
declare -A display_name
for name in "${!book_file[@]}"; do display_name[${book_file[$name]}]=$name; done
expected=""
for ((i = 0; i < 39; i++)); do
    expected+="${display_name[${book_files[i]}]}"$'\n'"$(head -n 1 "$texts/${book_files[i]}")"$'\n'
done
expect_clipboard "$expected" "the copied hits"

# The same search in a text of all the books, left to right: the marks at
# the left end.
stop_process "$program_pid"
program_pid=""
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"
wait_for 10 "the main window to be painted" window_shown Versaloom
type_text 1:1
keys Return
wait_for 20 "the hits for \"1:1\" to show the mark colour" has_marks
read -r left right <<<"$columns"
((left < 60)) || fail "the marks of \"1:1\" in a left-to-right text start at x=$left, not at the left"
echo "right-to-left lines marked at the right, left-to-right ones at the left"
