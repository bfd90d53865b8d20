// Start-up to the first painted main window, and the home button, with a
// whole text of about 4.3 MB in the result area.

#include "app/home.h"
#include "app/loop.h"
#include "platform/gui.h"
#include "scripture/core/text_folder.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

// The King James text when it has been imported, else a made-up text of the
// same size and shape.
QByteArray whole_text()
{
    QString folder = qEnvironmentVariable("VERSALOOM_TEXT");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/versaloom/kjv");
    QFile real(QDir(folder).filePath(scripture::text_folder::whole_text));
    if (real.open(QIODevice::ReadOnly))
        return real.readAll();
    QByteArray made;
    int verse = 0;
    for (; made.size() < 4'300'000; ++verse)
        made += QByteArray::number(verse / 30 + 1) + ":" + QByteArray::number(verse % 30 + 1)
                + " And it came to pass in those days, that there went out a decree from the king.\n";
    return made;
}

void startup_to_first_paint(benchmark::State &state)
{
    harness::Folder folder;
    harness::write_small_bible(folder);
    const QByteArray text = whole_text();
    folder.write(scripture::text_folder::whole_text, text);
    for (auto _ : state) {
        platform::Window *w = app::start();
        harness::until_painted(w);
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
    folder.write(scripture::text_folder::whole_text, whole_text());
    platform::Window *w = harness::start();
    auto *home = qobject_cast<QToolButton *>(harness::widget(w, main_window::keys::home));
    for (auto _ : state) {
        QTest::mouseClick(home, Qt::LeftButton);
        app::turn();
        harness::until_painted(w);
    }
    platform::close_all_windows();
}

BENCHMARK(startup_to_first_paint)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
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
