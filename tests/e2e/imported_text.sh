# The importer's King James folder is a text folder the program starts on
# and searches.   $1: versaloom-import   $2: versaloom
kjv=$work/kjv
"$1" --out "$kjv" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"
[[ -f "$kjv/$whole_text" && -f "$kjv/${book_file[Genesis]}" && -f "$kjv/${book_file[Revelation]}" ]] ||
    fail "the imported folder lacks $whole_text or book files: $(ls "$kjv" | head)"

start_program "$kjv" 60 "$2"
expect_scratch_file_empty "$kjv" "while the program waits on the imported text"

type_text 'Jesus wept'
keys Return
copy_result_area
expect_clipboard $'John\n11:35 Jesus wept.\n' 'the one hit for "Jesus wept" in the imported text'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$kjv" "after the program ended"
