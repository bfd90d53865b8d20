# A choice made with the keyboard in the open book list only chooses: with
# "exit()" in the search box the program goes on and shows the book. Then
# the result area's menu, opened with Shift+F10.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

type_text 'exit()'
# From the search box, which has the focus at start, past the clear, home
# and SEARCH buttons and the count field to the book selector.
keys Tab Tab Tab Tab Tab
open_menu keys alt+Down
keys Down
keys Return
wait_for 10 "the book list to close" popup_gone
# Had "exit()" been searched, the program would be gone before its menu
# could open here.
copy_result_area
program_running || fail 'Return in the open book list ended the program ("exit()" was searched)'
expect_clipboard $'1:1 The first verse of exodus.\n1:2 The second verse of exodus.\n' \
    'the result area after Down and Return in the open book list'

# Shift+F10 opens the focused element's right-click menu, as the Menu key
# does: here the result area's, whose text is still all selected.
clipboard_put 'something else'
open_menu keys shift+F10
pick_menu_item 1 copy
expect_clipboard $'1:1 The first verse of exodus.\n1:2 The second verse of exodus.\n' \
    '"copy" from the menu that Shift+F10 opened in the result area'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$texts" "after the program ended"
