// A book, a chapter and a verse choice on Psalms, the largest book, through
// the real loop turn and handlers and an offscreen main window, timed from
// the turn that takes the choice to the result area painted again; a book
// made of one very long line; and from a hit to its chapter and back:
// "show in chapter" on a verse of Psalm 119 beside the chapter choice, and
// "back to the hits" for the 27,997 hits of "the" beside the search's own
// filling of the result area with them.
//
// The text is the folder named by VERSALOOM_TEXT, by default the King James
// text in the King James text the launcher imported. When that folder is missing it is
// made with the importer of this build tree, if there is one; otherwise the
// bench says why and measures nothing.

#include "app/home.h"
#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/core/found_marks.h"
#include "platform/gui_internal.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>

#include "real_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <utility>

namespace {

// The folder holding the Psalms, imported first when it is missing; empty,
// with the reason in `why`, when there is no text to measure on.
QString ensure_text(QString *why)
{
    const QString named = bench::text_folder();
    const QString folder = named.isEmpty() ? text_home::legacy_folder() : named;
    const QString psalms = harness::book_file(QStringLiteral("Psalms"));
    if (QFileInfo::exists(QDir(folder).filePath(psalms)))
        return folder;
    // The bench sits in <build>/bench, the importer in <build>/tools/import.
    const QString importer =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/import/versaloom-import");
    if (!QFileInfo(importer).isExecutable()) {
        *why = QStringLiteral("no text folder at %1 and no importer at %2 to make one").arg(folder, importer);
        return {};
    }
    std::fprintf(stderr, "bench_navigation: importing the text into %s\n", qPrintable(folder));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(importer, {QStringLiteral("--out"), folder});
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        *why = QStringLiteral("the importer could not make %1 (exit status %2)").arg(folder).arg(run.exitCode());
        return {};
    }
    if (!QFileInfo::exists(QDir(folder).filePath(psalms))) {
        *why = QStringLiteral("the importer left no %1 in %2").arg(psalms, folder);
        return {};
    }
    return folder;
}

// A copy of the text folder to work in, so that the scratch file the
// program writes lands in a folder of the bench's own.
struct Text {
    harness::Folder folder;
    bool ready = false;
    QString why;
    qint64 psalms_bytes = 0;

    Text()
    {
        const QString source = ensure_text(&why);
        if (source.isEmpty())
            return;
        const QDir dir(source);
        for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                why = QStringLiteral("%1 cannot be read").arg(file.fileName());
                return;
            }
            folder.write(name, file.readAll());
        }
        psalms_bytes = QFileInfo(folder.file_path(harness::book_file(QStringLiteral("Psalms")))).size();
        ready = true;
    }
};

// Made in main, inside the toolkit's lifetime: its folder closes the
// program's windows when it goes.
Text *g_text = nullptr;

Text &text()
{
    return *g_text;
}

// The user's click on the entry is not the program's work: it is made with
// the clock stopped, and the turn that takes it is timed.
void choose_and_turn(benchmark::State &state, platform::Window *w, const QString &key, const QString &entry)
{
    state.PauseTiming();
    harness::choose(harness::selector(w, key), entry);
    state.ResumeTiming();
    app::turn();
    harness::until_painted(w);
}

// The main window with Psalms chosen, and chapter 119 when asked: the
// starting point of each benchmark.
platform::Window *psalms_open(bool with_chapter)
{
    platform::Window *w = harness::start();
    harness::choose(harness::selector(w, main_window::keys::books), QStringLiteral("Psalms"));
    app::turn();
    if (with_chapter) {
        harness::choose(harness::selector(w, main_window::keys::chapters), QStringLiteral("119"));
        app::turn();
    }
    harness::until_painted(w);
    return w;
}

// The whole of Psalms into the result area and 150 chapters into the chapter
// selector.
void book_choice(benchmark::State &state)
{
    platform::Window *w = psalms_open(false);
    for (auto _ : state)
        choose_and_turn(state, w, main_window::keys::books, QStringLiteral("Psalms"));
    state.counters["book_bytes"] = double(text().psalms_bytes);
    state.counters["chapters"] = harness::selector(w, main_window::keys::chapters)->count();
    platform::close_all_windows();
}

// Psalm 119, the longest chapter: 176 lines through the scratch file.
void chapter_choice(benchmark::State &state)
{
    platform::Window *w = psalms_open(false);
    for (auto _ : state)
        choose_and_turn(state, w, main_window::keys::chapters, QStringLiteral("119"));
    state.counters["verses"] = harness::selector(w, main_window::keys::verses)->count();
    platform::close_all_windows();
}

// The last verse of Psalm 119: the whole book is read again for one line.
void verse_choice(benchmark::State &state)
{
    platform::Window *w = psalms_open(true);
    for (auto _ : state)
        choose_and_turn(state, w, main_window::keys::verses, QStringLiteral("176"));
    state.counters["line_chars"] = double(harness::area(w, main_window::keys::result)->toPlainText().size());
    platform::close_all_windows();
}

// A search as the loop runs it, with the scratch file emptied first as the
// loop empties it.
void search_for(platform::Window *w, const QString &key)
{
    scripture::results_file::empty();
    app::dispatch({w, main_window::keys::search, {{main_window::keys::search_box, key}}});
    scripture::results_file::empty();
}

