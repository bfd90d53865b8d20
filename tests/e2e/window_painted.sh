# The maximised main window is painted whole from its first frames: every
# edge of it, the top row right of the last selector and the strips below
# and beside the result area, shows the window's own background, not the
# black of an undrawn buffer. The screenshot is the X server's own copy of
# the window, as the user sees it.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

# The outermost 3 pixels of each side lie outside every element: they are
# the window's background, one colour, and never black.
edges_painted() {
    import -window "$main_window" "$work/window.png" 2>/dev/null || return 1
    local size width height
    size=$(identify -format '%w %h' "$work/window.png" 2>/dev/null) || return 1
    read -r width height <<<"$size"
    ((width > 6 && height > 6)) || return 1
    local strip
    for strip in "${width}x3+0+0" "${width}x3+0+$((height - 3))" "3x${height}+0+0" "3x${height}+$((width - 3))+0"; do
        convert "$work/window.png" -crop "$strip" +repage -unique-colors txt:- 2>/dev/null | awk 'NR > 1 {print $3}'
    done | sort -u >"$work/edge_colours"
    [[ $(wc -l <"$work/edge_colours") -eq 1 && "$(cat "$work/edge_colours")" != "#000000" ]]
}
eval "$(xdotool getwindowgeometry --shell "$main_window")"
screen_width=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
[[ -z "$screen_width" || "$WIDTH" -eq "$screen_width" ]] ||
    fail "the main window is $WIDTH pixels wide on a screen of $screen_width: not maximised"
# A frame or two may still be on its way: what counts is that the edges come
# to be painted without anything done to the window.
painted=""
end=$((SECONDS + 20))
while ((SECONDS < end)); do
    edges_painted && { painted=yes; break; }
    sleep 0.2
done
if [[ -z "$painted" ]]; then
    mkdir -p "$artifacts"
    cp "$work/window.png" "$artifacts/window.png" 2>/dev/null
    fail "the window's edges are not all painted in its background (${WIDTH}x${HEIGHT});" \
        "colours seen there: $(tr '\n' ' ' <"$work/edge_colours"); the window: $artifacts/window.png"
fi

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
