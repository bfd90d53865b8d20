# The range window opens from the search box's right-click menu, goes with
# the window manager's close, and the program carries on as before.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

range_title='select range to search'
range_window_closed_and_main_active() { window_gone "$range_title" && is_active "$main_window"; }
for round in first second; do
    open_menu keys Menu
    pick_menu_item 3 'search range'
    wait_for 10 "the $round range window \"$range_title\"" window_shown "$range_title"
    program_running || fail "the program ended when the $round range window opened"
    range_window=$(window_ids "$range_title")
    eval "$(xdotool getwindowgeometry --shell "$range_window")"
    ((WIDTH == 384 && HEIGHT == 300)) || fail "the range window is ${WIDTH}x${HEIGHT}, not 384x300"
    [[ "$(xprop -id "$range_window" _NET_WM_STATE)" == *_NET_WM_STATE_MODAL* ]] ||
        fail "the window manager was not told that the range window is modal"
    wmctrl -F -c "$range_title"
    wait_for 10 "the $round range window to close and the main window to take the focus again" \
        range_window_closed_and_main_active
    program_running || fail "closing the $round range window ended the program"
done
window_shown Versaloom || fail "the main window went away with the range window"

# Closed without a choice, the range is still the whole catalogue.
type_text heaven
keys Return
copy_result_area
expect_clipboard "$hits_heaven" 'the hits for "heaven" after the range window was closed'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$texts" "after the program ended"
