#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// How a text numbers its verses, and where each of its verses stands in the
// King James numbering, as the importer recorded it beside the book files
// (text_folder::verses_record): the one place that reads and writes that
// record. Texts side by side are aligned verse by verse through it. Qt Core
// only; the program never asks the module library.
//
// The record is text, UTF-8, "\n" ending every line:
//   versaloom-verses 1
//   versification NAME
// then one line for each run of verses numbered otherwise than the King
// James numbers them, four fields separated by tabs:
//   BOOK_FILE  C:V  C:V  N
// the run of N verses of the book (a catalogue file name) from the text's
// C:V on, which are the King James verses of that book from the second
// C:V on, one after another in one chapter. A text numbered as the King
// James is (its versification "KJV", or any other that numbers alike) has no
// such line. Several of the text's verses may be one King James verse (a
// psalm's title, which the text numbers as its verse 1, and the King James
// puts before its verse 1); then they are runs of one verse each.
namespace scripture::verses {

// A verse by chapter and number.
struct Place {
    int chapter = 0;
    int verse = 0;
    friend bool operator==(const Place &, const Place &) = default;
};

inline constexpr int record_version = 1;

// The King James numbering's own name, as the module library names it.
inline const QString king_james = QStringLiteral("KJV");

struct Map {
    QString versification = king_james; // as the module library names it ("NRSVA", "Leningrad")
    // Book file -> the text's verse (chapter << 16 | verse) -> the King James verse, only where they differ.
    QHash<QString, QHash<quint32, Place>> to_king_james{};

    // Where the text's `place` of the book `file` stands in the King James numbering.
    Place king_james_of(const QString &file, Place place) const;
    // The chapters of the text that hold verses of chapter `chapter` of the
    // book in the King James numbering, in ascending order: that chapter
    // itself, and those whose verses the record moves into it.
    QList<int> chapters_into(const QString &file, int chapter) const;
};

// One run of a record: `count` verses of `file` from the text's `from` on
// are the King James verses from `to` on.
struct Run {
    QString file;
    Place from;
    Place to;
    int count = 1;
    friend bool operator==(const Run &, const Run &) = default;
};

// The record's text for a text of `versification` whose verses differ from
// the King James numbering by `runs` (in the catalogue's book order, then
// the text's order), as parse_record reads it back.
QString record_text(const QString &versification, const QList<Run> &runs);

// The rule of a record (above); nothing for any other text.
std::optional<Map> parse_record(const QString &text);

// The largest record read: even a numbering far from the King James comes
// to some thousand runs.
inline constexpr qint64 max_record_bytes = 1024 * 1024;

// Reads the record of the text folder `folder`. A folder without one (made
// by hand, or by an importer from before the record) is taken as numbered as
// the King James; a record that cannot be used (no regular file, too large,
// not in the record's form) gives nothing.
std::optional<Map> read_map(const QString &folder);

} // namespace scripture::verses
