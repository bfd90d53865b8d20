# On a small screen (E2E_SCREEN, such as 800x600x24) the maximised main
# window lies within the screen and so does every element in it; a search
# and a chapter choice work there. A screenshot is kept with
# the run's other outputs.
# Every widget is made a native window of its own (QT_USE_NATIVE_WINDOWS, a
# switch of the toolkit's), so that the X server can tell where each lies.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" env QT_USE_NATIVE_WINDOWS=1 "$1"

eval "$(xwininfo -root | awk '/Width:/ {print "root_w=" $2} /Height:/ {print "root_h=" $2}')"
wanted=${E2E_SCREEN:-}
[[ -z "$wanted" || "${root_w}x${root_h}" == "${wanted%x*}" ]] ||
    fail "the screen is ${root_w}x${root_h}, not the ${wanted%x*} asked for"

maximised() {
    local state
    state=$(xprop -id "$main_window" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
wait_for 10 "the main window to be maximised (_NET_WM_STATE)" maximised

# The window with its frame lies within the screen. (xwininfo, since
# xdotool counts the frame's top in twice under some window managers.)
client_geometry() {
    eval "$(xwininfo -id "$main_window" | awk '
        /Absolute upper-left X:/ {print "window_x=" $4} /Absolute upper-left Y:/ {print "window_y=" $4}
        /Width:/ {print "window_w=" $2} /Height:/ {print "window_h=" $2}')"
}
frame_within_screen() {
    local extents left right top bottom
    extents=$(xprop -id "$main_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    client_geometry
    ((window_x - left >= 0 && window_y - top >= 0 && window_x + window_w + right <= root_w &&
        window_y + window_h + bottom <= root_h))
}
wait_for 10 "the maximised window to lie within the ${root_w}x${root_h} screen" frame_within_screen

# The shown elements: "ID LEFT TOP WIDTH HEIGHT" on the screen, for every
# mapped window inside the main window; with DIRECT, its own children only.
elements() {
    local id width height left top
    local pattern='^ +0x'
    # xwininfo indents each level of the tree by three more blanks.
    [[ "${1:-}" == direct ]] && pattern='^     0x'
    xwininfo -tree -id "$main_window" | grep -E "$pattern" | while read -r id rest; do
        [[ "$(xwininfo -id "$id" 2>/dev/null)" == *'Map State: IsViewable'* ]] || continue
        read -r width height left top <<<"$(sed -E 's/.* ([0-9]+)x([0-9]+)[-+][-0-9]+[-+][-0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$rest")"
        echo "$id $left $top $width $height"
    done
}

shown=$(elements)
count=$(grep -c . <<<"$shown")
((count >= 10)) || fail "only $count elements of the main window are shown: $shown"
while read -r id left top width height; do
    ((left >= window_x && top >= window_y && left + width <= window_x + window_w &&
        top + height <= window_y + window_h)) ||
        fail "the element $id at ${width}x${height}+${left}+${top} runs out of the window ${window_w}x${window_h}+${window_x}+${window_y}"
    ((left >= 0 && top >= 0 && left + width <= root_w && top + height <= root_h)) ||
        fail "the element $id at ${width}x${height}+${left}+${top} runs off the ${root_w}x${root_h} screen"
done <<<"$shown"

# The main window's own elements in reading order: line by line (elements
# whose heights overlap share a line), left to right, each with its line
# and its area after its place. The largest is the result area; the last
# three of the others are the book, chapter and verse selectors.
in_order=$(elements direct | sort -k3,3n | awk '
    { if (NR == 1 || $3 >= bottom) { line++; bottom = 0 }
      if ($3 + $5 > bottom) bottom = $3 + $5
      print $1, $2, $3, $4, $5, line, $4 * $5 }' | sort -k6,6n -k2,2n)
(($(grep -c . <<<"$in_order") == 10)) || fail "the main window does not hold ten elements: $in_order"
result_area=$(sort -k7,7n <<<"$in_order" | tail -n 1)
read -r _ _ result_top _ _ <<<"$result_area"
row=$(grep -vxF "$result_area" <<<"$in_order")
while read -r id left top width height _; do
    ((top + height <= result_top)) || fail "the element $id at ${width}x${height}+${left}+${top} is not above the result area"
done <<<"$row"
read -r _ books_x books_y books_w books_h _ <<<"$(sed -n 7p <<<"$row")"
read -r _ chapters_x chapters_y chapters_w chapters_h _ <<<"$(sed -n 8p <<<"$row")"
read -r _ _ _ verses_w verses_h _ <<<"$(sed -n 9p <<<"$row")"
((chapters_w == verses_w && chapters_h == verses_h && books_w > chapters_w && books_x < chapters_x)) ||
    fail "the last three elements of the first row are not the book, chapter and verse selectors: $row"

# A search, from the search box that has the focus at start.
type_text heaven
keys Return
copy_result_area
expect_clipboard "$hits_heaven" "the hits for \"heaven\" on the ${root_w}x${root_h} screen"

# A book and a chapter chosen there: a click opens each list; the book is
# chosen with the keys, the chapter with a click on its entry.
choose_first_entry_below() {
    local x=$1 y=$2 list
    open_menu xdotool mousemove "$x" "$y" click 1
    list=$popup
    eval "$(xdotool getwindowgeometry --shell "$list")"
    xdotool mousemove $((X + 8)) $((Y + 6)) click 1
    wait_for 10 "the list to close after a click on its first entry" popup_gone
}
# The book list opens on "Genesis", shown at start; the entry below it.
open_menu xdotool mousemove $((books_x + books_w / 2)) $((books_y + books_h / 2)) click 1
keys Down Return
wait_for 10 "the book list to close" popup_gone
choose_first_entry_below $((chapters_x + chapters_w / 2)) $((chapters_y + chapters_h / 2))
copy_result_area
expect_clipboard $'1:1 The first verse of exodus.\n1:2 The second verse of exodus.\n' \
    "Exodus 1, chosen with the mouse on the ${root_w}x${root_h} screen"

mkdir -p "$artifacts"
import -window root "$artifacts/small_screen_${root_w}x${root_h}.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/small_screen_${root_w}x${root_h}.png"

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$texts" "after the program ended"
