#include "hits_by_book.h"

#include "keyword_search/core/hits.h"
#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/chapter_verse.h"
#include "scripture/core/results_file.h"
#include "scripture/core/text_folder_files.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <sys/stat.h>

namespace keyword_search {

namespace {

// The first 39 books of the catalogue are the Old Testament.
constexpr qsizetype old_testament_books = 39;

QString hits_text(qint64 hits)
{
    return hits == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(hits);
}

QString of_many(qint64 count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

int group_of(const QString &file)
{
    const qsizetype at = BibleFileNames::files().indexOf(file);
    return at >= old_testament_books ? 1 : 0;
}

// The number of chapters of a book as its file tells it now; nothing when
// it cannot be read or is no sound book, and the hits alone then tell.
std::optional<int> chapters_in(const QString &file)
{
    const std::optional<QStringList> lines = platform::textfile::read_lines(file);
    if (!lines)
        return std::nullopt;
    return ChapterVerse::book_chapters(file, *lines);
}

platform::Chart chart_of(const QStringList &hits, const HitsView &view)
{
    const QList<BookHits> books = hits_per_book(hits, view.range);
    if (view.book) {
        for (const BookHits &book : books) {
            if (book.file == *view.book)
                return chapters_chart(view.key, book, chapters_in(book.file).value_or(0));
        }
    }
    return books_chart(view.key, view.range, books, view.books);
}

void show(const QStringList &hits, const HitsView &view)
{
    if (view.window)
        platform::set_chart(view.window, hits_window::keys::chart, chart_of(hits, view));
}

} // namespace

HitPlace place_of(const QString &hit)
{
    const Hit parts = parse_hit(hit);
    HitPlace place{parts.display_name, std::nullopt};
    if (const std::optional<int> chapter = chapter_of(parts.line); chapter && *chapter <= ChapterVerse::most_chapters)
        place.chapter = chapter;
    return place;
}

QList<BookHits> hits_per_book(const QStringList &hits, const QStringList &range)
{
    QList<BookHits> books;
    books.reserve(range.size());
    QHash<QString, qsizetype> by_name;
    for (const QString &file : range) {
        by_name.insert(scripture::clean(file), books.size());
        books.append({file, 0, {}});
    }
    // The hits of a book come together, so the name is looked up once a run.
    QString last_name;
    qsizetype last = -1;
    for (const QString &hit : hits) {
        const HitPlace place = place_of(hit);
        if (place.book != last_name) {
            last_name = place.book.toString();
            last = by_name.value(last_name, -1);
        }
        if (last < 0)
            continue;
        BookHits &book = books[last];
        ++book.hits;
        if (place.chapter)
            ++book.chapters[*place.chapter];
    }
    return books;
}

platform::Chart books_chart(const QString &key, const QStringList &range, const QList<BookHits> &books,
                            const QStringList &text_books)
{
    platform::Chart chart;
    chart.axis = QStringLiteral("hits");
    chart.labels = QStringLiteral("book");
    qint64 total = 0;
    qint64 holding = 0;
    for (const BookHits &book : books) {
        total += book.hits;
        holding += book.hits > 0 ? 1 : 0;
    }
    QString heading = QStringLiteral("'%1': ").arg(key);
    if (total == 0) {
        // A search that found nothing leaves nothing to draw.
        chart.heading = heading + QStringLiteral("no hits");
        return chart;
    }
    heading +=
        hits_text(total) + QStringLiteral(" in ") + of_many(holding, QStringLiteral("book"), QStringLiteral("books"));
    // An image of a narrowed search says which books it covered.
    if (range != text_books && !range.isEmpty()) {
        heading += range.size() == 1 ? QStringLiteral(", searched in %1").arg(scripture::clean(range.first()))
                                     : QStringLiteral(", searched in %1 to %2")
                                           .arg(scripture::clean(range.first()), scripture::clean(range.last()));
    }
    chart.heading = heading;
    chart.groups = {QStringLiteral("Old Testament"), QStringLiteral("New Testament")};
    for (const BookHits &book : books) {
        const QString name = scripture::clean(book.file);
        const QString caption =
            book.hits == 0 ? name + QStringLiteral(": no hits")
                           : name + QStringLiteral(": ") + hits_text(book.hits) + QStringLiteral(" in ")
                                 + of_many(book.chapters.size(), QStringLiteral("chapter"), QStringLiteral("chapters"));
        chart.bars.append({name, book.hits, group_of(book.file), caption});
    }
    return chart;
}

platform::Chart chapters_chart(const QString &key, const BookHits &book, int chapter_count)
{
    const QString name = scripture::clean(book.file);
    platform::Chart chart;
    chart.axis = QStringLiteral("hits");
    chart.labels = QStringLiteral("chapter");
    chart.heading = QStringLiteral("'%1' in %2: ").arg(key, name) + hits_text(book.hits) + QStringLiteral(" in ")
                    + of_many(book.chapters.size(), QStringLiteral("chapter"), QStringLiteral("chapters"));
    const int last = std::max(chapter_count, book.chapters.isEmpty() ? 0 : book.chapters.lastKey());
    const int group = group_of(book.file);
    for (int chapter = 1; chapter <= last; ++chapter) {
        const qint64 hits = book.chapters.value(chapter);
        const QString caption = QStringLiteral("%1 %2: ").arg(name).arg(chapter)
                                + (hits == 0 ? QStringLiteral("no hits") : hits_text(hits));
        chart.bars.append({QString::number(chapter), hits, group, caption});
    }
    return chart;
}

QString image_name(const HitsView &view)
{
    QString name;
    const auto add = [&name](const QString &text) {
        for (const QChar c : text) {
            if (c.isLetterOrNumber())
                name += c;
            else if (!name.isEmpty() && !name.endsWith(u'_'))
                name += u'_';
        }
    };
    add(view.key.left(60));
    if (view.book) {
        if (!name.isEmpty() && !name.endsWith(u'_'))
            name += u'_';
        add(scripture::clean(*view.book).toLower());
    }
    while (name.endsWith(u'_'))
        name.chop(1);
    return (name.isEmpty() ? QStringLiteral("hits") : name) + QStringLiteral(".png");
}

void on_hits_by_book(const platform::Event &event, const QStringList &multiple_results, HitsView &view)
{
    view.main = event.window;
    if (view.window) {
        platform::raise_window(view.window);
        return;
    }
    view.book.reset();
    view.window = hits_window::create_hits_window(chart_of(multiple_results, view), event.window);
}

void on_search_done(const QString &key, const QStringList &files, const QStringList &books,
                    const QStringList &multiple_results, HitsView &view)
{
    view.key = key;
    view.range = files;
    view.books = books;
    view.book.reset();
    show(multiple_results, view);
}

bool hits_item_enabled(const QString &item, const QStringList &multiple_results)
{
    return item != main_window::menu_items::hits_by_book || !multiple_results.isEmpty();
}

void on_bar_opened(const platform::Event &event, const QStringList &multiple_results, HitsView &view, ShownHits &shown,
                   scripture::Reading reading)
{
    const QString label = event.value(hits_window::keys::chart).toString();
    if (!view.book) {
        for (const QString &file : std::as_const(view.range)) {
            if (scripture::clean(file) == label) {
                view.book = file;
                show(multiple_results, view);
                return;
            }
        }
        return;
    }

    bool is_number = false;
    const int chapter = label.toInt(&is_number);
    const QString name = scripture::clean(*view.book);
    qsizetype first = -1;
    for (qsizetype i = 0; is_number && i < multiple_results.size(); ++i) {
        const HitPlace place = place_of(multiple_results[i]);
        if (place.chapter == chapter && place.book == name) {
            first = i;
            break;
        }
    }
    if (first < 0 || !view.main)
        return;
    // Where the user was in the hits, should the chapter take them away.
    note_view(view.main, shown);
    const std::optional<QStringList> lines = scripture::show_chapter(view.main, *view.book, chapter, reading);
    if (!lines)
        return;
    shown.left_from = first;
    // The chapter is shown beside the chart, which keeps the keyboard: the
    // reader goes on from bar to bar and opens the next with Return.
    platform::show_in_view(view.main);
    const QStringView line = parse_hit(multiple_results[first]).line;
    qsizetype start = 0;
    for (const QString &verse : *lines) {
        if (verse == line) {
            platform::select_in_middle(view.main, main_window::keys::result, {start, verse.size()});
            return;
        }
        start += verse.size();
    }
}

void on_all_books(const QStringList &multiple_results, HitsView &view)
{
    if (!view.book)
        return;
    // The keyboard comes back to the book the reader left.
    const qsizetype left = view.range.indexOf(*view.book);
    view.book.reset();
    if (!view.window)
        return;
    platform::Chart chart = chart_of(multiple_results, view);
    chart.current = std::max<qsizetype>(0, left);
    platform::set_chart(view.window, hits_window::keys::chart, chart);
}

namespace {

// Whether `path` names one of the text folder's own files (the whole text,
// a book file, the scratch file, a hidden record), under any letter case
// and by whatever path reaches the folder: an image there would take the
// text's place, or the program's own file's.
bool is_text_folders_own(const QString &path)
{
    const QFileInfo chosen(path);
    struct stat folder;
    struct stat here;
    if (::stat(QFile::encodeName(chosen.absolutePath()).constData(), &folder) != 0 || ::stat(".", &here) != 0
        || folder.st_dev != here.st_dev || folder.st_ino != here.st_ino)
        return false;
    const QString name = chosen.fileName();
    if (name.startsWith(scripture::text_folder::hidden_prefix, Qt::CaseInsensitive))
        return true;
    QStringList own = BibleFileNames::files();
    own << scripture::text_folder::whole_text << scripture::results_file::name;
    return std::any_of(own.cbegin(), own.cend(),
                       [&name](const QString &file) { return file.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

void on_save_image(const HitsView &view)
{
    if (!view.window)
        return;
    const std::optional<QString> path = platform::ask_save_path(
        QStringLiteral("save image"), image_name(view), QStringLiteral("PNG images (*.png)"), QStringLiteral("png"));
    if (!path)
        return;
    if (is_text_folders_own(*path)) {
        platform::message(QStringLiteral("The image could not be saved: \"%1\" is one of the text folder's own "
                                         "files, which an image must not replace: choose another name.")
                              .arg(*path));
        return;
    }
    platform::Fault fault;
    if (!platform::save_chart_image(view.window, hits_window::keys::chart, *path, &fault))
        platform::message(QStringLiteral("The image could not be saved: ") + fault.words());
}

} // namespace keyword_search
