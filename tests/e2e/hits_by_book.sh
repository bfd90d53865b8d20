# "hits by book" on the King James text: after a search for "love" the
# result area's menu opens the window of that title, which shows a bar for
# each book that holds the word, in the colour of its testament, and a
# screenshot of it is kept with the run's other outputs. The main window
# goes on working beside it: a new search redraws the bars.
#   $1: versaloom-import   $2: versaloom
kjv=$work/kjv
"$1" --out "$kjv" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"

# The books in catalogue order, from the names that head them in Bible.txt,
# as book files: "First Kings" is first_kings.txt.
mapfile -t books < <(grep -v -e '^[0-9]' -e '^$' "$kjv/Bible.txt" | tr 'A-Z ' 'a-z_')
((${#books[@]} == 66)) || fail "Bible.txt heads ${#books[@]} books, not 66"

# How many books of each testament (the first 39 books are the Old) hold
# the word, as "OLD NEW".
# How many chapters of the book hold the word, as "OLD NEW" (one of them 0).
chapters_holding() {
    local book=$1 word=$2 i chapters
    chapters=$(grep -iF -- "$word" "$kjv/$book.txt" | cut -d: -f1 | sort -u | wc -l)
    for ((i = 0; i < 66; i++)); do
        [[ "${books[i]}" == "$book" ]] || continue
        if ((i < 39)); then echo "$chapters 0"; else echo "0 $chapters"; fi
    done
}

books_holding() {
    local old=0 new=0 i
    for ((i = 0; i < 66; i++)); do
        grep -qiF -- "$1" "$kjv/${books[i]}.txt" || continue
        if ((i < 39)); then ((old++)); else ((new++)); fi
    done
    echo "$old $new"
}

# The two testaments' colours, exactly as the bars are filled.
old_colour='#2B6CB0'
new_colour='#DD8A22'

# The runs of bar colour along the lowest row of the window that shows any,
# the row just above the count axis that every bar of some hits reaches:
# "OLD NEW", the number of runs of each colour.
bar_runs() {
    import -window "$hits_window" -depth 8 txt:- 2>/dev/null | awk -v old="$old_colour" -v new="$new_colour" '
        {
            split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
            c = index($0, old) ? "o" : index($0, new) ? "n" : ""
            if (c == "") next
            if (y > lowest) { lowest = y; delete row }
            if (y == lowest) row[x] = c
        }
        END {
            old_runs = 0; new_runs = 0
            for (x = 0; x <= 5000; x++) {
                if (!(x in row)) continue
                if ((x - 1) in row && row[x - 1] == row[x]) continue
                if (row[x] == "o") old_runs++; else new_runs++
            }
            print old_runs, new_runs
        }'
}

start_program "$kjv" 60 "$2"
type_text love
keys Return

# "hits by book" is the last item of the result area's menu.
read -r x y <<<"$(main_window_centre)"
open_menu click_in_main_window 3 "$x" "$y"
keys Up Return
wait_for 10 'the menu to close after choosing "hits by book"' popup_gone
wait_for 10 'the window "hits by book"' window_shown "hits by book"
hits_window=$(window_ids "hits by book")
wait_for 10 'the window "hits by book" to have the keyboard' is_active "$hits_window"

# A window with its frame on the screen: "LEFT TOP RIGHT BOTTOM", the
# right and bottom edges just past it.
framed() {
    local extents l r t b x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print "x=" $4} /Absolute upper-left Y:/ {print "y=" $4}
        /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((x + w + ${r:-0})) $((y + h + ${b:-0}))"
}
maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
# Beside the main window, which gives up room for it, not over any of it,
# and both wholly on the screen.
apart() {
    local hl ht hr hb ml mt mr mb
    read -r hl ht hr hb <<<"$(framed "$hits_window")"
    read -r ml mt mr mb <<<"$(framed "$main_window")"
    ((hr <= ml || mr <= hl || hb <= mt || mb <= ht)) &&
        ((hl >= 0 && ht >= 0 && ml >= 0 && mt >= 0 && hr <= root_w && hb <= root_h && mr <= root_w && mb <= root_h))
}
eval "$(xwininfo -root | awk '/Width:/ {print "root_w=" $2} /Height:/ {print "root_h=" $2}')"
wait_for 10 "the hits window ($(framed "$hits_window")) to stand beside the main window ($(framed "$main_window"))" apart
! maximised "$main_window" || fail "the main window stays maximised under the hits window"

# expect_bars WHAT OLD_NEW: within 20 seconds the window shows that many
# bars of each testament's colour.
expect_bars() {
    local end=$((SECONDS + 20))
    until [[ "$(bar_runs)" == "$2" ]]; do
        ((SECONDS < end)) || fail "the bars for $1 are \"$(bar_runs)\" (old, new), not \"$2\""
        sleep 0.2
    done
}
expect_bars '"love"' "$(books_holding love)"
mkdir -p "$artifacts"
import -window root "$artifacts/hits_by_book.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/hits_by_book.png"
import -window "$hits_window" "$artifacts/hits_by_book_window.png" 2>/dev/null

# Down to a book and one of its chapters with the keyboard: the chart has
# the keyboard, on the first book; Return shows Genesis's chapters, Home
# and Right go to chapter 22, where "love" first stands, and Return shows
# that chapter in the main window with the verse selected, which the result
# area's "copy" then copies.
keys Return
expect_bars "the chapters of Genesis" "$(chapters_holding genesis love)"
keys Home
for ((i = 1; i < 22; i++)); do keys Right; done
keys Return
verse=$(grep -m1 '^22:2 ' "$kjv/genesis.txt")

# The chapter is in view: on the screen as it stands, the selected verse's
# highlight (the theme's #2E6B2E) shows inside the main window's frame; and
# the chart keeps the keyboard.
highlight_in_view() {
    local ml mt mr mb
    read -r ml mt mr mb <<<"$(framed "$main_window")"
    ((ml < 0)) && ml=0
    ((mt < 0)) && mt=0
    import -window root png:- 2>/dev/null | convert - -crop "$((mr - ml))x$((mb - mt))+$ml+$mt" +repage -depth 8 txt:- |
        grep -c '#2E6B2E' >/dev/null
}
wait_for 10 "the chapter's selected verse to show in the main window, in view" highlight_in_view
is_active "$hits_window" || fail "the hits window lost the keyboard when the chapter opened"
import -window root "$artifacts/chapter_from_a_bar.png" 2>/dev/null
xdotool windowactivate --sync "$main_window"
wait_for 10 "the main window to become active again" is_active "$main_window"
open_menu keys Menu
pick_menu_item 1 copy
expect_clipboard "$verse"$'\n' 'the verse of Genesis 22 that the chapter'"'"'s bar selected'

# Backspace, in the hits window, goes back up to the books.
xdotool windowactivate --sync "$hits_window"
wait_for 10 'the hits window to become active again' is_active "$hits_window"
keys BackSpace
expect_bars '"love", again' "$(books_holding love)"

# The main window takes input while the hits window is open: a click into
# the search box (the first long white field of its first row), a new key
# and Return, and the bars are those of the new search.
type_in_box juniper
keys Return
expect_bars '"juniper"' "$(books_holding juniper)"
window_shown "hits by book" || fail "the hits window went with the new search"

# Its close control closes it alone.
wmctrl -F -c "hits by book"
wait_for 10 'the window "hits by book" to close' window_gone "hits by book"
window_shown Versaloom || fail "closing the hits window closed the main window too"
wait_for 10 "the main window to take its room back, maximised" maximised "$main_window"

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
