#pragma once

#include "platform/gui.h"
#include "scripture/navigation.h"

#include <QString>
#include <QStringList>
#include <optional>

// From a hit of the latest search to its chapter, and back to the hits as
// the user left them. The hits are those `multiple_results` holds; nothing
// is searched again.
namespace keyword_search {

// What the result area showed of the latest search's hits, so that they can
// be shown again as they were.
struct ShownHits {
    quint64 shown_as = 0;                 // the result area's text version while it shows them; 0: never shown
    QList<platform::Span> marks{};        // the found words' marks the search gave them
    platform::TextView left_at{};         // where the user was in them when they were last in view
    std::optional<qsizetype> left_from{}; // the hit "show in chapter" left them from
};

// After each search event, `version_before` being the result area's text
// version before it: the hits shown before are forgotten, and when the search
// showed hits (the result area changed and `multiple_results` holds some)
// they become the ones to come back to.
void note_search(const platform::Event &event, quint64 version_before, const QStringList &multiple_results,
                 ShownHits &shown);

// Before each event of the main window is handled: while the result area
// shows the hits, where the user is in them, in case the event takes them
// away.
void note_view(platform::Window *window, ShownHits &shown);

// The rule of the result area's menu, with `at` a position in the text it
// shows. "show in chapter": the area shows the hits and `at` lies in a hit
// (its heading line or its line) whose line begins with a chapter number,
// ":" and a verse number. "back to the hits": the latest search showed hits
// and the area shows something else. Any other item: always.
bool item_enabled(platform::Window *window, const QString &item, qsizetype at, const QStringList &multiple_results,
                  const ShownHits &shown);

// "show in chapter": the chapter of the hit at the event's position, opened
// as a book choice and then a chapter choice open it (scripture::show_chapter,
// which sets `reading`), then the hit's verse line selected in the middle of
// the area; a chapter that no longer holds that verse is shown with nothing
// selected. A book file that cannot be read now gets the chapter choice's
// message, and nothing changes. Does nothing where the item is disabled.
void on_show_in_chapter(const platform::Event &event, const QStringList &multiple_results, ShownHits &shown,
                        scripture::Reading reading);

// "back to the hits", from the menu or its key: the hits again, exactly as
// the search showed them, with their marks, scrolled back to where the user
// was and with the hit they left from selected (else with the selection they
// left). Does nothing where the item is disabled.
void on_back_to_the_hits(const platform::Event &event, const QStringList &multiple_results, ShownHits &shown);

} // namespace keyword_search
