// "find every verse" of G2316 (θεός, 1,171 verses of the King James text)
// beside a search for "God": from the event (the button's press, the
// search's Return) until the count field has painted its new text, through
// the loop as the program runs it (the scratch file, the result area filled
// and marked). Between two rounds the field is given another text, so that
// each round paints it anew. Also the look-up behind the menu item: the
// numbers of the word under the pointer ("God" of John 3:16).
//
// The text folder is $VERSALOOM_TEXT, or the King James text the launcher
// imported, with its words' numbers; it is copied into a temporary folder
// first, so the scratch file is written there.

#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/original_word.h"
#include "platform/gui_internal.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/main_window.h"
#include "windows/word_window.h"

#include "real_text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

namespace {

platform::Window *g_window = nullptr;

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void search(const QString &key)
{
    scripture::results_file::empty();
    app::dispatch({g_window, main_window::keys::search, {{main_window::keys::search_box, key}}});
}

// Runs `event` and waits for the count field to paint.
void until_count_painted(const platform::Event &event)
{
    QWidget *count = harness::widget(g_window, main_window::keys::count);
    PaintWatch watch;
    count->installEventFilter(&watch);
    scripture::results_file::empty();
    app::dispatch(event);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    count->removeEventFilter(&watch);
}

void find_every_verse(benchmark::State &state)
{
    keyword_search::open_original_word(g_window, {QStringLiteral("G2316")}, app::state().word_view);
    const platform::Event press{app::state().word_view.window, word_window::keys::find(0), {}};
    QString count;
    qsizetype verses = 0;
    for (auto _ : state) {
        until_count_painted(press);
        state.PauseTiming();
        count = harness::line(g_window, main_window::keys::count)->text();
        verses = app::state().latest.hits.size();
        search(QStringLiteral("Godhead"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["verses"] = double(verses);
    state.SetLabel(count.toStdString());
}

void search_god(benchmark::State &state)
{
    const platform::Event enter{g_window, main_window::keys::search, {{main_window::keys::search_box, QStringLiteral("God")}}};
    qsizetype hits = 0;
    for (auto _ : state) {
        until_count_painted(enter);
        state.PauseTiming();
        hits = app::state().latest.hits.size();
        search(QStringLiteral("Godhead"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
}

// What the menu asks each time it opens on a word: the place of the word
// under the pointer in its book, and its numbers from the words record.
void numbers_under(benchmark::State &state)
{
    search(QStringLiteral("God so loved the world"));
    const qsizetype at = QStringLiteral("John\n3:16 For ").size();
    QStringList numbers;
    for (auto _ : state)
        numbers = keyword_search::numbers_under(g_window, at, app::state().passage, app::state().books);
    state.SetLabel(numbers.join(u' ').toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    harness::Folder folder;
    if (!bench::copy_text_into(folder.path(), "bench_word"))
        return 1;
    if (!QFile::exists(folder.file_path(scripture::text_folder::words_record))) {
        std::fprintf(stderr, "bench_word: the text has no record of its words' numbers; import it again "
                             "(versaloom-import --out DIR --force)\n");
        return 1;
    }
    g_window = harness::start();
    if (!g_window)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("find_every_verse/G2316", find_every_verse)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("search/God", search_god)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("numbers_under/God", numbers_under)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
