# Copy and paste through the search box's and the result area's right-click
# menus, on the real X clipboard.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

# Nothing selected anywhere yet: the program's own "copy" says so (the
# toolkit's copy would leave the clipboard alone).
open_menu keys Menu
pick_menu_item 1 copy
expect_clipboard 'nothing on the clipboard!' '"copy" with nothing selected'

# Typing lands in the search box, which has the focus at start; its
# selection goes out through its own menu.
type_text zzz
keys ctrl+a
open_menu keys Menu
pick_menu_item 1 copy
expect_clipboard zzz '"copy" of the text selected in the search box'

# Text another program put on the clipboard replaces all of the box's text,
# and a search then finds it without regard to case.
clipboard_put 'Juniper'
keys End
open_menu keys Menu
pick_menu_item 2 paste
keys Return
copy_result_area
expect_clipboard $'First Kings\n1:2 He lay and slept under a juniper tree.\nJob\n1:2 Who cut up mallows by the bushes, and Juniper roots.\n' \
    'the hits for the pasted "Juniper", selected in the result area and copied'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
