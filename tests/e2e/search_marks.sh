# The found words stand out on screen: after a search the result area shows
# the mark colour behind each occurrence of the key, on the hit lines only,
# and nowhere in the whole text shown at start-up. A screenshot of the
# marked hits is kept with the run's other outputs.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

# The mark background (a light yellow green); black text is drawn over it,
# so only the cells between the letters' strokes show it exactly.
mark_colour='#B8E07C'

# The rows of the main window's pixels that show the mark colour, as runs:
# "FIRST-LAST:LEFT-RIGHT" for each band of consecutive rows, one per line.
mark_bands() {
    import -window "$main_window" -depth 8 txt:- 2>/dev/null | awk -v colour="$mark_colour" '
        index($0, colour) {
            split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
            if (!(y in seen)) { seen[y] = 1; rows[++n] = y; left[y] = x; right[y] = x }
            if (x < left[y]) left[y] = x
            if (x > right[y]) right[y] = x
        }
        END {
            # txt: lists pixels row by row, so rows[] is ascending.
            for (i = 1; i <= n; i++) {
                y = rows[i]
                if (i == 1 || y != rows[i - 1] + 1) {
                    if (i > 1) print first "-" last ":" l "-" r
                    first = y; l = left[y]; r = right[y]
                }
                last = y
                if (left[y] < l) l = left[y]
                if (right[y] > r) r = right[y]
            }
            if (n) print first "-" last ":" l "-" r
        }'
}

# Start-up: the whole text, and not one pixel of the mark colour.
wait_for 10 "the result area to be painted" window_shown Versaloom
sleep 0.5
bands=$(mark_bands)
[[ -z "$bands" ]] || fail "the whole text at start-up shows the mark colour in rows: $bands"

type_text heaven
keys Return
has_marks() { bands=$(mark_bands); [[ -n "$bands" ]]; }
wait_for 20 "the hits for \"heaven\" to show the mark colour" has_marks
sleep 0.3
bands=$(mark_bands)
mkdir -p "$artifacts"
import -window root "$artifacts/search_marks.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/search_marks.png"

# Three hits, "heaven" once in each: three bands of marked rows, each a word
# wide, and none on the book-name lines between them.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
count=$(printf '%s\n' "$bands" | grep -c .)
((count == 3)) || fail "the marks for \"heaven\" lie in $count bands of rows, not 3: $bands"
previous_last=-1
while IFS=: read -r rows columns; do
    first=${rows%-*} last=${rows#*-} left=${columns%-*} right=${columns#*-}
    ((right - left < WIDTH / 8)) || fail "a mark runs $((right - left)) pixels wide, more than a word: $bands"
    # The next hit's book-name line, unmarked, lies between two marked words.
    ((previous_last < 0 || first - previous_last > (last - first + 1) / 2)) ||
        fail "two marked rows follow each other with no line between them: $bands"
    previous_last=$last
done <<<"$bands"

# The marks are only drawn: the text copied from the area is the plain hits.
copy_result_area
expect_clipboard "$hits_heaven" 'the marked hits for "heaven", copied from the result area'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
