# A New Testament in Greek, made into a module by osis2mod and imported, is
# a text folder of its 27 books that the program starts on, searches without
# regard to letter case (final sigma and all) and copies exactly.
#   $1: make_module   $2: versaloom-import   $3: versaloom
"$1" "$work/library" --osis >"$work/make.log" 2>&1 || fail "make_module --osis failed: $(tail -n 20 "$work/make.log")"
nt=$work/nt
SWORD_PATH=$work/library "$2" --out "$nt" --module GreekNT >"$work/import.log" 2>&1 ||
    fail "versaloom-import of GreekNT failed: $(tail -n 20 "$work/import.log")"
[[ ! -e "$nt/${book_file[Genesis]}" && -f "$nt/${book_file[Matthew]}" && -f "$nt/${book_file[Revelation]}" ]] ||
    fail "the imported New Testament holds other books than its own: $(ls "$nt" | head)"

start_program "$nt" 60 "$3"
# No popup complains of the 39 books the text never had: the main window is
# the program's one window.
[[ $(program_windows | wc -l) -eq 1 ]] || fail "the program shows more than its main window at start-up"

# The key in capitals, as a reader copies it from elsewhere (pasted: the
# keyboard map has no Greek); the text holds it in small letters with a
# final sigma, and in capitals.
clipboard_put 'ΛΌΓΟΣ'
open_menu keys Menu
pick_menu_item 2 paste
keys Return
copy_result_area
expect_clipboard $'John\n1:1 Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, καὶ θεὸς ἦν ὁ λόγος.\nJohn\n1:14 Καὶ ὁ Λόγος σὰρξ ἐγένετο καὶ ἐσκήνωσεν ἐν ἡμῖν\nRevelation\n19:13 καὶ κέκληται τὸ ὄνομα αὐτοῦ ὁ ΛΌΓΟΣ τοῦ θεοῦ.\n' \
    'the hits of "ΛΌΓΟΣ" in the Greek New Testament'

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$nt" "after the program ended"
