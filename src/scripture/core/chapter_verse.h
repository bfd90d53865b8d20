#pragma once

#include "platform/core/fault.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Passage lookup in a book file: one verse a line, each line beginning with
// its chapter number, ":", then the verse number and text.
//
// A line's chapter field is the text before its first ":", or, for a line
// without ":", the whole line with its line end. A line belongs to chapter n
// when that field is exactly QString::number(n): so "03:" and " 3:" lines are
// not chapter 3, while "3:" with nothing after it is. Lines keep their "\n"
// wherever they are handed on, and a last line without one is a full line.
//
// The file functions read the book afresh at every call, through textfile, so
// a book changed on disk shows at the next lookup; nothing is cached. They
// return nothing, with the fault in `fault`, when the file is
// missing, unreadable or not UTF-8, the chapter has more lines than a chapter
// may have, or the position lies outside the chapter.
// The line functions are pure and take any input.
namespace ChapterVerse {

// The lines of chapter `chap`, in file order, each with its line end; empty
// when no line belongs to it (and for a negative `chap`, whose text form would
// carry a sign no chapter field may have).
QStringList chapter_lines(const QStringList &lines, int chap);

// The chapter count of a book: the chapter field of its last line read as a
// decimal number. The field must be the exact text form of a positive number,
// the same form chapter_lines matches: ASCII digits only, no sign, no spaces,
// no leading zero, no larger than INT_MAX. So a count is always a chapter the
// last line itself belongs to. Nothing for an empty book, or a last line whose
// field is anything else (a blank line, "03", "0", a title, a line end).
std::optional<int> chapter_count(const QStringList &lines);

// The chapter field of the book's last line when it is the text form of a
// positive number of any size (ASCII digits, no leading zero): what the last
// line claims, even where chapter_count gives nothing because the number is
// past INT_MAX. Nothing for every other field.
std::optional<QString> claimed_chapter(const QStringList &lines);

// The most chapters a book may claim. The largest book has 150; a last line
// that claims far more is a damaged file, and offering millions of entries
// would hold the window for minutes, or exhaust memory, before the user could
// say anything.
inline constexpr int most_chapters = 10000;

// The rule for a sound book file, read from `file` as `lines`: the chapters
// it offers, which is its chapter_count, when it is not empty, its last line
// is a verse line (claimed_chapter) and the count is no more than
// most_chapters. Otherwise nothing, with the fault in `fault` (empty_book,
// no_closing_verse or too_many_chapters, of `file`); a number past what an int holds is a
// count out of range too, not a line without a number.
std::optional<int> book_chapters(const QString &file, const QStringList &lines, platform::Fault *fault = nullptr);

// The most lines a chapter may have. The longest chapter has 176 verses; a
// book whose chapter claims far more is a damaged file, and offering millions
// of verses would hold the window for many seconds and gigabytes before the
// user could say anything (as most_chapters caps the chapters of a book).
inline constexpr int most_verses = 10000;

// chapter_lines(lines, chap) of the book file `file`, refused when more than
// most_verses lines belong to the chapter: nothing then, with their number
// in `fault` (too_many_verses).
std::optional<QStringList> capped_chapter(const QString &file, const QStringList &lines, int chap,
                                          platform::Fault *fault = nullptr);

// get_chap: the lines of chapter `chap` of the book file `file`, read afresh.
// An empty list is a chapter no line bears, not a failure; a chapter of more
// than most_verses lines is refused, with their number in `fault`.
std::optional<QStringList> get_chap(const QString &file, int chap, platform::Fault *fault = nullptr);

// get_verse: the `ver`-th line (counted from 1) of get_chap(book, chap). The
// position picks the line; the verse number written in it plays no part.
std::optional<QString> get_verse(const QString &book, int chap, int ver, platform::Fault *fault = nullptr);

// first_number, first_number + step, ... while not above last_number, in
// ascending order. Empty when step <= 0 or last_number < first_number. Steps
// that would pass INT_MAX stop the list rather than wrap. The list holds
// (last_number - first_number) / step + 1 numbers, so a caller keeps the span
// to what it means to hold.
QList<int> nums(int first_number, int last_number, int step = 1);

} // namespace ChapterVerse
