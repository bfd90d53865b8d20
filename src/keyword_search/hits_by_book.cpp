/*
 * Counts the latest search's hits by book and chapter, draws them as bars, and turns a chosen bar
 * back into a book or a hit. Each redraw goes through chart_of, which counts again from the hit
 * list, so no tally is kept that could go stale. HitsView.book picks the level: unset for the bars
 * of books, set for one book's chapters, and the handlers change it before they redraw. An opened
 * bar is known only by its label, which is matched against the range or the hits.
 */
#include "hits_by_book.h"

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
    // Position 38 gives group 0 and 39 gives group 1. A file outside the catalogue has index -1
    // and so falls into group 0 too.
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

platform::Chart chart_of(const LatestSearch &latest, const HitsView &view)
{
    const QList<BookHits> books = hits_per_book(latest.hits, latest.range);
    if (view.book) {
        // When the chosen book is not in the range, the bars of every book are drawn instead. A
        // file that cannot be read gives a chapter count of 0, and the hits alone then set how far
        // the bars go.
        for (const BookHits &book : books) {
            if (book.file == *view.book)
                return chapters_chart(latest.key, book, chapters_in(book.file).value_or(0));
        }
    }
    return books_chart(latest.key, latest.range, books, view.books);
}

void show(const LatestSearch &latest, const HitsView &view)
{
    if (view.window)
        platform::set_chart(view.window, hits_window::keys::chart, chart_of(latest, view));
}

} // namespace

std::optional<int> chart_chapter(const FoundLine &hit)
{
    // The upper limit matters because chapters_chart draws a bar for every number up to the
    // highest chapter with a hit: a line starting with a huge number would otherwise ask for as
    // many bars.
    if (const std::optional<int> chapter = chapter_of(hit.line); chapter && *chapter <= ChapterVerse::most_chapters)
        return chapter;
    return std::nullopt;
}

QList<BookHits> hits_per_book(const QList<FoundLine> &hits, const QStringList &range)
{
    QList<BookHits> books;
    books.reserve(range.size());
    QHash<QString, qsizetype> by_file;
    for (const QString &file : range) {
        by_file.insert(file, books.size());
        books.append({file, 0, {}});
    }
    // The hits of a book come together, so the file is looked up once a run.
    QString last_file;
    qsizetype last = -1;
    for (const FoundLine &hit : hits) {
        if (last < 0 || hit.file != last_file) {
            last_file = hit.file;
            last = by_file.value(last_file, -1);
        }
        if (last < 0)
            continue;
        BookHits &book = books[last];
        ++book.hits;
        // A hit without a chapter has already counted for the book, so the chapter counts can add
        // up to less than book.hits. The map gets an entry only here, which makes its size the
        // number of chapters holding hits.
        if (const std::optional<int> chapter = chart_chapter(hit))
            ++book.chapters[*chapter];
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
        // on_bar_opened compares this label with the cleaned file names of the range, and
        // on_all_books uses a book's place in the range as its bar's index, so label and order
        // must keep matching the range.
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
    // lastKey() needs a map that is not empty. With a chapter count of 0 and hits in chapters 2
    // and 5, the bars run from 1 to 5; with a count of 28 they run to 28.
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

QString image_name(const QString &key, const HitsView &view)
{
    QString name;
    // A run of other characters becomes a single "_", and none is put at the front: "love, joy"
    // gives "love_joy".
    const auto add = [&name](const QString &text) {
        for (const QChar c : text) {
            if (c.isLetterOrNumber())
                name += c;
            else if (!name.isEmpty() && !name.endsWith(u'_'))
                name += u'_';
        }
    };
    add(key.left(60));
    if (view.book) {
        if (!name.isEmpty() && !name.endsWith(u'_'))
            name += u'_';
        add(scripture::clean(*view.book).toLower());
    }
    while (name.endsWith(u'_'))
        name.chop(1);
    // A key with no letter or digit, such as "?!", leaves nothing when no book is shown, and the
    // name is then "hits.png".
    return (name.isEmpty() ? QStringLiteral("hits") : name) + QStringLiteral(".png");
}

void on_hits_by_book(const platform::Event &event, const LatestSearch &latest, const QStringList &books, HitsView &view)
{
    // Both are refreshed even when the window is already open, since later events read them. The
    // chart is not redrawn in that case and keeps the book it shows.
    view.main = event.window;
    view.books = books;
    if (view.window) {
        platform::raise_window(view.window);
        return;
    }
    view.book.reset();
    view.window = hits_window::create_hits_window(chart_of(latest, view), event.window);
    // The callback holds a reference to view, which must therefore outlive the window. Its copy of
    // the pointer keeps a late notice about an earlier window from clearing the fields of a newer
    // one.
    platform::on_window_gone(view.window, [&view, gone = view.window] {
        if (view.window != gone)
            return;
        view.window = nullptr;
        view.main = nullptr; // it may be going too: the hits window goes with it
    });
}

void follow_latest(const LatestSearch &latest, HitsView &view)
{
    // The new range may not hold the book shown so far, so the choice is dropped, even with no
    // window open.
    view.book.reset();
    show(latest, view);
}

bool hits_item_enabled(const QString &item, const LatestSearch &latest)
{
    return item != main_window::menu_items::hits_by_book || !latest.hits.isEmpty();
}

void on_bar_opened(const platform::Event &event, LatestSearch &latest, HitsView &view, scripture::Reading reading)
{
    const QString label = event.value(hits_window::keys::chart).toString();
    if (!view.book) {
        for (const QString &file : std::as_const(latest.range)) {
            if (scripture::clean(file) == label) {
                view.book = file;
                show(latest, view);
                return;
            }
        }
        return;
    }

    bool is_number = false;
    const int chapter = label.toInt(&is_number);
    qsizetype first = -1;
    // A label that is no number never enters the loop. A hit without a chapter compares unequal to
    // every number, and a chapter without hits leaves first at -1, so its bar opens nothing.
    for (qsizetype i = 0; is_number && i < latest.hits.size(); ++i) {
        const FoundLine &hit = latest.hits[i];
        if (hit.file == *view.book && chart_chapter(hit) == chapter) {
            first = i;
            break;
        }
    }
    if (first < 0 || !view.main)
        return;
    // The chapter is shown beside the chart, which keeps the keyboard: the
    // reader goes on from bar to bar and opens the next with Return.
    open_hit_in_chapter(view.main, latest, first, reading, true);
}

void on_all_books(const LatestSearch &latest, HitsView &view)
{
    if (!view.book)
        return;
    // The keyboard comes back to the book the reader left.
    const qsizetype left = latest.range.indexOf(*view.book);
    view.book.reset();
    if (!view.window)
        return;
    platform::Chart chart = chart_of(latest, view);
    // Bars follow the range's order, so the index in the range is the bar's. A book that is not in
    // the range gave -1, and the first bar is taken then.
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
    // Two paths reach the same folder when device and inode agree, which holds through symbolic
    // links and other spellings. The working directory stands for the text folder here, so the
    // test depends on the program running in it. If either cannot be examined, the path counts as
    // lying elsewhere.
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

void on_save_image(const LatestSearch &latest, const HitsView &view)
{
    if (!view.window)
        return;
    const std::optional<QString> path =
        platform::ask_save_path(QStringLiteral("save image"), image_name(latest.key, view),
                                QStringLiteral("PNG images (*.png)"), QStringLiteral("png"));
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
