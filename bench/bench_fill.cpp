// What filling the result area and marking it cost as the text grows: the
// hits of "the" on the King James text (some 28,000 of them, 4.4 MB) shown
// once, twice, four and eight times over, through the real main window on the
// offscreen platform. Each figure runs from the call that changes the area to
// the area painted with the whole of it taken in, so that a text that comes
// in by steps is timed to its last step. Linear in what is shown, 8x the
// hits take 8x the time.
//
// The text folder is $VERSALOOM_TEXT, or the King James text the launcher imported; it is
// copied into a temporary folder first.

#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/core/found_marks.h"
#include "platform/gui.h"
#include "scripture/core/bible_file_names.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include "real_text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <cstdio>

namespace {

platform::Window *g_window = nullptr;
QList<keyword_search::FoundLine> g_hits; // of "the", once


QList<keyword_search::FoundLine> hits_times(int times)
{
    QList<keyword_search::FoundLine> hits;
    for (int i = 0; i < times; ++i)
        hits += g_hits;
    return hits;
}

// Lets the event loop run until the area holds `units` characters (its
// steps, when it takes a text in steps) and has been painted.
void until_whole(qsizetype units)
{
    QTextDocument *document = harness::area(g_window, main_window::keys::result)->document();
    while (document->characterCount() - 1 < units)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    harness::until_painted(g_window);
}

void fill(benchmark::State &state)
{
    const QList<keyword_search::FoundLine> hits = hits_times(int(state.range(0)));
    const QString text = keyword_search::joined_hits(hits);
    for (auto _ : state) {
        platform::set_text(g_window, main_window::keys::result, text);
        until_whole(text.size());
        state.PauseTiming();
        platform::set_text(g_window, main_window::keys::result, QString());
        harness::until_painted(g_window);
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits.size());
}

void mark(benchmark::State &state)
{
    const QList<keyword_search::FoundLine> hits = hits_times(int(state.range(0)));
    const QString text = keyword_search::joined_hits(hits);
    platform::set_text(g_window, main_window::keys::result, text);
    until_whole(text.size());
    for (auto _ : state) {
        platform::set_marks(g_window, main_window::keys::result,
                            keyword_search::hit_marks(hits, QStringLiteral("the")));
        harness::until_painted(g_window);
        state.PauseTiming();
        platform::set_marks(g_window, main_window::keys::result, {});
        harness::until_painted(g_window);
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    harness::Folder folder;
    if (!bench::copy_text_into(folder.path(), "bench_fill"))
        return 1;

    g_window = harness::start();
    if (!g_window)
        return 1;
    // The hits as the search gives them.
    QLineEdit *box = harness::line(g_window, main_window::keys::search_box);
    box->setText(QStringLiteral("the"));
    QTest::keyClick(box, Qt::Key_Return);
    harness::turn();
    g_hits = app::state().latest.hits;

    benchmark::Initialize(&argc, argv);
    for (auto *bench : {benchmark::RegisterBenchmark("fill/the", fill), benchmark::RegisterBenchmark("mark/the", mark)})
        bench->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
