// "hits by book" on the whole King James text, after a search for "a" (about
// 31,000 hits in all 66 books) and for "love": the window opened from the
// result area's menu until its chart is painted; the open window redrawn for
// a new search (the hits counted, the bars and the table filled, the bars
// painted); one book's chapters; and the parts on their own (the counting,
// the painting).
//
// The text folder is $VERSALOOM_TEXT, or the King James text the launcher imported; it is
// copied into a temporary folder first, so the scratch file is written there.

#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/hits_by_book.h"
#include "platform/bar_chart.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"

#include "real_text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

platform::Window *g_window = nullptr;


// The search for `key`, through the loop, so that the hit list and the range
// are what the window works from.
void search(const QString &key)
{
    scripture::results_file::empty();
    app::dispatch({g_window, main_window::keys::search, {{main_window::keys::search_box, key}}});
}

platform::internal::BarCanvas *canvas()
{
    return static_cast<platform::internal::BarChart *>(
               harness::widget(app::state().hits_view.window, hits_window::keys::chart))
        ->canvas();
}

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void close_hits()
{
    if (platform::Window *hits = app::state().hits_view.window)
        app::dispatch({hits, std::nullopt, {}});
}

// The menu item's event to the chart on screen: the window built beside the
// main window, the hits counted, the bars and the table filled, and the
// first paint of the drawing.
void open_window(benchmark::State &state, const QString &key)
{
    search(key);
    close_hits();
    const platform::Event event{g_window, main_window::menu_items::hits_by_book, {}};
    for (auto _ : state) {
        app::dispatch(event);
        PaintWatch watch;
        canvas()->installEventFilter(&watch);
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        canvas()->removeEventFilter(&watch);
        close_hits();
        state.ResumeTiming();
    }
    state.counters["hits"] = double(app::state().latest.hits.size());
}

// The open window after a new search: what the search handler's row adds to
// the search, counting, filling and painting.
void redraw(benchmark::State &state, const QString &key)
{
    search(key);
    close_hits();
    app::dispatch({g_window, main_window::menu_items::hits_by_book, {}});
    QCoreApplication::processEvents();
    for (auto _ : state) {
        keyword_search::follow_latest(app::state().latest, app::state().hits_view);
        canvas()->repaint();
    }
    state.counters["bars"] = double(canvas()->chart().bars.size());
    close_hits();
}

// A book's bar opened: its chapters counted, filled and painted. The book
// with the most hits, so the most chapters to fill for the key.
void chapters(benchmark::State &state, const QString &key)
{
    search(key);
    close_hits();
    app::dispatch({g_window, main_window::menu_items::hits_by_book, {}});
    QCoreApplication::processEvents();
    const QList<keyword_search::BookHits> books =
        keyword_search::hits_per_book(app::state().latest.hits, app::state().files);
    const auto most =
        std::max_element(books.cbegin(), books.cend(), [](const auto &a, const auto &b) { return a.hits < b.hits; });
    const QString name = canvas()->chart().bars[int(most - books.cbegin())].label;
    platform::Window *hits = app::state().hits_view.window;
    const platform::Event opened{hits, hits_window::keys::chart, {{hits_window::keys::chart, name}}};
    for (auto _ : state) {
        app::dispatch(opened);
        canvas()->repaint();
        state.PauseTiming();
        keyword_search::on_all_books(app::state().latest, app::state().hits_view);
        state.ResumeTiming();
    }
    state.SetLabel(name.toStdString());
    close_hits();
}

void counting(benchmark::State &state, const QString &key)
{
    search(key);
    qsizetype books = 0;
    for (auto _ : state)
        books = keyword_search::hits_per_book(app::state().latest.hits, app::state().files).size();
    state.counters["books"] = double(books);
}

void painting(benchmark::State &state, const QString &key)
{
    search(key);
    close_hits();
    app::dispatch({g_window, main_window::menu_items::hits_by_book, {}});
    QCoreApplication::processEvents();
    for (auto _ : state)
        canvas()->repaint();
    close_hits();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    harness::Folder folder;
    if (!bench::copy_text_into(folder.path(), "bench_hits"))
        return 1;
    g_window = harness::start();
    if (!g_window)
        return 1;
    // The long-search warning of "a" is answered with OK.
    harness::PopupAnswerer answer(QStringLiteral("OK"));

    benchmark::Initialize(&argc, argv);
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("love")}) {
        const std::string k = key.toStdString();
        benchmark::RegisterBenchmark(("hits_open/" + k).c_str(), open_window, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("hits_redraw/" + k).c_str(), redraw, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("hits_chapters/" + k).c_str(), chapters, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("hits_count/" + k).c_str(), counting, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("hits_paint/" + k).c_str(), painting, key)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
