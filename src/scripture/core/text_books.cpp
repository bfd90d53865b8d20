#include "text_books.h"

#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"

#include <QFileInfo>

namespace scripture {

namespace {

using Kind = platform::Fault::Kind;

void say(platform::Fault *fault, Kind kind, int line, const QString &name = {}, const QString &other = {})
{
    platform::report(fault, platform::Fault{.kind = kind, .line = line, .name = name, .other = other});
}

} // namespace

std::optional<QStringList> parse_books_record(const QString &text, platform::Fault *fault)
{
    const QStringList catalogue = BibleFileNames::files();
    QStringList lines = text.split(u'\n');
    // The "\n" that ends the last line leaves an empty piece after it.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (text.isEmpty()) {
        say(fault, Kind::record_names_no_book, 0);
        return std::nullopt;
    }
    QStringList books;
    qsizetype last = -1; // the catalogue place of the book before
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &name = lines[i];
        const qsizetype at = catalogue.indexOf(name);
        if (at < 0) {
            say(fault, name.isEmpty() ? Kind::record_empty_line : Kind::record_unknown_book, int(i + 1), name);
            return std::nullopt;
        }
        if (at <= last) {
            if (at == last)
                say(fault, Kind::record_book_twice, int(i + 1), name);
            else
                say(fault, Kind::record_out_of_order, int(i + 1), name, catalogue[last]);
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
    auto faulty = [](platform::Fault fault) { return TextBooks{BibleFileNames::files(), std::move(fault)}; };
    // A fault of the record's own rule, of its size or its text, made the
    // record's.
    auto of_record = [&name](platform::Fault fault) {
        const platform::Fault here = platform::Fault::in_folder(fault.kind, name);
        fault.subject = platform::Fault::Subject::books_record;
        fault.file = here.file;
        fault.folder = here.folder;
        return TextBooks{BibleFileNames::files(), std::move(fault)};
    };
    // Only a regular file is ever opened; the size is asked first so that a
    // runaway file is not read whole to learn it is no record.
    if (entry.isFile() && entry.size() > max_books_record_bytes)
        return of_record({.kind = Kind::too_large, .size = entry.size(), .limit = max_books_record_bytes});
    platform::Fault fault;
    const std::optional<QString> text = platform::textfile::read_all(name, &fault);
    if (!text)
        return faulty(std::move(fault));
    if (text->size() > max_books_record_bytes)
        return of_record({.kind = Kind::too_large, .limit = max_books_record_bytes}); // a size not known
    const std::optional<QStringList> books = parse_books_record(*text, &fault);
    if (!books)
        return of_record(std::move(fault));
    return {*books, std::nullopt};
}

} // namespace scripture
