#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// General string and list helpers. None of them changes its argument: each
// gives a new text, a new list, or (`search`) one of its list's elements.
namespace list_and_str_ops {

// The printed form: the one text that stands for a value, and what `join`,
// `join_space`, `verse_str` and `join_underscore` work on.
//
// A text prints as itself.
QString printed(const QString &text);

// A whole number prints as its decimal digits, with "-" in front when it is
// negative: -42 gives "-42".
QString printed(qint64 number);

// A list prints as "[", its elements in order, each between single quotes
// and separated by ", ", then "]": the list of a and b gives "['a', 'b']",
// the empty list "[]". Inside an element:
//   line break "\n" -> \n        carriage return -> \r        tab -> \t
//   backslash       -> \\        single quote    -> \'
//   any other control character (U+0000..U+001F, U+007F..U+009F) -> \xHH,
//   two lower-case hex digits;
// every other character stands as it is. So the quotes always are single
// quotes, and the printed form of a list tells its elements apart exactly:
// an element holding "', '" cannot pass for two elements, and a real line
// break cannot pass for a backslash followed by n.
QString printed(const QStringList &list);

// `string` with every space (U+0020) removed; tabs and line breaks stay.
// "song of solomon" gives "songofsolomon".
QString trim(const QString &string);

// The printed form of `arr` with every "[", ",", "]" and "'" replaced by one
// space, so the result is as long as the printed form. The list of a and b
// gives "  a    b  "; the text "a,b" gives "a b"; the empty list "  ".
// Commas and quotes inside the elements go too; the backslash that escapes
// a quote inside an element stays ("it's" in a list gives "  it\ s  ").
QString join(const QStringList &arr);
QString join(const QString &arr);

// The same as `join`, for every argument.
QString join_space(const QStringList &arr);
QString join_space(const QString &arr);

// The printed form of `arr`, from which are removed, in this order: every
// line break; every "' '" (quote, space, quote); every "["; every "]". Each
// removal is one pass from left to right over the result of the one before,
// taking out non-overlapping runs; a run that only forms through a removal
// stays. The list of a and b gives "'a', 'b'"; the list of x, " " and y gives
// "'x', , 'y'". A list's line breaks already print as \n, so only a plain
// text loses real line breaks.
QString verse_str(const QStringList &arr);
QString verse_str(const QString &arr);

// Like `join`, and then every space becomes "_"; as long as the printed form.
// The list of a and b gives "__a____b__"; "song of solomon" gives
// "song_of_solomon".
QString join_underscore(const QStringList &arr);
QString join_underscore(const QString &arr);

// `str` with every "_" replaced by " ". "first_samuel.txt" gives
// "first samuel.txt".
QString replace(const QString &str);

// The first element of `list` equal to `item`, letter case included; nothing
// when no element is equal (an empty element found is still found).
std::optional<QString> search(const QStringList &list, const QString &item);

// `s` with every "_" replaced by " ", as `replace` does.
QString remove_underscore(const QString &s);

// Every "_" becomes " ", then every lower-case ".txt" is removed in one pass
// from left to right (a ".txt" that only forms through the removal stays),
// then the whole text goes lower case. "First_Samuel.txt" gives
// "first samuel"; "GENESIS.TXT" gives "genesis.txt". Not scripture::clean,
// which makes a book's display name.
QString clean(const QString &str);

// A display name back to its book file name: every " " becomes "_", the whole
// text goes lower case, ".txt" is appended. "Song Of Solomon" gives
// "song_of_solomon.txt". Spaces are neither trimmed nor merged, so a badly
// spaced name gives no catalogue entry.
QString disclean(const QString &display_name);

// `str` without its first character when that is a space; otherwise `str`
// unchanged. Only one space goes: "  first" gives " first".
QString x_first_space(const QString &str);

} // namespace list_and_str_ops
