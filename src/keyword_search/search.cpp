#include "search.h"

#include "keyword_search/core/found_marks.h"
#include "keyword_search/core/matcher.h"
#include "platform/core/characters.h"
#include "platform/core/textfile.h"
#include "platform/core/workers.h"
#include "scripture/core/book_names.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"

#include <atomic>
#include <malloc.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace keyword_search {

namespace {

const QString exit_command = QStringLiteral("exit()");

const QString long_search_warning = QStringLiteral(
    "You are about to initiate a long search.Searches that consist of spaces only or less than two characters "
    "usually take a while. Would you like to continue?");

// Hands the memory that freed hits took back to the system: the allocator
// keeps freed memory for the next use, and a refused search may have freed
// a few hundred megabytes.
void give_memory_back()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// The bytes a text takes in UTF-8.
qint64 utf8_bytes(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

// The bytes the hits take in the scratch file (UTF-8). Counted exactly only
// where asked or where a rough bound says it could matter (and otherwise a
// figure no larger than the limit).
qint64 file_size_of(const QList<FoundLine> &hits, bool exact = false)
{
    const qint64 units = joined_size(hits);
    if (!exact && units * 3 <= platform::textfile::max_text_bytes)
        return units; // at most three bytes a unit: well inside the limit
    DisplayNames names;
    qint64 bytes = 0;
    for (const FoundLine &hit : hits)
        bytes += utf8_bytes(names.of(hit.file)) + 1 + utf8_bytes(hit.line);
    return bytes;
}

QString count_message(qsizetype hits, const QString &searchkey)
{
    if (hits == 0)
        return QStringLiteral("no results found for '") + searchkey + u'\'';
    if (hits == 1)
        return QStringLiteral("1 result found for '") + searchkey + u'\'';
    return QString::number(hits) + QStringLiteral(" results found for '") + searchkey + u'\'';
}

// A list of reasons as a popup can hold it on any screen: whole while it is
// short, else its first few and how many more there are.
QString summed_up(const QStringList &reasons)
{
    constexpr qsizetype shown_whole = 8, shown_first = 5;
    if (reasons.size() <= shown_whole)
        return reasons.join(u'\n');
    return reasons.first(shown_first).join(u'\n')
           + QStringLiteral("\n\u2026 and %1 more").arg(reasons.size() - shown_first);
}

// What the search found in one book file, or why it could not read it.
struct BookFound {
    bool read = false;
    QList<FoundLine> hits;
    platform::Fault fault; // when it was not read
    // Once the hits of the search are more than the results file can give
    // back, the search is refused whatever else it finds: further hits are
    // only counted, with the bytes they would have taken there.
    qsizetype uncollected = 0;
    qint64 uncollected_bytes = 0;
};

// The hits go into the scratch file book by book, in the range's order,
// while the books after them are still being searched: the appends cost
// more than the search, and they need not wait for it. They are all made on
// the main thread, the one the ending signals stop (ending.h): it appends
// whatever is ready in order after each book it searches itself, and the
// rest once every book is searched. The hits are counted as they go: once
// they come to more than the file may give back, nothing more is appended.
class InOrderAppends {
public:
    InOrderAppends(std::vector<BookFound> &found, const platform::textfile::appender *to)
        : found(found), to(to), done(new std::atomic<bool>[found.size()] {})
    {
    }

    // Book `i` is searched, by the worker numbered `worker` (0: the main
    // thread).
    void book_done(qsizetype i, int worker)
    {
        done[std::size_t(i)].store(true, std::memory_order_release);
        if (worker == 0)
            append_ready();
    }

    // On the main thread: appends the books searched, from the next in
    // order on to the first not yet searched.
    void append_ready()
    {
        while (next < qsizetype(found.size()) && done[std::size_t(next)].load(std::memory_order_acquire))
            append(next++);
    }

    // Why the hits are not all in the file, if they are not.
    const platform::Fault &failure() const { return fault; }

private:
    void append(qsizetype b)
    {
        const BookFound &book = found[std::size_t(b)];
        if (!to || stopped || book.hits.isEmpty())
            return;
        // Three UTF-8 bytes a unit at most: the exact count is made only
        // once that bound passes the limit.
        units += joined_size(book.hits);
        if (exact || units * 3 > platform::textfile::max_text_bytes) {
            if (!exact) {
                exact = true;
                for (qsizetype before = 0; before < b; ++before)
                    bytes += file_size_of(found[std::size_t(before)].hits, true);
            }
            bytes += file_size_of(book.hits, true);
            if (bytes > platform::textfile::max_text_bytes) {
                stopped = true;
                return;
            }
        }
        for (const QString &hit : hit_texts(book.hits)) {
            if (!platform::textfile::append(*to, hit, &fault)) {
                stopped = true;
                return;
            }
        }
    }

    std::vector<BookFound> &found;
    const platform::textfile::appender *to;
    std::unique_ptr<std::atomic<bool>[]> done; // book searched
    // The main thread's alone.
    qsizetype next = 0; // the first book not yet appended
    qint64 units = 0;
    qint64 bytes = 0;
    bool exact = false;
    bool stopped = false;
    platform::Fault fault;
};

// Reading, decoding and searching the books is most of a search that finds
// a few hundred lines, and each book is a piece of work of its own: the
// books are shared out among the program's worker threads, and what they
// find is put back in the books' order. Each thread has its own matcher and
// reads book after book into its own string, in the memory of its book
// before (the hits are copies of their lines). With `to`, the hits are
// appended to the scratch file as the books are done (InOrderAppends).
std::vector<BookFound> search_books(const QString &searchkey, const QStringList &files,
                                    const platform::textfile::appender *to, platform::Fault &append_failure)
{
    platform::Workers &workers = platform::Workers::shared();
    struct Worker {
        std::optional<Matcher> matcher;
        QString text;
    };
    std::vector<Worker> own(std::size_t(workers.width()));
    std::vector<BookFound> found(std::size_t(files.size()));
    InOrderAppends appends(found, to);
    // The characters of the hits made so far, in every worker: each is at
    // least a byte in the file, so past the limit the search is refused.
    std::atomic<qint64> collected{0};
    // Book files of another letter case are found by one listing of the
    // folder for the whole search.
    platform::textfile::folder_names names(files);
    workers.for_each(files.size(), [&](qsizetype i, int worker) {
        Worker &mine = own[std::size_t(worker)];
        BookFound &book = found[std::size_t(i)];
        const QString &file = files.at(i);
        if (platform::textfile::read_all_into(names, file, mine.text, &book.fault)) {
            book.read = true;
            if (!mine.matcher)
                mine.matcher.emplace(searchkey);
            const QString display_name = scripture::clean(file);
            qint64 units = 0;
            // The line numbers, counted from one hit to the next.
            qsizetype line_number = 0;
            qsizetype counted_to = 0;
            for (const platform::Span &line : mine.matcher->lines(mine.text)) {
                const QStringView text = QStringView(mine.text).sliced(line.start, line.length);
                line_number += QStringView(mine.text).sliced(counted_to, line.start - counted_to).count(u'\n');
                counted_to = line.start;
                if (units > 4096 || collected.load(std::memory_order_relaxed) > platform::textfile::max_text_bytes) {
                    collected.fetch_add(units, std::memory_order_relaxed);
                    units = 0;
                }
                if (collected.load(std::memory_order_relaxed) > platform::textfile::max_text_bytes) {
                    ++book.uncollected;
                    book.uncollected_bytes += utf8_bytes(display_name) + 1 + utf8_bytes(text);
                    continue;
                }
                book.hits.append(FoundLine{file, line_number, text.toString()});
                units += display_name.size() + 1 + text.size();
            }
            collected.fetch_add(units, std::memory_order_relaxed);
        }
        appends.book_done(i, worker);
    });
    appends.append_ready();
    if (to)
        append_failure = appends.failure();
    return found;
}

} // namespace

bool hasonlyspaces(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

void on_search(const platform::Event &event, const QStringList &files, LatestSearch &latest, HitsView &view)
{
    const QString searchkey = event.value(main_window::keys::search_box).toString();
    latest = LatestSearch{.key = searchkey, .range = files};

    if (searchkey == exit_command) {
        // "exit()" ends the program at once: no search and no closing of the
        // windows. The loop emptied the scratch file before it waited, so
        // nothing is left behind in it.
        std::exit(0);
    }
    // Characters as the user sees them: a character outside the Basic
    // Multilingual Plane is two UTF-16 units but one character typed.
    if (searchkey.isEmpty()
        || ((hasonlyspaces(searchkey) || platform::character_count(searchkey) < 2)
            && platform::confirm(long_search_warning) != platform::Answer::ok)) {
        follow_latest(latest, view);
        return;
    }
    linearsearch(searchkey, event.window, files, latest, view);
}

void linearsearch(const QString &searchkey, platform::Window *window, const QStringList &files,
                  LatestSearch &latest, HitsView &view)
{
    QStringList unreadable;
    QString scratch_failure;
    {
        // The user waits for the search for its whole length, while the
        // workers search and this thread appends; the cursor says so. It
        // goes before any popup, which waits for the user.
        platform::BusyCursor busy;

        // The scratch file is resolved and checked once for the whole search;
        // the hits reach it as the books are searched, each with an open,
        // append and close of its own.
        platform::Fault append_failure;
        const std::optional<platform::textfile::appender> scratch =
            platform::textfile::appender_for(scripture::results_file::name, &append_failure);
        qsizetype uncollected = 0;
        qint64 uncollected_bytes = 0;
        LatestSearch found{.key = searchkey, .range = files};
        QList<FoundLine> &hits = found.hits;
        for (BookFound &book : search_books(searchkey, files, scratch ? &*scratch : nullptr, append_failure)) {
            if (!book.read) {
                // The other books are still worth searching; the user hears
                // of this one when the search is done.
                unreadable.append(book.fault.words());
                continue;
            }
            hits.append(std::move(book.hits));
            uncollected += book.uncollected;
            uncollected_bytes += book.uncollected_bytes;
        }

        // The hits reach the result area only by way of the scratch file.
        // Hits that it could not give back whole are told of, not shown;
        // those of them that went in go with the file's emptying below, and
        // the memory they took goes back at once.
        if (const qint64 bytes = uncollected > 0 ? file_size_of(hits, true) + uncollected_bytes
                                                 : file_size_of(hits);
            bytes > platform::textfile::max_text_bytes) {
            scratch_failure = QStringLiteral("the %1 lines found come to %2 bytes, more than the %3 bytes (64 MiB) "
                                             "that the results file \"%4\" can give back. A longer key or a "
                                             "narrower search range finds fewer.")
                                  .arg(hits.size() + uncollected)
                                  .arg(bytes)
                                  .arg(platform::textfile::max_text_bytes)
                                  .arg(scripture::results_file::name);
            hits = QList<FoundLine>();
            give_memory_back();
        } else {
            scratch_failure = append_failure.words();
        }
        if (scratch_failure.isEmpty()) {
            found.count_text = count_message(hits.size(), searchkey);
            found.marks = hit_marks(hits, searchkey);
        }
        scratch_failure = show_appended(window, std::move(found), latest, view, scratch_failure);
    }

    // The file is empty whenever the program waits for the user, and a
    // popup is such a wait: what the search put in it goes first.
    if (!scratch_failure.isEmpty() || !unreadable.isEmpty())
        scripture::results_file::empty();
    if (!scratch_failure.isEmpty())
        platform::message(QStringLiteral("The search results cannot be shown: ") + scratch_failure);
    if (!unreadable.isEmpty())
        platform::message(QStringLiteral("These book files could not be searched, so their lines are not among the "
                                         "results:\n")
                          + summed_up(unreadable));
}

} // namespace keyword_search
