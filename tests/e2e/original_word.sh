# The original word on the King James text: "original word" on "loved" in
# John 3:16 opens the window of G25 (ἀγαπάω); "find every verse" lists the
# verses whose words carry G25, in the search's form, the first of them
# first, with the rendering words marked. The count and the first verse come
# from the module's own stored markup (mod2imp of libsword-utils), not from
# what the importer made of it. Skipped where the Strong's dictionaries are
# not installed.
#   $1: versaloom-import   $2: versaloom
kjv=$work/kjv
"$1" --out "$kjv" >"$work/import.log" 2>&1 ||
    fail "versaloom-import --out failed: $(tail -n 20 "$work/import.log")"
if [[ ! -s "$kjv/$dictionary" ]]; then
    echo "SKIP: original_word: the Strong's dictionaries (Debian's sword-dict-strongs-greek and" \
        "sword-dict-strongs-hebrew) are not installed, so the King James text has no entries" \
        "(scripts/setup installs them)"
    exit 77
fi
command -v mod2imp >/dev/null || fail "mod2imp (libsword-utils) is needed to tell the verses of G25"

# The verses whose stored words carry G25, with the prefix or without, with
# leading zeros or without, among other numbers or alone.
module=$(sed -n 's/^Module=//p' "$kjv/.versaloom-import")
mod2imp "$module" >"$work/kjv.imp" 2>/dev/null || fail "mod2imp $module failed"
g25='lemma="([^"]* )?(strong:)?G0*25( [^"]*)?"'
expected_count=$(grep -c -E "$g25" "$work/kjv.imp")
first_ref=$(grep -B1 -E "$g25" "$work/kjv.imp" | sed -n 's/^\$\$\$//p' | head -n 1)
first_book=${first_ref% *} first_verse=${first_ref##* }
[[ -n "${book_file[$first_book]:-}" ]] || fail "the first verse of G25, $first_ref, is in no book of the catalogue"
first_hit="$first_book"$'\n'"$(grep -m1 "^$first_verse " "$kjv/${book_file[$first_book]}")"

start_program "$kjv" 60 "$2"
type_text 'God so loved the world'
keys Return
copy_result_area
hit=$'John\n'"$(grep -m1 '^3:16 ' "$kjv/${book_file[John]}")"$'\n'
expect_clipboard "$hit" 'the one hit for "God so loved the world"'

# The text cursor on "loved" ("3:16 For God so " before it), and the menu
# from the keyboard: copy, show in chapter, original word.
keys ctrl+Home Down
for ((i = 0; i < 16; i++)); do keys Right; done
open_menu keys Menu
pick_menu_item 3 'original word'
wait_for 10 'the window "original word"' window_shown 'original word'
expect_scratch_file_empty "$kjv" 'after "original word"'
word_window=$(window_ids 'original word')
wait_for 10 'the window "original word" to take the keyboard' is_active "$word_window"

# Its parts, read as a user reads them: the number and the word, copied.
keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a ctrl+c
expect_clipboard 'G25' 'the number of "loved"'
keys Tab ctrl+a ctrl+c
expect_clipboard 'ἀγαπάω' 'the original word of G25'

# "find every verse": the hits in the search's form, the first of them first.
keys Tab Tab Tab space
expect_scratch_file_empty "$kjv" 'after "find every verse"'
mark_colour='#B8E07C'
marked_rows() { import -window "$main_window" -depth 8 txt:- 2>/dev/null | grep -c "$mark_colour"; }
has_marks() { (($(marked_rows) > 0)); }
wait_for 20 'the verses of G25 to show their marks' has_marks
mkdir -p "$artifacts"
import -window root "$artifacts/original_word.png" || fail "no screenshot could be taken"
echo "screenshot: $artifacts/original_word.png"
activate_main() { xdotool windowactivate --sync "$main_window" 2>/dev/null; }
activate_main
copy_result_area
xclip -o -selection clipboard >"$work/hits" 2>/dev/null
[[ "$(head -c "${#first_hit}" "$work/hits")" == "$first_hit" ]] ||
    fail "the first verse of G25 is not $first_ref: $(head -n 2 "$work/hits")"
count=$(grep -c -E '^[0-9]+:[0-9]+ ' "$work/hits")
((count == expected_count)) || fail "find every verse listed $count verses of G25, the module has $expected_count"
grep -qxF "$(grep -m1 '^3:16 ' "$kjv/${book_file[John]}")" "$work/hits" || fail "John 3:16 is not among the verses of G25"

# Over John alone (the search range, set in the range window from the
# keyboard): John 3:16 is the first of its verses of G25, and its one word
# of G25, "loved", is marked: the first marked band lies on that verse's
# line, a word wide.
john_count=$(grep -B1 -E "$g25" "$work/kjv.imp" | grep -c '^\$\$\$John ')
john_index=$(for name in "${book_files[@]}"; do echo "$name"; done | grep -n -x "${book_file[John]}" | cut -d: -f1)
pick_book() {
    local downs=() i
    for ((i = 1; i < john_index; i++)); do downs+=(Down); done
    open_menu keys alt+Down
    keys Home "${downs[@]}" Return
    wait_for 10 "the book list to close" popup_gone
}
activate_main
# The search box (its menu opens the range window), where it stands on
# the screen of 1280x800 the scenarios run on.
xdotool mousemove --window "$main_window" 300 40 click 1
open_menu keys Menu
pick_menu_item 3 'search range'
wait_for 10 'the range window' window_shown 'select range to search'
pick_book
keys Tab
pick_book
keys Tab space
wait_for 10 'the range window to close' window_gone 'select range to search'
xdotool windowactivate --sync "$word_window" 2>/dev/null
wait_for 10 'the window "original word" to take the keyboard' is_active "$word_window"
keys space
expect_scratch_file_empty "$kjv" 'after "find every verse" over John'
activate_main
copy_result_area
xclip -o -selection clipboard >"$work/john_hits" 2>/dev/null
john_316=$'John\n'"$(grep -m1 '^3:16 ' "$kjv/${book_file[John]}")"
[[ "$(head -c "${#john_316}" "$work/john_hits")" == "$john_316" ]] ||
    fail "the first verse of G25 in John is not 3:16: $(head -n 2 "$work/john_hits")"
count=$(grep -c -E '^[0-9]+:[0-9]+ ' "$work/john_hits")
((count == john_count)) || fail "find every verse over John listed $count verses of G25, the module has $john_count"
keys ctrl+Home
sleep 0.5
first_band=$(import -window "$main_window" -depth 8 txt:- 2>/dev/null | awk -v colour="$mark_colour" '
    index($0, colour) { split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
        if (top == "" || y < top) top = y
        if (y <= top + 2) { if (left == "" || x < left) left = x; if (x > right) right = x } }
    END { if (top != "") print top, left, right }')
[[ -n "$first_band" ]] || fail "no word is marked in the verses of G25 over John"
read -r top left right <<<"$first_band"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
((right - left < WIDTH / 8)) || fail "the first mark runs $((right - left)) pixels wide, more than \"loved\""
import -window root "$artifacts/original_word_john.png" 2>/dev/null || true

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
expect_scratch_file_empty "$kjv" "after the program ended"
