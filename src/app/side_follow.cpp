#include "side_follow.h"

#include "app/state.h"
#include "keyword_search/hit_navigation.h"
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

// The hits the result area shows, each as its verse with its found words,
// and where each begins in the area's text. (The hits are held as the
// texts shown, "Display Name\nline", one after another.)
QList<side_by_side::Wanted> hit_verses(QList<qsizetype> *starts)
{
    QHash<QString, QString> files_by_name;
    for (const QString &file : BibleFileNames::files())
        files_by_name.insert(scripture::clean(file), file);
    QList<side_by_side::Wanted> wanted;
    const QList<platform::Span> &marks = state().shown_hits.marks;
    qsizetype at = 0;
    for (const QString &hit : std::as_const(state().multiple_results)) {
        const qsizetype split = hit.indexOf(u'\n');
        const qsizetype line_at = at + split + 1;
        const QStringView line = QStringView(hit).mid(split + 1);
        const QString file = files_by_name.value(hit.first(std::max<qsizetype>(split, 0)));
        const std::optional<scripture::verses::Place> place = side_by_side::place_of(line.trimmed());
        if (split >= 0 && !file.isEmpty() && place) {
            side_by_side::Wanted w{file, *place};
            for (const platform::Span &span : marks) {
                if (span.end() > line_at && span.start < line_at + line.size())
                    w.marks.append({span.start - line_at, span.length});
            }
            wanted.append(w);
            if (starts)
                starts->append(at);
        }
        at += hit.size();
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
    if (state().shown_hits.shown_as == version && !state().multiple_results.isEmpty()) {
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
    view.list = [importer = view.importer](QList<launcher::Entry> *entries, QString *why) {
        return launcher::list_entries(importer, entries, why);
    };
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
        // The hit's own road, from where it begins in the area's text.
        QList<qsizetype> starts;
        const QList<side_by_side::Wanted> hits = hit_verses(&starts);
        for (qsizetype i = 0; i < hits.size(); ++i) {
            if (hits[i].file == verse->file && hits[i].place == verse->place) {
                keyword_search::note_view(main, state().shown_hits);
                platform::Event at_hit{main, main_window::menu_items::show_in_chapter, {}, starts[i]};
                keyword_search::on_show_in_chapter(at_hit, state().multiple_results, state().shown_hits, reading);
                return;
            }
        }
        return;
    }
    const std::optional<QStringList> lines = scripture::show_chapter(main, verse->file, verse->place.chapter, reading);
    if (!lines)
        return;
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
