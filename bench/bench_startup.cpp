// The main window built and painted, and the home button, with a whole text
// of about 4.3 MB in the result area, inside one process whose toolkit is
// already up, on the offscreen platform, its fonts warm. This is not start-up
// as a person sees it: exec, linking, the toolkit's and the display's set-up
// and the window manager's maximising are all left out. That is timed from
// outside, beside a bare Qt program, by bench/e2e_startup.sh.

#include "app/home.h"
#include "app/loop.h"
#include "platform/gui.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "real_text.h"

#include <benchmark/benchmark.h>

namespace {

// The King James text when it has been imported, else a made-up text of the
// same size and shape.
QByteArray whole_text()
{
    QFile real(QDir(bench::text_folder()).filePath(scripture::text_folder::whole_text));
    if (real.open(QIODevice::ReadOnly))
        return real.readAll();
    QByteArray made;
    int verse = 0;
    for (; made.size() < 4'300'000; ++verse)
        made += QByteArray::number(verse / 30 + 1) + ":" + QByteArray::number(verse % 30 + 1)
                + " And it came to pass in those days, that there went out a decree from the king.\n";
    return made;
}

// Lets the event loop run until the result area holds `units` characters: a
// long text comes in by steps after the first paint, and the figures take
// them all in.
void until_whole(platform::Window *w, qsizetype units)
{
    harness::until_painted(w);
    QTextDocument *document = harness::area(w, main_window::keys::result)->document();
    while (document->characterCount() - 1 < units)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void main_window_in_process(benchmark::State &state)
{
    harness::Folder folder;
    harness::write_small_bible(folder);
    const QByteArray text = whole_text();
    const qsizetype units = QString::fromUtf8(text).size();
    folder.write(scripture::text_folder::whole_text, text);
    for (auto _ : state) {
        platform::Window *w = app::start();
        until_whole(w, units);
        state.PauseTiming();
        platform::close_all_windows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(text.size());
}

void home_button(benchmark::State &state)
{
    harness::Folder folder;
    harness::write_small_bible(folder);
    const QByteArray text = whole_text();
    const qsizetype units = QString::fromUtf8(text).size();
    folder.write(scripture::text_folder::whole_text, text);
    platform::Window *w = harness::start();
    auto *home = qobject_cast<QToolButton *>(harness::widget(w, main_window::keys::home));
    for (auto _ : state) {
        QTest::mouseClick(home, Qt::LeftButton);
        app::turn();
        until_whole(w, units);
    }
    platform::close_all_windows();
}

BENCHMARK(main_window_in_process)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(home_button)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Toolkit toolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
