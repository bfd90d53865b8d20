#pragma once

#include "platform/core/fault.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Which books of the catalogue the text in the working directory holds, as
// its folder records them (text_folder::books_record): the one place that
// reads the record and keeps its rule. A text of some books (a New
// Testament, an Old Testament in Hebrew) offers, searches and counts those
// books only, and no book it never had is looked for; a folder without the
// record holds the whole catalogue, and a book file missing there is a fault
// as it always was.
namespace scripture {

struct TextBooks {
    // The books' file names, in catalogue order; never empty.
    QStringList files;
    // Nothing when the record was sound or absent. Otherwise why it cannot
    // be used (of the record's file, in the working directory), and `files`
    // is then the whole catalogue: every book is offered, and a book the
    // text lacks is reported where it is read, rather than books being left
    // out on a guess.
    std::optional<platform::Fault> fault;
};

// The largest record read: every book of the catalogue named once comes to
// well under this; a larger file is no record of ours.
inline constexpr qint64 max_books_record_bytes = 4096;

// Reads the record in the working directory (through the text-file rules:
// a regular file, UTF-8, any line ends).
TextBooks text_books();

// The rule of a record's text: one catalogue book file name a line, exactly
// as the catalogue writes it, in catalogue order, each book once, at least
// one; every line ends in "\n" (the last may lack it, as in any text file).
// The books, or nothing with `fault` saying what is wrong (one of the
// record_ kinds, with no file: in words "names \"x.txt\" on line 3, which is
// no book file of the catalogue.").
std::optional<QStringList> parse_books_record(const QString &text, platform::Fault *fault = nullptr);

// The record's text for `files` (catalogue names in catalogue order), as
// parse_books_record reads it back.
QString books_record_text(const QStringList &files);

} // namespace scripture
