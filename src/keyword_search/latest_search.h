#pragma once

#include "keyword_search/core/hits.h"
#include "platform/gui.h"
#include "scripture/navigation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The latest search: what it looked for, where, what it found and how the
// result area shows it. It is one value in the program's state, filled by the
// search (or by whatever puts hits there in its place) and read by everyone
// after it: "show in chapter", "back to the hits", "hits by book", the count
// and the scratch file's text are all made from it.
namespace keyword_search {

struct HitsView;

// The latest search, the one value everything after it reads.
struct LatestSearch {
    QString key;                          // what was searched: the search box's text; for a word's verses "G26"
    QString count_text{};                 // what the count field says of them ("3 results found for 'love'")
    QStringList range{};                  // the book files searched, in order
    QList<FoundLine> hits{};              // in range order, then line order
    QList<platform::Span> marks{};        // marks in hits_text(): the found words (or the rendering words)
    bool shown = false;                   // the result area shows exactly these hits now
    bool was_shown = false;               // the result area has shown them: they can be shown again
    platform::TextView left_at{};         // where the reader was in them when last in view
    std::optional<qsizetype> left_from{}; // the hit "show in chapter" or a chart bar left them from
};

// The texts made from it, in this one place: each hit as "Display Name\nline",
// and all of them joined (what the scratch file and the result area hold).
QStringList multiple_results(const LatestSearch &latest);
QString hits_text(const LatestSearch &latest);

// The hit holding unit `position` of hits_text(latest), by index; nothing
// outside (see hit_at in hits.h for the text's end).
std::optional<qsizetype> hit_at(const LatestSearch &latest, qsizetype position);
// Where hit `index` starts in hits_text(latest).
qsizetype hit_start(const LatestSearch &latest, qsizetype index);

// Has `latest` follow the result area of the main window: when its text is
// replaced while it shows the hits, where the reader was in them is kept
// (`left_at`) and they are no longer `shown`. Once, when the main window is
// made.
void follow_result_area(platform::Window *main, LatestSearch &latest);

// Puts `latest` in the main window as a search's hits are put there: each hit
// appended to the scratch file (one opening per hit), the file read back and
// shown in the result area with `latest.marks` (the no-results text when there
// are no hits), the count field set to `latest.count_text`, the "hits by
// book" window `view` (if open) following, and `into` made `latest`, `shown`
// when it holds hits. The scratch file is expected to be empty when this
// starts, and is emptied again before any popup. A scratch file that cannot
// be written or read back is reported in a popup, the area and count keep
// what they showed, `into` takes `latest` all the same but not shown (it
// cannot be come back to), and false is returned.
bool show_latest(platform::Window *main, LatestSearch latest, LatestSearch &into, HitsView &view);

// show_latest's part after the appends, for hits already appended to the
// scratch file (the search appends them while it searches): `failure`, when
// not empty, is why they are not all there. Gives why they cannot be shown
// (empty: they are), and leaves the emptying of the file and the popup to the
// caller.
QString show_appended(platform::Window *main, LatestSearch latest, LatestSearch &into, HitsView &view, QString failure);

// One road from a hit to its chapter (used by "show in chapter" and the
// chart's bars): the chapter of hit `index` (the number before its line's
// ":") opened through the chapter road (scripture::show_chapter, which sets
// `reading`), "back to the hits" then coming back to that hit, and the
// chapter's line for the hit's verse selected in the middle of the result
// area: the very line of the hit where the chapter still holds it, else the
// first line with the hit's chapter and verse reference; nothing selected
// when neither is there. With `into_view`, the main window is brought into
// view (not to the keyboard) before the selection is made. A book file that
// cannot be read now gets the chapter road's message, nothing changes, and
// false is returned; false too for a hit whose line has no chapter.
bool open_hit_in_chapter(platform::Window *main, LatestSearch &latest, qsizetype index, scripture::Reading reading,
                         bool into_view = false);

} // namespace keyword_search
