#include "rows.h"

#include "platform/core/textfile.h"
#include "platform/core/workers.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace side_by_side {

namespace {

using scripture::verses::Place;

quint32 packed(Place place)
{
    return quint32(place.chapter) << 16 | quint32(place.verse);
}

// A verse line of a text, without its line end, and how long its "C:V "
// is.
struct Piece {
    Place place;
    QString line;
    qsizetype prefix = 0;
};

// A text's book, its verses by the King James verse they are; or why it
// cannot be read.
struct Book {
    QHash<quint32, QList<Piece>> by_king_james;
    QString fault; // in words, for its note
};

qsizetype prefix_of(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    return space < 0 ? line.size() : space + 1;
}

// The verses of the book `file` of `text` that are the King James verses
// `wanted`: a search's hits may want a verse of every book, so only those
// lines are kept of each.
Book read_book(const Text &text, const QString &file, const QSet<quint32> &wanted)
{
    Book book;
    platform::Fault fault;
    const std::optional<QString> whole = platform::textfile::read_all_in(text.folder, file, &fault);
    if (!whole) {
        book.fault = fault.words();
        return book;
    }
    const QStringView all(*whole);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(at, end - at);
        at = end + 1;
        const std::optional<Place> place = place_of(line);
        if (!place)
            continue;
        const quint32 king_james = packed(text.map.king_james_of(file, *place));
        if (wanted.contains(king_james))
            book.by_king_james[king_james].append({*place, line.toString(), prefix_of(line)});
    }
    return book;
}

QString reference(const QString &file, Place place)
{
    return QStringLiteral("%1 %2:%3").arg(scripture::clean(file)).arg(place.chapter).arg(place.verse);
}

// A text's cell for the King James verse `king_james`: its verses of that
// number, each without its "C:V " where the numbers are the same, and with
// it where they are not. `marks` and `marked` (a place of the text) put the
// found words of that verse's line into the cell.
platform::Cell cell_of(const QList<Piece> &pieces, Place king_james, const QHash<quint32, QList<platform::Span>> &marks)
{
    if (pieces.isEmpty())
        return {no_verse, {}, true};
    platform::Cell cell;
    for (const Piece &piece : pieces) {
        if (!cell.text.isEmpty())
            cell.text += u' ';
        const qsizetype cut = piece.place == king_james ? piece.prefix : 0;
        const qsizetype at = cell.text.size();
        cell.text += QStringView(piece.line).mid(cut);
        for (const platform::Span &span : marks.value(packed(piece.place))) {
            const qsizetype start = std::max(span.start, cut), end = std::min(span.end(), piece.line.size());
            if (end > start)
                cell.marks.append({at + start - cut, end - start});
        }
    }
    return cell;
}

} // namespace

std::optional<Place> place_of(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0 || colon > 5)
        return std::nullopt;
    qsizetype end = colon + 1;
    while (end < line.size() && end - colon <= 5 && line[end].isDigit() && line[end].unicode() < 128)
        ++end;
    bool chapter_ok = false, verse_ok = false;
    const int chapter = line.first(colon).toInt(&chapter_ok);
    const int verse = line.mid(colon + 1, end - colon - 1).toInt(&verse_ok);
    // Written as the importer writes them: no sign, no leading zero, and a
    // space or the line's end after the verse number.
    if (!chapter_ok || !verse_ok || chapter < 1 || verse < 1 || line[0] == u'0' || line[colon + 1] == u'0'
        || line[0] == u'+' || (end < line.size() && line[end] != u' '))
        return std::nullopt;
    return Place{chapter, verse};
}

