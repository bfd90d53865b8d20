#include "search.h"

#include "keyword_search/core/found_marks.h"
#include "keyword_search/core/hits.h"
#include "keyword_search/core/matcher.h"
#include "platform/core/characters.h"
#include "platform/core/textfile.h"
#include "platform/core/workers.h"
#include "scripture/core/book_names.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace keyword_search {

namespace {

const QString exit_command = QStringLiteral("exit()");

const QString long_search_warning = QStringLiteral(
    "You are about to initiate a long search.Searches that consist of spaces only or less than two characters "
    "usually take a while. Would you like to continue?");

const QString no_results_text = QStringLiteral(
    "Sorry, the keywords you searched for are not in the Bible. Try searching the same keyword(s) with different "
    "spacing or punctuation.(The search is not case sensitive.)");

// The bytes the hits take in the scratch file (UTF-8). Counted exactly only
// where a rough bound says it could matter.
qint64 file_size_of(const QStringList &hits)
{
    qint64 units = 0;
    for (const QString &hit : hits)
        units += hit.size();
    if (units * 3 <= platform::textfile::max_text_bytes)
        return units; // at most three bytes a unit: well inside the limit
    qint64 bytes = 0;
    for (const QString &hit : hits) {
        for (const QChar c : hit)
            bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    }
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

// What the search found in one book file, or why it could not read it.
struct BookFound {
    bool read = false;
    QStringList hits;
    QString why; // when it was not read
};

// Reading, decoding and searching the books is most of a search that finds
// a few hundred lines, and each book is a piece of work of its own: the
// books are shared out among the program's worker threads, and what they
// find is put back in the books' order. Each thread has its own matcher and
// reads book after book into its own string, in the memory of its book
// before (the hits are copies of their lines).
std::vector<BookFound> search_books(const QString &searchkey, const QStringList &files)
{
    platform::Workers &workers = platform::Workers::shared();
    struct Worker {
        std::optional<Matcher> matcher;
        QString text;
    };
    std::vector<Worker> own(std::size_t(workers.width()));
    std::vector<BookFound> found(std::size_t(files.size()));
    workers.for_each(files.size(), [&](qsizetype i, int worker) {
        Worker &mine = own[std::size_t(worker)];
        BookFound &book = found[std::size_t(i)];
        const QString &file = files.at(i);
        if (!platform::textfile::read_all_into(file, mine.text, &book.why))
            return;
        book.read = true;
        if (!mine.matcher)
            mine.matcher.emplace(searchkey);
        const QString display_name = scripture::clean(file);
        for (const platform::Span &line : mine.matcher->lines(mine.text))
            book.hits.append(make_hit(display_name, QStringView(mine.text).sliced(line.start, line.length)));
    });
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

void on_search(const platform::Event &event, const QStringList &files, QStringList &multiple_results)
{
    const QString searchkey = event.value(main_window::keys::search_box).toString();
    multiple_results = QStringList();

    if (searchkey == exit_command) {
        // "exit()" ends the program at once: no search and no closing of the
        // windows. The loop emptied the scratch file before it waited, so
        // nothing is left behind in it.
        std::exit(0);
    }
    if (searchkey.isEmpty())
        return;
    // Characters as the user sees them: a character outside the Basic
    // Multilingual Plane is two UTF-16 units but one character typed.
    if (hasonlyspaces(searchkey) || platform::character_count(searchkey) < 2) {
        if (platform::confirm(long_search_warning) != platform::Answer::ok)
            return;
    }
    linearsearch(searchkey, event.window, files, multiple_results);
}

void linearsearch(const QString &searchkey, platform::Window *window, const QStringList &files,
                  QStringList &multiple_results)
{
    QStringList unreadable;
    QString shown;
    QString scratch_failure;
    {
        // The search holds the one thread for its whole length; the cursor
        // says so. It goes before any popup, which waits for the user.
        platform::BusyCursor busy;

        for (BookFound &book : search_books(searchkey, files)) {
            if (!book.read) {
                // The other books are still worth searching; the user hears
                // of this one when the search is done.
                unreadable.append(book.why);
                continue;
            }
            multiple_results.append(std::move(book.hits));
        }

        // The hits reach the result area only by way of the scratch file,
        // opened, appended to and closed once for each of them; the name is
        // resolved and the file checked once for the whole search. Hits that
        // the file could not give back whole are not written at all.
        if (const qint64 bytes = file_size_of(multiple_results); bytes > platform::textfile::max_text_bytes) {
            scratch_failure = QStringLiteral("the %1 lines found come to %2 bytes, more than the %3 bytes (64 MiB) "
                                             "that the results file \"%4\" can give back. A longer key or a "
                                             "narrower search range finds fewer.")
                                  .arg(multiple_results.size())
                                  .arg(bytes)
                                  .arg(platform::textfile::max_text_bytes)
                                  .arg(scripture::results_file::name);
        } else if (const std::optional<platform::textfile::appender> scratch =
                       platform::textfile::appender_for(scripture::results_file::name, &scratch_failure)) {
            for (const QString &hit : std::as_const(multiple_results)) {
                if (!platform::textfile::append(*scratch, hit, &scratch_failure))
                    break;
            }
        }
        if (scratch_failure.isEmpty()) {
            // A file that gave back anything else would show hits other than
            // those counted.
            if (const std::optional<QString> read_back =
                    scripture::results_file::read_back(multiple_results.join(QString()), &scratch_failure))
                shown = *read_back;
        }
        if (scratch_failure.isEmpty()) {
            platform::set_text(window, main_window::keys::result, multiple_results.isEmpty() ? no_results_text : shown,
                               hit_marks(multiple_results, searchkey));
            platform::set_text(window, main_window::keys::count, count_message(multiple_results.size(), searchkey));
        }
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
                          + unreadable.join(u'\n'));
}

} // namespace keyword_search
