#include "text_books.h"

#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"

#include <QFileInfo>

namespace scripture {

namespace {

void say(QString *why, const QString &what)
{
    if (why)
        *why = what;
}

} // namespace

std::optional<QStringList> parse_books_record(const QString &text, QString *why)
{
    const QStringList catalogue = BibleFileNames::files();
    QStringList lines = text.split(u'\n');
    // The "\n" that ends the last line leaves an empty piece after it.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (text.isEmpty()) {
        say(why, QStringLiteral("names no book."));
        return std::nullopt;
    }
    QStringList books;
    qsizetype last = -1; // the catalogue place of the book before
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &name = lines[i];
        const qsizetype at = catalogue.indexOf(name);
        if (at < 0) {
            say(why, name.isEmpty()
                         ? QStringLiteral("has an empty line %1, where a book's file name belongs.").arg(i + 1)
                         : QStringLiteral("names \"%1\" on line %2, which is no book file of the catalogue.")
                               .arg(name.left(80))
                               .arg(i + 1));
            return std::nullopt;
        }
        if (at <= last) {
            say(why, at == last ? QStringLiteral("names \"%1\" twice (line %2).").arg(name).arg(i + 1)
                                : QStringLiteral("names \"%1\" on line %2 after \"%3\", which comes after it in "
                                                 "the catalogue.")
                                      .arg(name)
                                      .arg(i + 1)
                                      .arg(catalogue[last]));
            return std::nullopt;
        }
        last = at;
        books.append(name);
    }
    return books;
}

QString books_record_text(const QStringList &files)
{
    QString text;
    for (const QString &file : files)
        text += file + u'\n';
    return text;
}

TextBooks text_books()
{
    const QString &name = text_folder::books_record;
    const QString path = platform::textfile::resolve(name);
    const QFileInfo entry(path);
    // No entry at all: a folder from before the record, of the whole
    // catalogue. A link to nothing is an entry, and a fault.
    if (!entry.exists() && !entry.isSymLink())
        return {BibleFileNames::files(), {}};
    auto fault = [](const QString &why) { return TextBooks{BibleFileNames::files(), why}; };
    // Only a regular file is ever opened; the size is asked first so that a
    // runaway file is not read whole to learn it is no record.
    if (entry.isFile() && entry.size() > max_books_record_bytes)
        return fault(platform::textfile::where(name)
                     + QStringLiteral(" is %1 bytes, larger than a record of the books a text holds can be (%2 "
                                      "bytes at most).")
                           .arg(entry.size())
                           .arg(max_books_record_bytes));
    QString why;
    const std::optional<QString> text = platform::textfile::read_all(name, &why);
    if (!text)
        return fault(why);
    if (text->size() > max_books_record_bytes)
        return fault(platform::textfile::where(name)
                     + QStringLiteral(" is larger than a record of the books a text holds can be."));
    const std::optional<QStringList> books = parse_books_record(*text, &why);
    if (!books)
        return fault(platform::textfile::where(name) + u' ' + why);
    return {*books, {}};
}

} // namespace scripture