platform::Table table(const QList<Text> &texts, const QList<Wanted> &wanted)
{
    platform::Table table;
    table.columns.append({QStringLiteral("verse"), false});
    for (const Text &text : texts)
        table.columns.append({text.heading, false});
    if (texts.isEmpty())
        return table;

    // The King James verses wanted of each book; each book of each text
    // read once for all its rows, the books side by side on the shared
    // workers (a search's hits may want most books of three texts).
    QHash<QString, QSet<quint32>> wanted_of;
    QStringList files;
    for (const Wanted &w : wanted) {
        QSet<quint32> &of_book = wanted_of[w.file];
        if (of_book.isEmpty())
            files.append(w.file);
        of_book.insert(packed(texts[0].map.king_james_of(w.file, w.place)));
    }
    QList<std::pair<qsizetype, QString>> reads;
    for (const QString &file : std::as_const(files)) {
        for (qsizetype t = 0; t < texts.size(); ++t) {
            if (texts[t].books.contains(file))
                reads.append({t, file});
        }
    }
    std::vector<Book> read(size_t(reads.size()));
    platform::Workers::shared().for_each(reads.size(), [&](qsizetype i, int) {
        read[size_t(i)] = read_book(texts[reads[i].first], reads[i].second, wanted_of.value(reads[i].second));
    });
    QHash<QString, const Book *> books;
    for (qsizetype i = 0; i < reads.size(); ++i)
        books.insert(QString::number(reads[i].first) + u'/' + reads[i].second, &read[size_t(i)]);
    const auto book_of = [&](qsizetype t, const QString &file) -> const Book & {
        return *books.value(QString::number(t) + u'/' + file);
    };

    QHash<QString, QHash<quint32, QList<platform::Span>>> marks_of; // book file -> open text's place -> marks
    for (const Wanted &w : wanted)
        marks_of[w.file][packed(w.place)].append(w.marks);

    QStringList noted;  // the books whose lack is told already
    QSet<QString> rows; // file and King James place of each row made
    QList<qsizetype> right_to_left(texts.size(), 0), left_to_right(texts.size(), 0);
    for (const Wanted &w : wanted) {
        const Place king_james = texts[0].map.king_james_of(w.file, w.place);
        const QString row_key = w.file + u' ' + QString::number(packed(king_james));
        if (rows.contains(row_key))
            continue;
        rows.insert(row_key);

        if (!noted.contains(w.file)) {
            noted.append(w.file);
            platform::TableRow note;
            note.cells.append(platform::Cell{});
            QStringList copied;
            for (qsizetype t = 0; t < texts.size(); ++t) {
                QString says;
                if (!texts[t].books.contains(w.file))
                    says = QStringLiteral("%1 is not in this text.").arg(scripture::clean(w.file));
                else if (const Book &book = book_of(t, w.file); !book.fault.isEmpty())
                    says = book.fault;
                note.cells.append({says, {}, true});
                if (!says.isEmpty())
                    copied.append(texts[t].abbreviation + u' ' + says);
            }
            if (!copied.isEmpty()) {
                note.copied = copied.join(u'\n');
                table.rows.append(note);
            }
        }

        platform::TableRow row;
        const QString shown = reference(w.file, king_james);
        row.cells.append({shown});
        QStringList copied;
        for (qsizetype t = 0; t < texts.size(); ++t) {
            if (!texts[t].books.contains(w.file)) {
                row.cells.append(platform::Cell{});
                continue;
            }
            const Book &book = book_of(t, w.file);
            if (!book.fault.isEmpty()) {
                row.cells.append(platform::Cell{});
                continue;
            }
            static const QHash<quint32, QList<platform::Span>> none;
            platform::Cell cell = cell_of(book.by_king_james.value(packed(king_james)), king_james,
                                          t == 0 ? marks_of.value(w.file) : none);
            if (!cell.quiet) {
                copied.append(shown + u' ' + texts[t].abbreviation + u' ' + cell.text);
                ++(cell.text.isRightToLeft() ? right_to_left : left_to_right)[t];
            }
            row.cells.append(std::move(cell));
        }
        row.copied = copied.join(u'\n');
        table.rows.append(std::move(row));
    }
    // A column is laid out right to left when most of its verses are.
    for (qsizetype t = 0; t < texts.size(); ++t)
        table.columns[t + 1].right_to_left = right_to_left[t] > left_to_right[t];
    return table;
}

QString catalogue_file(const QString &file)
{
    for (const QString &book : BibleFileNames::files()) {
        if (book.compare(file, Qt::CaseInsensitive) == 0)
            return book;
    }
    return file;
}

QList<Wanted> chapter_verses(const QString &folder, const QString &file, int chapter)
{
    QList<Wanted> wanted;
    const std::optional<QString> whole = platform::textfile::read_all_in(folder, file);
    if (!whole)
        return wanted;
    for (const QString &line : ChapterVerse::chapter_lines(platform::textfile::split_lines(*whole), chapter)) {
        if (const std::optional<Place> place = place_of(line))
            wanted.append({file, *place});
    }
    return wanted;
}

} // namespace side_by_side
