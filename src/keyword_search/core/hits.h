#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A search's hit, the one place that knows its shape. The search keeps its
// hits in order in one list (app::State::multiple_results); the scratch
// file, and with it the result area, holds them one after another with
// nothing between them. Each hit is
//
//     display name "\n" line
//
// the display name being the book's name as the user sees it
// (scripture::clean of its file name, "First Samuel"), which holds no line
// break, and the line the verse line exactly as the book file holds it, its
// "\n" included (a book's last line may have none). For example
// "John\n3:16 For God so loved the world, ...\n".
//
// To find the hit under a place in the result area, give hit_at the place;
// parse_hit then gives the hit's parts, book_file the file its name came
// from, and chapter_and_verse the numbers its line begins with:
//
//     if (const std::optional<LocatedHit> found = hit_at(hits, position)) {
//         const Hit hit = parse_hit(hits[found->index]);
//         const std::optional<QString> file = book_file(hit.display_name);
//         const std::optional<ChapterAndVerse> numbers = chapter_and_verse(hit.line);
//         ...
//     }
//
// Qt Core alone.
namespace keyword_search {

// The hit for `line` of the book shown as `display_name`.
QString make_hit(QStringView display_name, QStringView line);

// A hit's parts, as views into the hit (which must outlive them).
struct Hit {
    QStringView display_name; // "John"
    QStringView line;         // "3:16 For God so loved the world, ...\n"
    qsizetype line_start = 0; // where the line begins in the hit
};

// The parts of a hit made by make_hit: the display name is what stands
// before the first "\n", the line what follows it. A text without "\n" is
// taken as a display name with an empty line.
Hit parse_hit(QStringView hit);

// Where a hit lies in the text the result area shows, hits.join(QString()).
struct LocatedHit {
    qsizetype index = 0; // in `hits`
    qsizetype start = 0; // its first unit in the joined text
};

// The hit that holds unit `position` of hits.join(QString()). The end of
// that text belongs to the last hit when its line has no line break, so that
// the cursor after that line still finds it. Nothing for any other position
// outside the text.
std::optional<LocatedHit> hit_at(const QStringList &hits, qsizetype position);

// The catalogue's book file whose display name is `display_name`
// ("First Samuel" gives "first_samuel.txt"); nothing for a name no book
// has. The search reads catalogue files only, so a hit's name always gives
// the file the hit was read from.
std::optional<QString> book_file(QStringView display_name);

// The chapter a verse line belongs to, by the chapter lookups' own rule
// (ChapterVerse::chapter_lines): the field before the line's first ":" when it
// is the exact text form of a positive number that fits an int ("3", not "03"
// or " 3"). Nothing for a line without ":" and for any other field.
std::optional<int> chapter_of(QStringView line);

// What a verse line begins with, "C:V text": views into the line.
struct ChapterAndVerse {
    int chapter = 0;       // chapter_of(line)
    QStringView verse;     // the ASCII digits right after the ":", as written ("35")
    QStringView reference; // the line's beginning, chapter to verse ("11:35")
};

// The chapter and verse of a verse line: nothing when the line has no
// chapter (chapter_of) or no digit right after its ":". The verse is the
// number written in the line; to find the line among its chapter's (the
// position that ChapterVerse::get_verse counts), compare the line with
// them, or their beginnings with `reference`.
std::optional<ChapterAndVerse> chapter_and_verse(QStringView line);

} // namespace keyword_search
