// Texts side by side on real text: the window's update after a chapter
// choice of Psalm 119 (176 verses) and after a search for "love", with three
// texts, beside the same choice and search with the window closed. The
// update alone (the rows made from the three texts' book files, put in the
// table and painted) is timed too; it is to stay within 20 ms.
//
// The open text is the folder named by VERSALOOM_TEXT, by default the King
// James text the launcher imported. The two beside it are the World English
// and the Reina Valera texts, imported into a folder of the bench's own by
// this build tree's importer; where one is not installed, a copy of the
// open text stands in its place (the counter "copies" tells how many).

#include "app/loop.h"
#include "app/side_follow.h"
#include "app/state.h"
#include "platform/gui_internal.h"
#include "scripture/core/results_file.h"
#include "side_by_side/side_view.h"
#include "support/app_harness.h"
#include "windows/main_window.h"
#include "windows/side_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include "real_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <tuple>

namespace {

QString importer()
{
    // The bench sits in <build>/bench, the importer in <build>/tools/import.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/import/versaloom-import");
}

bool import(const QString &module, const QString &folder)
{
    QProcess run;
    run.start(importer(), {QStringLiteral("--out"), folder, QStringLiteral("--module"), module});
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

bool copy_folder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(dir.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

struct Texts {
    harness::Folder open; // the open text, a copy, where the program writes its scratch file
    QTemporaryDir others;
    QList<launcher::Entry> entries;
    int copies = 0;
    bool ready = false;
    QString why;

    Texts()
    {
        const QString source = bench::text_folder();
        if (source.isEmpty() || !QFileInfo::exists(QDir(source).filePath(harness::book_file("Psalms")))) {
            why = QStringLiteral("no text folder with the Psalms at \"%1\" (see VERSALOOM_TEXT)").arg(source);
            return;
        }
        const QDir dir(source);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                open.write(name, file.readAll());
        }
        launcher::Entry here;
        here.name = QStringLiteral("open");
        here.folder = open.path();
        entries.append(here);
        for (const QString &module : {QStringLiteral("WEB"), QStringLiteral("RV1909")}) {
            const QString folder = others.filePath(module);
            if (!QFileInfo(importer()).isExecutable() || !import(module, folder)) {
                ++copies;
                if (!copy_folder(source, folder)) {
                    why = QStringLiteral("%1 cannot be copied to %2").arg(source, folder);
                    return;
                }
            }
            launcher::Entry e;
            e.name = e.abbreviation = e.description = module;
            e.installed = e.imported = true;
            e.folder = folder;
            entries.append(e);
        }
        ready = true;
    }
};

Texts *g_texts = nullptr;

// The main window on Psalm 119, with the window of three texts open when
// asked.
platform::Window *psalm_119(bool side)
{
    platform::Window *w = harness::start();
    app::state().side.list = [](QList<launcher::Entry> *entries, QString *) {
        *entries = g_texts->entries;
        return true;
    };
    QDir().mkpath(g_texts->open.settings());
    QFile chosen(g_texts->open.settings() + QStringLiteral("/side-by-side"));
    if (chosen.open(QIODevice::WriteOnly))
        chosen.write("WEB\nRV1909\n");
    chosen.close();
    harness::choose(harness::selector(w, main_window::keys::books), QStringLiteral("Psalms"));
    app::turn();
    harness::choose(harness::selector(w, main_window::keys::chapters), QStringLiteral("119"));
    app::turn();
    if (side) {
        app::dispatch({w, main_window::menu_items::side_by_side, {}});
        harness::until_painted(w);
    }
    harness::until_painted(w);
    return w;
}

QTableView *rows_view()
{
    return qobject_cast<QTableView *>(harness::widget(app::state().side.window, side_window::keys::rows));
}

// Both windows painted, as the reader sees them after the turn.
void painted(platform::Window *w)
{
    harness::until_painted(w);
    if (app::state().side.window)
        rows_view()->viewport()->repaint();
}

// A search for "love" as the loop runs it, with the scratch file emptied
// before and after as the loop empties it.
void search_for_love(platform::Window *w)
{
    scripture::results_file::empty();
    app::dispatch({w, main_window::keys::search, {{main_window::keys::search_box, QStringLiteral("love")}}});
    scripture::results_file::empty();
}

// The chapter choice of Psalm 119 as the loop takes it (the click untimed).
void chapter_choice(benchmark::State &state)
{
    platform::Window *w = psalm_119(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        harness::choose(harness::selector(w, main_window::keys::chapters), QStringLiteral("119"));
        app::state().side.shown.clear(); // the same chapter again is made anew
        state.ResumeTiming();
        app::turn();
        painted(w);
    }
    if (app::state().side.window)
        state.counters["rows"] = rows_view()->model()->rowCount();
    state.counters["copies"] = g_texts->copies;
    platform::close_all_windows();
}

// A search for "love" as the loop runs it.
void search_love(benchmark::State &state)
{
    platform::Window *w = psalm_119(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        app::state().side.shown.clear();
        state.ResumeTiming();
        search_for_love(w);
        painted(w);
    }
    if (app::state().side.window)
        state.counters["rows"] = rows_view()->model()->rowCount();
    platform::close_all_windows();
}

// The window's update alone, after the chapter choice or the search: the
// rows made anew, put in the table and painted.
void update_only(benchmark::State &state)
{
    platform::Window *w = psalm_119(true);
    if (state.range(0) == 1)
        search_for_love(w);
    for (auto _ : state) {
        state.PauseTiming();
        app::state().side.shown.clear();
        state.ResumeTiming();
        side_by_side::follow(app::state().side, app::main_view(w));
        rows_view()->viewport()->repaint();
    }
    state.counters["rows"] = rows_view()->model()->rowCount();
    platform::close_all_windows();
}

// The rows alone, the pure function the window's update begins with.
void rows_only(benchmark::State &state)
{
    platform::Window *w = psalm_119(true);
    if (state.range(0) == 1)
        search_for_love(w);
    const side_by_side::MainView shown = app::main_view(w);
    QList<side_by_side::Wanted> wanted = shown.hits;
    if (state.range(0) == 0)
        wanted = side_by_side::chapter_verses(g_texts->open.path(), harness::book_file("Psalms"), 119);
    qsizetype rows = 0;
    for (auto _ : state)
        rows = side_by_side::table(app::state().side.texts, wanted).rows.size();
    state.counters["rows"] = double(rows);
    platform::close_all_windows();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Toolkit toolkit(argc, argv);
    Texts texts;
    g_texts = &texts;
    benchmark::Initialize(&argc, argv);
    if (!texts.ready) {
        std::fprintf(stderr, "bench_side_by_side: skipped, %s\n", qPrintable(texts.why));
        return 0;
    }
    // side: 0 the window closed, 1 open with three texts; love: 0 after
    // the chapter choice, 1 after the search.
    for (auto [name, run, arg] :
         {std::tuple{"chapter_choice/psalm_119", &chapter_choice, "side"},
          std::tuple{"search/love", &search_love, "side"}, std::tuple{"side_update_only", &update_only, "love"},
          std::tuple{"side_rows_only", &rows_only, "love"}})
        benchmark::RegisterBenchmark(name, run)
            ->ArgNames({arg})
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
