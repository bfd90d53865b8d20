#pragma once

#include "platform/core/span.h"
#include "platform/gui.h"
#include "scripture/core/verse_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of texts side by side: for the verses the main window shows, one
// row a verse, in the King James numbering, and in each text the verses it
// numbers as that one (scripture/core/verse_map.h). Reads the texts' book
// files, and nothing else; no window is needed.
namespace side_by_side {

// A text beside the others.
struct Text {
    QString folder;       // its text folder, an absolute path
    QString abbreviation; // what copy names it by ("KJV")
    QString heading;      // its column's heading ("King James Version (KJV)")
    QStringList books;    // the books it holds (scripture::TextBooks' rule), in catalogue order
    scripture::verses::Map map{};
};

// A verse the main window shows, numbered as the open text numbers it.
struct Wanted {
    QString file;                   // the catalogue's book file
    scripture::verses::Place place; // as its line's "C:V" says
    QList<platform::Span> marks{};  // found words, counted in that line as the open text has it
};

// The chapter and verse a verse line begins with ("3:16 For God"); nothing
// for a line that is no verse line.
std::optional<scripture::verses::Place> place_of(QStringView line);

// The text shown in a cell where a text has no verse of that number.
inline const QString no_verse = QStringLiteral("\u2014");

// The table for `wanted`, `texts` first the open one, each a column after
// the reference's. A row a King James verse, in the order of `wanted` (two
// verses of the open text that are one King James verse are one row); a
// text's cell holds its verses of that King James number: their text, or,
// where it numbers them otherwise, their lines with its own numbers; a
// quiet no_verse where it has none. A text lacking a book leaves its cells
// of that book empty, and one quiet line before the book's first row says
// so; so does a book file that cannot be read, with why. The first column
// carries the marks of `wanted`. A row's copy is a line a text that has
// the verse: "John 3:16 KJV For God so loved ...".
platform::Table table(const QList<Text> &texts, const QList<Wanted> &wanted);

// The catalogue's name of a book file as the book selector's choices name
// it ("Song_Of_Solomon.txt"); the name itself when no book of the catalogue
// is called so.
QString catalogue_file(const QString &file);

// The verses of chapter `chapter` of `file` (a catalogue name) in the text
// folder `folder`, in its order; none when the file cannot be read.
QList<Wanted> chapter_verses(const QString &folder, const QString &file, int chapter);

} // namespace side_by_side
