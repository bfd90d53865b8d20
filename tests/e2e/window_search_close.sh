# The main window comes up maximised on a text folder, a search typed into
# the search box reaches the program, and the window manager's close ends it.
texts=$work/texts
make_text_folder "$texts"
# Left over from an earlier run: start-up must empty it.
printf 'stale hits\n' >"$texts/$results_file"

start_program "$texts" "$1"

maximised() {
    local state
    state=$(xprop -id "$main_window" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
wait_for 10 "the main window to be maximised (_NET_WM_STATE)" maximised

# Maximised means the window and its frame cover the whole screen.
eval "$(xwininfo -root | awk '/Width:/ {print "root_w=" $2} /Height:/ {print "root_h=" $2}')"
covers_screen() {
    local extents left right top bottom
    extents=$(xprop -id "$main_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    ((WIDTH + left + right == root_w && HEIGHT + top + bottom == root_h))
}
wait_for 10 "the maximised window to cover the ${root_w}x${root_h} screen" covers_screen

expect_scratch_file_empty "$texts" "while the program waits after start-up"

# The search box has the keyboard focus at start; Return starts the search.
type_text heaven
keys Return
copy_result_area
expect_clipboard "$hits_heaven" 'the hits for "heaven", copied from the result area'
expect_scratch_file_empty "$texts" "while the program waits after a search"

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$texts" "after the program ended"