// Alt+Left as the user presses it.
void press_back(platform::Window *w)
{
    harness::activate(platform::widget_of(w));
    harness::press(Qt::Key_Left, Qt::AltModifier);
}

// Psalm 119 chosen in the hits' place, untimed.
void chapter_in_between(benchmark::State &state, platform::Window *w)
{
    state.PauseTiming();
    harness::choose(harness::selector(w, main_window::keys::chapters), QStringLiteral("119"));
    app::turn();
    harness::until_painted(w);
    state.ResumeTiming();
}

// "show in chapter" on the one hit for "lamp unto my feet", Psalm 119:105:
// the right-click on its line and the click on the item with the clock
// stopped, as for the choices above, and the turn that takes it timed; the
// hits come back between the runs, untimed.
void show_in_chapter(benchmark::State &state)
{
    platform::Window *w = psalms_open(false);
    search_for(w, QStringLiteral("lamp unto my feet"));
    QPlainTextEdit *area = harness::area(w, main_window::keys::result);
    for (auto _ : state) {
        state.PauseTiming();
        if (harness::result_of(w).startsWith(QStringLiteral("119:"))) {
            press_back(w);
            app::turn();
        }
        QTextCursor on_line(area->document());
        on_line.setPosition(int(harness::result_of(w).indexOf(u'\n') + 3));
        const QPoint at = area->cursorRect(on_line).center();
        harness::choose_from_menu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->viewport()->mapToGlobal(at));
                QCoreApplication::sendEvent(area->viewport(), &event);
            },
            main_window::menu_items::show_in_chapter);
        state.ResumeTiming();
        app::turn();
        harness::until_painted(w);
    }
    state.counters["verses"] = harness::selector(w, main_window::keys::verses)->count();
    state.counters["selected"] = double(area->textCursor().selectedText().size());
    platform::close_all_windows();
}

// The hits of "the": once searched, then each run a chapter shown in their
// place and Alt+Left pressed (untimed), and the turn that takes the key
// timed to the area painted.
void back_to_the_hits(benchmark::State &state)
{
    platform::Window *w = psalms_open(false);
    search_for(w, QStringLiteral("the"));
    for (auto _ : state) {
        chapter_in_between(state, w);
        state.PauseTiming();
        press_back(w);
        state.ResumeTiming();
        app::turn();
        harness::until_painted(w);
    }
    state.counters["hits"] = double(app::state().latest.hits.size());
    platform::close_all_windows();
}

// The search's own filling of the result area with the same hits, as it
// does it once their text has been read back from the scratch file: the
// text, the marks worked out and set, the count message, to the area
// painted.
void search_fill(benchmark::State &state)
{
    platform::Window *w = psalms_open(false);
    const QString key = QStringLiteral("the");
    search_for(w, key);
    const QList<keyword_search::FoundLine> hits = app::state().latest.hits;
    const QString shown = keyword_search::joined_hits(hits);
    for (auto _ : state) {
        chapter_in_between(state, w);
        platform::set_text(w, main_window::keys::result, shown);
        platform::set_marks(w, main_window::keys::result, keyword_search::hit_marks(hits, key));
        platform::set_text(w, main_window::keys::count, QStringLiteral("%1 results found for 'the'").arg(hits.size()));
        harness::until_painted(w);
    }
    state.counters["hits"] = double(hits.size());
    platform::close_all_windows();
}

// A book file of one line of `state.range(0)` megabytes without a space (Jude
// made so in the bench's copy): the book choice that once held the window for
// most of a minute a megabyte.
void long_line_book(benchmark::State &state)
{
    const QByteArray line = "1:1 " + QByteArray(qsizetype(state.range(0)) << 20, 'x') + "\n";
    text().folder.write(harness::book_file(QStringLiteral("Jude")), line);
    platform::Window *w = harness::start();
    harness::choose(harness::selector(w, main_window::keys::books), QStringLiteral("Jude"));
    app::turn();
    harness::until_painted(w);
    for (auto _ : state)
        choose_and_turn(state, w, main_window::keys::books, QStringLiteral("Jude"));
    state.counters["line_bytes"] = double(line.size());
    platform::close_all_windows();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Toolkit toolkit(argc, argv);
    Text shared;
    g_text = &shared;
    benchmark::Initialize(&argc, argv);
    if (!shared.ready) {
        std::fprintf(stderr, "bench_navigation: skipped, %s\n", qPrintable(shared.why));
        return 0;
    }
    for (auto [name, run] : {std::pair{"book_choice", &book_choice}, std::pair{"chapter_choice", &chapter_choice},
                             std::pair{"verse_choice", &verse_choice}})
        benchmark::RegisterBenchmark(name, run)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    for (auto [name, run] :
         {std::pair{"show_in_chapter", &show_in_chapter}, std::pair{"back_to_the_hits/the", &back_to_the_hits},
          std::pair{"search_fill/the", &search_fill}})
        benchmark::RegisterBenchmark(name, run)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("long_line_book_MB", &long_line_book)
        ->Arg(1)
        ->Arg(16)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
