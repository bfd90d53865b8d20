// Three data races planted on purpose, each on a plain int, each through the
// program's own threads (a task, the workers) and each with the toolkit's
// frames on the main thread's stack, as every race of the program would
// have: from the toolkit's event loop, and from a button's signal. Built only
// in the ThreadSanitizer build, and run by planted_race.sh with the
// suppressions of tests/tsan.supp: the sanitizer must report every one of
// them, or the suppressions hide races of ours.

#include "platform/core/workers.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace {

// Waits for `flag` without making the wait an ordering that the sanitizer
// would see: the two sides of each race run one after the other in time,
// but nothing orders them.
void wait_unordered(const std::atomic<bool> &flag)
{
    while (!flag.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

int g_beside_a_task = 0;
int g_in_the_workers = 0;
int g_from_a_click = 0;

[[gnu::noinline]] void planted_race_beside_a_task()
{
    std::atomic<bool> written{false};
    platform::Task<> task("planted", [&] {
        ++g_beside_a_task;
        written.store(true, std::memory_order_relaxed);
    });
    wait_unordered(written);
    ++g_beside_a_task;
}

[[gnu::noinline]] void planted_race_in_the_workers()
{
    platform::Workers workers(1, "planted");
    std::atomic<int> arrived{0};
    // Two parts that meet: one runs on the caller's thread, one on the
    // worker's.
    workers.for_each(2, [&](qsizetype, int) {
        arrived.fetch_add(1, std::memory_order_relaxed);
        while (arrived.load(std::memory_order_relaxed) < 2)
            std::this_thread::yield();
        ++g_in_the_workers;
    });
}

[[gnu::noinline]] void planted_race_from_a_click()
{
    QPushButton button(QStringLiteral("Search"));
    std::atomic<bool> written{false};
    platform::Task<> task("planted", [&] {
        ++g_from_a_click;
        written.store(true, std::memory_order_relaxed);
    });
    QObject::connect(&button, &QPushButton::clicked, [&] {
        wait_unordered(written);
        ++g_from_a_click;
    });
    button.click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTimer::singleShot(0, &application, [&] {
        // The sanitizer may miss one race now and then (its memory of past
        // accesses is bounded); over some rounds it sees each one.
        for (int round = 0; round < 20; ++round) {
            planted_race_beside_a_task();
            planted_race_in_the_workers();
            planted_race_from_a_click();
        }
        application.quit();
    });
    return application.exec();
}
