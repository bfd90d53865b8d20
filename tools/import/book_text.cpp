/*
 * Turns books whose verses are already finished lines into the UTF-8 bytes of a text folder's
 * files. The whole text reuses the bytes of the single book files, so the two agree on every
 * verse, while both lists are laid out by the scripture library.
 */
#include "book_text.h"

#include "scripture/core/book_names.h"
#include "scripture/core/text_books.h"

namespace importer {

QString verse_line(int chapter, int verse, const QString &text)
{
    return QString::number(chapter) + ':' + QString::number(verse) + ' ' + text;
}

QByteArray book_file(const Book &book)
{
    QByteArray out;
    for (const QString &line : book.verses) {
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

QByteArray whole_text(const QList<Book> &books)
{
    QByteArray out;
    for (const Book &book : books) {
        // Every book adds at least its heading's line end, so `out` is empty only before the first
        // one.
        if (!out.isEmpty())
            out += '\n';
        out += scripture::clean(book.file_name).toUtf8();
        out += '\n';
        out += book_file(book);
    }
    return out;
}

QByteArray books_list(const QList<Book> &books)
{
    QStringList files;
    for (const Book &book : books)
        files << book.file_name;
    return scripture::books_record_text(files).toUtf8();
}

QByteArray words_list(const QList<Book> &books)
{
    QList<scripture::BookWords> words;
    for (const Book &book : books)
        words.append({book.file_name, book.words});
    return scripture::words_record_text(words).toUtf8();
}

} // namespace importer
