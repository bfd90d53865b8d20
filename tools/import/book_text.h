#pragma once

#include "markup.h"
#include "scripture/core/text_words.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a book as it goes into a text folder, and the bytes of the files
// made from it.
namespace importer {

struct Book {
    QString file_name;  // its catalogue entry, "first_samuel.txt"
    QStringList verses; // "C:V text" lines, in canonical order, without "\n"
    QString words; // its verses' numbered words, as scripture::book_words_text writes them
};

// One verse line, "C:V text", without its terminator.
QString verse_line(int chapter, int verse, const QString &text);

// A book file: each verse line ends in "\n", so the last line is the last
// verse and no blank line follows it.
QByteArray book_file(const Book &book);

// "Bible.txt": for each book its display name on a line of its own, then its
// verse lines as in the book file; one blank line between books.
QByteArray whole_text(const QList<Book> &books);

// The folder's record of the books it holds
// (scripture::text_folder::books_record): each book's file name on a line
// of its own, in the order of `books`, which is the catalogue's.
QByteArray books_list(const QList<Book> &books);

// The folder's record of the words' Strong's numbers
// (scripture::text_folder::words_record); empty when no word has one.
QByteArray words_list(const QList<Book> &books);

} // namespace importer
