// The worker threads: every part of a piece of work runs once, on the
// threads and the caller's, each part with a worker number of its own
// thread; piece after piece, however late a thread wakes. A task runs once
// beside its caller and is waited for. Every thread of ours has its name,
// is listed while it runs, and leaves the ending signals to the main thread.

#include "platform/core/workers.h"

#include <QTest>

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What a thread of ours finds about itself.
struct Self {
    QString name;
    bool deaf = false; // to SIGTERM, SIGINT and SIGHUP
};

Self look_at_self()
{
    Self self;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    self.name = QString::fromUtf8(name);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    self.deaf = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGHUP) == 1;
    return self;
}

} // namespace

class Workers : public QObject {
    Q_OBJECT

private slots:
    void each_part_runs_once_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("parts");
        QTest::newRow("no threads") << 0 << 100;
        QTest::newRow("one thread, one part") << 1 << 1;
        QTest::newRow("three threads, two parts") << 3 << 2;
        QTest::newRow("three threads, many parts") << 3 << 5000;
        QTest::newRow("seven threads, no parts") << 7 << 0;
    }
    void each_part_runs_once()
    {
        QFETCH(int, threads);
        QFETCH(int, parts);
        platform::Workers workers(threads);
        QCOMPARE(workers.width(), threads + 1);
        // Many pieces one after another: a thread that wakes for one piece
        // after its parts are all taken must not run a part of the next
        // twice, or miss one.
        for (int piece = 0; piece < 200; ++piece) {
            std::vector<int> runs(std::size_t(parts), 0);
            std::vector<std::thread::id> thread_of(std::size_t(workers.width()));
            std::vector<int> by_worker(std::size_t(workers.width()), 0);
            std::mutex seen;
            bool bad_worker = false, shared_worker = false;
            workers.for_each(parts, [&](qsizetype part, int worker) {
                ++runs[std::size_t(part)]; // each part is its own
                if (worker < 0 || worker >= workers.width()) {
                    const std::lock_guard lock(seen);
                    bad_worker = true;
                    return;
                }
                ++by_worker[std::size_t(worker)]; // a worker's own, unlocked
                const std::lock_guard lock(seen);
                std::thread::id &id = thread_of[std::size_t(worker)];
                if (id == std::thread::id())
                    id = std::this_thread::get_id();
                shared_worker = shared_worker || id != std::this_thread::get_id();
            });
            QVERIFY(!bad_worker);
            QVERIFY2(!shared_worker, "two threads ran parts under one worker number");
            for (int part = 0; part < parts; ++part)
                QCOMPARE(runs[std::size_t(part)], 1);
            int total = 0;
            for (int n : by_worker)
                total += n;
            QCOMPARE(total, parts);
            // The caller's own thread is worker 0.
            if (thread_of[0] != std::thread::id())
                QCOMPARE(thread_of[0], std::this_thread::get_id());
        }
    }

    // With a thread besides the caller's, two parts run at once: each waits
    // for the other to have started. Run one after the other, the first
    // would wait for ever (here, until the bound that fails the test).
    void parts_run_at_once()
    {
        platform::Workers workers(1);
        std::mutex mutex;
        std::condition_variable both;
        int started = 0;
        bool met = true;
        for (int piece = 0; piece < 20; ++piece) {
            started = 0;
            workers.for_each(2, [&](qsizetype, int) {
                std::unique_lock lock(mutex);
                ++started;
                both.notify_all();
                if (!both.wait_for(lock, std::chrono::seconds(30), [&] { return started == 2; }))
                    met = false;
            });
            QVERIFY(met);
        }
    }

    void a_task_runs_beside_its_caller_and_is_waited_for()
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        int done = 0;
        {
            platform::Task<Self> task("probe task", [&] {
                std::unique_lock lock(mutex);
                // Released only once the caller has seen it running.
                changed.wait(lock, [&] { return released; });
                ++done;
                return look_at_self();
            });
            QVERIFY(platform::running_threads().contains(u"probe task"));
            const Self self = [&] {
                {
                    const std::lock_guard lock(mutex);
                    released = true;
                }
                changed.notify_all();
                return task.get();
            }();
            QCOMPARE(self.name, u"probe task");
            QVERIFY(self.deaf);
            QCOMPARE(&task.get(), &task.get());
            QVERIFY(!platform::running_threads().contains(u"probe task"));
        }
        QCOMPARE(done, 1);

        // One never asked for its result is waited for as it goes.
        done = 0;
        released = false;
        {
            platform::Task<> task("unasked", [&] {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return released; });
                ++done;
            });
            const std::lock_guard lock(mutex);
            released = true;
            changed.notify_all();
        }
        QCOMPARE(done, 1);
        QVERIFY(platform::running_threads().isEmpty());
    }

    void workers_are_named_and_leave_the_ending_signals()
    {
        std::mutex mutex;
        std::condition_variable both;
        int started = 0;
        Self seen;
        {
            platform::Workers workers(1, "probe");
            // Two parts that wait for each other: one runs on the thread.
            workers.for_each(2, [&](qsizetype, int worker) {
                std::unique_lock lock(mutex);
                ++started;
                both.notify_all();
                both.wait_for(lock, std::chrono::seconds(30), [&] { return started == 2; });
                if (worker == 1)
                    seen = look_at_self();
            });
            QCOMPARE(platform::running_threads(), QStringList{u"probe 1"_qs});
        }
        QCOMPARE(seen.name, u"probe 1");
        QVERIFY(seen.deaf);
        QVERIFY(platform::running_threads().isEmpty());
    }
};

QTEST_APPLESS_MAIN(Workers)
#include "test_workers.moc"
