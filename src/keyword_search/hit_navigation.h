#pragma once

#include "keyword_search/latest_search.h"
#include "platform/gui.h"
#include "scripture/navigation.h"

#include <QString>

// From a hit of the latest search to its chapter, and back to the hits as
// the user left them. The hits are those `latest` holds; nothing is searched
// again.
namespace keyword_search {

// The rule of the result area's menu, with `at` a position in the text it
// shows. "show in chapter": the area shows the hits and `at` lies in a hit
// (its heading line or its line) whose line begins with a chapter number,
// ":" and a verse number. "back to the hits": the latest search showed hits
// and the area shows something else. Any other item: always.
bool item_enabled(const QString &item, qsizetype at, const LatestSearch &latest);

// "show in chapter": the hit at the event's position opened in its chapter
// (open_hit_in_chapter). Does nothing where the item is disabled.
void on_show_in_chapter(const platform::Event &event, LatestSearch &latest, scripture::Reading reading);

// "back to the hits", from the menu or its key: the hits again, exactly as
// the search showed them, with their marks, scrolled back to where the user
// was and with the hit they left from selected (else with the selection they
// left). Does nothing where the item is disabled.
void on_back_to_the_hits(const platform::Event &event, LatestSearch &latest);

} // namespace keyword_search
