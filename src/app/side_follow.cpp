/*
 * Works out from the shared state and the result area's text version what the main window shows,
 * and takes a clicked row back there. Both directions go through hit_verses, which turns the
 * latest search's hits into verse places, so a clicked row is compared with places derived the
 * same way as the view's.
 */
#include "side_follow.h"

#include "app/state.h"
#include "keyword_search/latest_search.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/navigation.h"
#include "side_by_side/rows.h"
#include "windows/main_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace app {

namespace {

// The latest search's hits, each as its verse with its found words (the
// marks of the result area's text, counted in the hit's line).
QList<side_by_side::Wanted> hit_verses(QList<qsizetype> *indexes)
{
    const keyword_search::LatestSearch &latest = state().latest;
    const QStringList shown = keyword_search::multiple_results(latest);
    QList<side_by_side::Wanted> wanted;
    for (qsizetype i = 0; i < latest.hits.size(); ++i) {
        const keyword_search::FoundLine &hit = latest.hits[i];
        QStringView line(hit.line);
        if (line.endsWith(u'\n'))
            line.chop(1);
        const std::optional<scripture::verses::Place> place = side_by_side::place_of(line);
        if (!place)
            continue;
        // Where the hit's line begins in the area's text: after its book's name.
        const qsizetype line_at = keyword_search::hit_start(latest, i) + shown[i].indexOf(u'\n') + 1;
        side_by_side::Wanted w{hit.file, *place};
        // A mark belongs to the hit when the two half-open ranges overlap; its start is then
        // counted from the line. With line_at 108, a span at 112 of length 4 becomes {4, 4}.
        for (const platform::Span &span : latest.marks) {
            if (span.end() > line_at && span.start < line_at + hit.line.size())
                w.marks.append({span.start - line_at, span.length});
        }
        wanted.append(w);
        // Hits without a place are skipped, so positions in the two lists can differ: if only hits
        // 0 and 2 have one, wanted[1] goes with index 2.
        if (indexes)
            indexes->append(i);
    }
    return wanted;
}

} // namespace

side_by_side::MainView main_view(platform::Window *main)
{
    using Kind = side_by_side::MainView::Kind;
    side_by_side::MainView view;
    const quint64 version = platform::text_version(main, main_window::keys::result);
    view.shown_as = version;
    const scripture::Passage &passage = state().passage;
    // Shown hits come first. A passage or the whole text counts only while its recorded version
    // equals the area's present one; if nothing matches, the view keeps its default kind.
    if (state().latest.shown && !state().latest.hits.isEmpty()) {
        view.kind = Kind::hits;
        view.hits = hit_verses(nullptr);
    } else if (passage.shown_as == version && !passage.file.isEmpty()) {
        view.file = side_by_side::catalogue_file(passage.file);
        if (!passage.chapter) {
            view.kind = Kind::book;
            view.top = platform::text_view(main, main_window::keys::result).top;
        } else {
            view.chapter = *passage.chapter;
            view.kind = passage.line ? Kind::verse : Kind::chapter;
            view.line = passage.line.value_or(0);
        }
    } else if (state().whole_text_as == version) {
        view.kind = Kind::whole_text;
        view.top = platform::text_view(main, main_window::keys::result).top;
    }
    return view;
}

void prepare_side_view(side_by_side::SideView &view)
{
    // Installed, the importer stands beside the program, as the launcher
    // finds it; in a build folder it is where the build made it.
    view.importer = QCoreApplication::applicationDirPath() + QStringLiteral("/versaloom-import");
    if (!QFileInfo(view.importer).isExecutable())
        view.importer = QStringLiteral(VERSALOOM_IMPORTER_FILE);
    side_by_side::list_through(view, view.importer);
}

void on_side_row(const platform::Event &event)
{
    side_by_side::SideView &side = state().side;
    const std::optional<side_by_side::Wanted> verse = side_by_side::verse_of_row(event, side);
    platform::Window *main = side.main;
    if (!verse || !main)
        return;
    scripture::Reading reading{state().combo, state().fileFromUser, state().chapterFromUser, state().passage};
    if (main_view(main).kind == side_by_side::MainView::Kind::hits) {
        // The hit's own road to its chapter.
        QList<qsizetype> indexes;
        const QList<side_by_side::Wanted> hits = hit_verses(&indexes);
        // The first hit with the row's file and place is opened, through its index in the latest
        // search; with no match, the main window stays as it is.
        for (qsizetype i = 0; i < hits.size(); ++i) {
            if (hits[i].file == verse->file && hits[i].place == verse->place) {
                keyword_search::open_hit_in_chapter(main, state().latest, indexes[i], reading);
                return;
            }
        }
        return;
    }
    const std::optional<QStringList> lines = scripture::show_chapter(main, verse->file, verse->place.chapter, reading);
    if (!lines)
        return;
    // Offset of the current line in the chapter's text, summed from untrimmed lengths: after lines
    // of 20 and 30 characters the third starts at 50. Trimming serves only the comparison, since
    // counting trimmed lengths would shift the selection.
    qsizetype at = 0;
    for (const QString &line : *lines) {
        if (side_by_side::place_of(QStringView(line).trimmed()) == std::optional(verse->place)) {
            platform::select_in_middle(main, main_window::keys::result, {at, line.size()});
            return;
        }
        at += line.size();
    }
}

} // namespace app
