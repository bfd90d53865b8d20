/*
 * Moves the main window's result area between the latest search's hits and the chapter a hit comes
 * from. ShownHits links the steps: note_search starts it afresh, note_view keeps the user's place
 * in it, and the two menu handlers read and update it. Whether the hits are in view is worked out
 * by comparing the area's text version with the recorded one, so note_view has to run before an
 * event replaces the text.
 */
#include "hit_navigation.h"

#include "keyword_search/core/hits.h"
#include "windows/main_window.h"

namespace keyword_search {

namespace {

// Adds the lengths of the entries before `index`: with lengths 10 and 25, entry 2 starts at 35.
// This holds for hits and chapter lines alike, as long as the area shows them joined with nothing
// between.
qsizetype start_of(const QStringList &hits, qsizetype index)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < index && i < hits.size(); ++i)
        start += hits[i].size();
    return start;
}

bool shows_hits(platform::Window *window, const ShownHits &shown)
{
    return shown.shown_as != 0 && platform::text_version(window, main_window::keys::result) == shown.shown_as;
}

// The hit under `at` whose line is a verse line, while the hits are shown.
std::optional<LocatedHit> chapter_hit(platform::Window *window, qsizetype at, const QStringList &hits,
                                      const ShownHits &shown)
{
    if (!shows_hits(window, shown))
        return std::nullopt;
    const std::optional<LocatedHit> hit = hit_at(hits, at);
    if (!hit || !chapter_and_verse(parse_hit(hits[hit->index]).line))
        return std::nullopt;
    return hit;
}

bool can_go_back(platform::Window *window, const QStringList &hits, const ShownHits &shown)
{
    return !hits.isEmpty() && shown.shown_as != 0 && !shows_hits(window, shown);
}

// The chapter's line for the hit's verse: the very line of the hit where the
// chapter still holds it, else the first line with the hit's reference.
std::optional<qsizetype> verse_line(const QStringList &chapter, QStringView line, QStringView reference)
{
    for (qsizetype i = 0; i < chapter.size(); ++i) {
        if (chapter[i] == line)
            return i;
    }
    for (qsizetype i = 0; i < chapter.size(); ++i) {
        const QString &candidate = chapter[i];
        // A reference that is only the start of a longer number must not match: "3:1" begins
        // "3:16", but the 6 after it rules that line out.
        const bool digit_follows = candidate.size() > reference.size() && candidate[reference.size()] >= u'0'
                                   && candidate[reference.size()] <= u'9';
        if (candidate.startsWith(reference) && !digit_follows)
            return i;
    }
    return std::nullopt;
}

} // namespace

void note_search(const platform::Event &event, quint64 version_before, const QStringList &multiple_results,
                 ShownHits &shown)
{
    shown = ShownHits{};
    // The search sets the result area's text once, to its hits or to the
    // no-results text, and not at all when the scratch file fails: hits
    // that were never shown are not there to come back to.
    const quint64 now = platform::text_version(event.window, main_window::keys::result);
    if (multiple_results.isEmpty() || now == version_before)
        return;
    shown.shown_as = now;
    shown.marks = platform::marks(event.window, main_window::keys::result);
}

void note_view(platform::Window *window, ShownHits &shown)
{
    // Once a chapter has taken the hits' place, its own scroll position must not overwrite the one
    // kept for them.
    if (shows_hits(window, shown))
        shown.left_at = platform::text_view(window, main_window::keys::result);
}

bool item_enabled(platform::Window *window, const QString &item, qsizetype at, const QStringList &multiple_results,
                  const ShownHits &shown)
{
    if (item == main_window::menu_items::show_in_chapter)
        return chapter_hit(window, at, multiple_results, shown).has_value();
    if (item == main_window::menu_items::back_to_the_hits)
        return can_go_back(window, multiple_results, shown);
    return true;
}

void on_show_in_chapter(const platform::Event &event, const QStringList &multiple_results, ShownHits &shown,
                        scripture::Reading reading)
{
    if (!event.at)
        return;
    const std::optional<LocatedHit> hit = chapter_hit(event.window, *event.at, multiple_results, shown);
    if (!hit)
        return;
    const Hit parts = parse_hit(multiple_results[hit->index]);
    const ChapterAndVerse verse = *chapter_and_verse(parts.line);
    const std::optional<QString> book = book_file(parts.display_name);
    if (!book)
        return;
    const std::optional<QStringList> chapter = scripture::show_chapter(event.window, *book, verse.chapter, reading);
    if (!chapter)
        return;
    // Set only after the chapter has opened, so a failed attempt leaves the way back unchanged,
    // but before the verse is looked for, so the hit is remembered even when no line matches.
    shown.left_from = hit->index;
    const std::optional<qsizetype> line = verse_line(*chapter, parts.line, verse.reference);
    if (!line)
        return;
    platform::select_in_middle(event.window, main_window::keys::result,
                               {start_of(*chapter, *line), chapter->at(*line).size()});
}

void on_back_to_the_hits(const platform::Event &event, const QStringList &multiple_results, ShownHits &shown)
{
    if (!can_go_back(event.window, multiple_results, shown))
        return;
    platform::set_text(event.window, main_window::keys::result, multiple_results.join(QString()));
    platform::set_marks(event.window, main_window::keys::result, shown.marks);
    platform::TextView view = shown.left_at;
    if (shown.left_from) {
        const qsizetype start = start_of(multiple_results, *shown.left_from);
        // The selection covers the whole hit, with its position at the start: a hit of 25 units
        // starting at 35 gets anchor 60 and position 35.
        view.anchor = start + multiple_results[*shown.left_from].size();
        view.position = start;
    }
    platform::set_text_view(event.window, main_window::keys::result, view);
    // The restored text has a new version; without recording it, shows_hits would stay false for
    // the hits just put back.
    shown.shown_as = platform::text_version(event.window, main_window::keys::result);
    // Cleared so that hits left some other way next time come back with the view in left_at.
    shown.left_from.reset();
}

} // namespace keyword_search
