#include "latest_search.h"

#include "keyword_search/hits_by_book.h"
#include "platform/core/textfile.h"
#include "scripture/core/results_file.h"
#include "windows/main_window.h"

namespace keyword_search {

namespace {

const QString no_results_text = QStringLiteral(
    "Sorry, the keywords you searched for are not in the Bible. Try searching the same keyword(s) with different "
    "spacing or punctuation.(The search is not case sensitive.)");

// The chapter's line for the hit's verse: the very line of the hit where the
// chapter still holds it, else the first line with the hit's reference.
std::optional<qsizetype> verse_line(const QStringList &chapter, QStringView line, QStringView reference)
{
    for (qsizetype i = 0; i < chapter.size(); ++i) {
        if (chapter[i] == line)
            return i;
    }
    if (reference.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < chapter.size(); ++i) {
        const QString &candidate = chapter[i];
        const bool digit_follows = candidate.size() > reference.size() && candidate[reference.size()] >= u'0'
                                   && candidate[reference.size()] <= u'9';
        if (candidate.startsWith(reference) && !digit_follows)
            return i;
    }
    return std::nullopt;
}

qsizetype start_of(const QStringList &lines, qsizetype index)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < index && i < lines.size(); ++i)
        start += lines[i].size();
    return start;
}

} // namespace

QStringList multiple_results(const LatestSearch &latest)
{
    return hit_texts(latest.hits);
}

QString hits_text(const LatestSearch &latest)
{
    return joined_hits(latest.hits);
}

std::optional<qsizetype> hit_at(const LatestSearch &latest, qsizetype position)
{
    return hit_at(latest.hits, position);
}

qsizetype hit_start(const LatestSearch &latest, qsizetype index)
{
    return hit_start(latest.hits, index);
}

void follow_result_area(platform::Window *main, LatestSearch &latest)
{
    platform::on_text_replaced(main, main_window::keys::result, [main, &latest] {
        if (!latest.shown)
            return;
        latest.left_at = platform::text_view(main, main_window::keys::result);
        latest.shown = false;
    });
}

QString show_appended(platform::Window *main, LatestSearch latest, LatestSearch &into, HitsView &view, QString failure)
{
    std::optional<QString> shown;
    // A file that gave back anything else would show hits other than those
    // counted.
    if (failure.isEmpty()) {
        platform::Fault unread;
        shown = scripture::results_file::read_back(hits_text(latest), &unread);
        if (!shown)
            failure = unread.words();
    }
    if (shown) {
        platform::set_text(main, main_window::keys::result, latest.hits.isEmpty() ? no_results_text : *shown,
                           latest.marks);
        platform::set_text(main, main_window::keys::count, latest.count_text);
    }
    // Hits that were never shown are not there to come back to.
    latest.shown = latest.was_shown = shown && !latest.hits.isEmpty();
    into = std::move(latest);
    follow_latest(into, view);
    return shown ? QString() : failure;
}

bool show_latest(platform::Window *main, LatestSearch latest, LatestSearch &into, HitsView &view)
{
    platform::Fault fault;
    if (const std::optional<platform::textfile::appender> scratch =
            platform::textfile::appender_for(scripture::results_file::name, &fault)) {
        for (const QString &hit : hit_texts(latest.hits)) {
            if (!platform::textfile::append(*scratch, hit, &fault))
                break;
        }
    }
    const QString why = show_appended(main, std::move(latest), into, view, fault.words());
    if (why.isEmpty())
        return true;
    // The file is empty whenever the program waits for the user, and a popup
    // is such a wait: what went into it goes first.
    scripture::results_file::empty();
    platform::message(QStringLiteral("The search results cannot be shown: ") + why);
    return false;
}

bool open_hit_in_chapter(platform::Window *main, LatestSearch &latest, qsizetype index, scripture::Reading reading,
                         bool into_view)
{
    if (index < 0 || index >= latest.hits.size())
        return false;
    const FoundLine &hit = latest.hits[index];
    const std::optional<int> chapter = chapter_of(hit.line);
    if (!chapter)
        return false;
    const std::optional<ChapterAndVerse> verse = chapter_and_verse(hit.line);
    // Copies: the chapter's showing may end the hits' showing, not the hits.
    const QString line = hit.line;
    const std::optional<QStringList> lines = scripture::show_chapter(main, hit.file, *chapter, reading);
    if (!lines)
        return false;
    latest.left_from = index;
    if (into_view)
        platform::show_in_view(main);
    if (const std::optional<qsizetype> at = verse_line(*lines, line, verse ? verse->reference : QStringView()))
        platform::select_in_middle(main, main_window::keys::result, {start_of(*lines, *at), lines->at(*at).size()});
    return true;
}

} // namespace keyword_search
