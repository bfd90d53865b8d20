// The worker threads: every part of a piece of work runs once, on the
// threads and the caller's, each part with a worker number of its own
// thread; piece after piece, however late a thread wakes.

#include "platform/core/workers.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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
};

QTEST_APPLESS_MAIN(Workers)
#include "test_workers.moc"
