#pragma once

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
};

// A verse's text as the book files carry it: every run of white space becomes
// one space, the ends are trimmed, and the paragraph mark "¶" goes with the
// space after it. Markup must already be gone.
QString plain_verse(const QString &text);

// One verse line, "C:V text", without its terminator.
QString verse_line(int chapter, int verse, const QString &text);

// A book file: each verse line ends in "\n", so the last line is the last
// verse and no blank line follows it.
QByteArray book_file(const Book &book);

// "Bible.txt": for each book its display name on a line of its own, then its
// verse lines as in the book file; one blank line between books.
QByteArray whole_text(const QList<Book> &books);

} // namespace importer
