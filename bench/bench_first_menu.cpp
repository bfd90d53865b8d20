// The first right-click of a run on the result area, from the click to its
// menu on the screen. The menu offers "texts side by side" only when another
// text is installed, which the importer's listing tells. Timed a reader's
// pause (1 s) after the main window's first frame, the usual case, and right
// after that frame, when the listing has not answered yet; each with the
// listing started by the program a little after its first frame (ahead: 1)
// and with the listing left to the menu itself (ahead: 0, as it was before
// the program started it on its own).
//
// The text is the folder named by VERSALOOM_TEXT, by default the King James
// text the launcher imported, copied into a folder of the bench's own; the
// texts listed are those installed on this machine, through this build
// tree's importer.

#include "app/loop.h"
#include "app/state.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "support/folder.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include "real_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Notes when a menu first shows.
struct MenuShown : QObject {
    QElapsedTimer *clock = nullptr;
    qint64 at = -1;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (at < 0 && e->type() == QEvent::Show && qobject_cast<QMenu *>(o))
            at = clock->nsecsElapsed();
        return false;
    }
};

void first_menu(benchmark::State &state)
{
    const int pause = int(state.range(0));
    const bool ahead = state.range(1) != 0;
    for (auto _ : state) {
        platform::Window *w = harness::start();
        if (!ahead)
            app::state().side.list_ahead = {};
        harness::until_painted(w);
        QCoreApplication::processEvents(); // the first frame's own turn
        if (pause > 0)
            QTest::qWait(pause);
        QElapsedTimer clock;
        MenuShown shown;
        shown.clock = &clock;
        qApp->installEventFilter(&shown);
        clock.start();
        const QStringList offered =
            harness::choose_menu_item(harness::widget(w, main_window::keys::result), QString());
        qApp->removeEventFilter(&shown);
        if (shown.at < 0 || !offered.contains(main_window::menu_items::side_by_side)) {
            state.SkipWithError("no menu with \"texts side by side\" showed");
            break;
        }
        state.SetIterationTime(double(shown.at) / 1e9);
        platform::close_all_windows();
        app::reset_state(); // the listing, should it still run, stopped
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Toolkit toolkit(argc, argv);
    harness::Folder folder;
    benchmark::Initialize(&argc, argv);
    if (!bench::copy_text_into(folder.path(), "bench_first_menu"))
        return 0;
    benchmark::RegisterBenchmark("first_right_click/menu_shown", first_menu)
        ->ArgNames({"pause_ms", "ahead"})
        ->ArgsProduct({{1000, 0}, {0, 1}})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
