/*
 * Takes the reader from a hit to its chapter and back again. The menu rule and the handlers share
 * the same two tests, so a command does nothing where its item is disabled. The state is kept in
 * LatestSearch: opening a chapter sets left_from, and coming back uses it once and clears it.
 */
#include "hit_navigation.h"

#include "windows/main_window.h"

namespace keyword_search {

namespace {

// The hit under `at` whose line is a verse line, while the hits are shown.
std::optional<qsizetype> chapter_hit(qsizetype at, const LatestSearch &latest)
{
    if (!latest.shown)
        return std::nullopt;
    const std::optional<qsizetype> hit = hit_at(latest, at);
    if (!hit || !chapter_and_verse(latest.hits[*hit].line))
        return std::nullopt;
    return hit;
}

bool can_go_back(const LatestSearch &latest)
{
    return !latest.hits.isEmpty() && latest.was_shown && !latest.shown;
}

} // namespace

bool item_enabled(const QString &item, qsizetype at, const LatestSearch &latest)
{
    if (item == main_window::menu_items::show_in_chapter)
        return chapter_hit(at, latest).has_value();
    if (item == main_window::menu_items::back_to_the_hits)
        return can_go_back(latest);
    return true;
}

void on_show_in_chapter(const platform::Event &event, LatestSearch &latest, scripture::Reading reading)
{
    if (!event.at)
        return;
    if (const std::optional<qsizetype> hit = chapter_hit(*event.at, latest))
        open_hit_in_chapter(event.window, latest, *hit, reading);
}

void on_back_to_the_hits(const platform::Event &event, LatestSearch &latest)
{
    if (!can_go_back(latest))
        return;
    // shown stays false until the text is in: the handler set by follow_result_area then returns
    // early, whereas with shown already true it would overwrite left_at with the view of the
    // chapter being replaced.
    platform::set_text(event.window, main_window::keys::result, hits_text(latest), latest.marks);
    platform::TextView view = latest.left_at;
    if (latest.left_from) {
        const qsizetype start = hit_start(latest, *latest.left_from);
        view.anchor = hit_start(latest, *latest.left_from + 1);
        view.position = start;
    }
    platform::set_text_view(event.window, main_window::keys::result, view);
    latest.shown = true;
    latest.left_from.reset();
}

} // namespace keyword_search
