#include "workers.h"

#include <algorithm>
#include <system_error>

namespace platform {

Workers &Workers::shared()
{
    // A handful: a search of the whole text is done by then, and more
    // threads would only cost more to wake.
    static Workers workers(int(std::min(7u, std::max(1u, std::thread::hardware_concurrency()) - 1)));
    return workers;
}

Workers::Workers(int threads) : wanted(std::max(0, threads)) {}

Workers::~Workers()
{
    {
        const std::lock_guard lock(mutex);
        ending = true;
    }
    wake.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

void Workers::start()
{
    started = true;
    threads.reserve(std::size_t(wanted));
    for (int i = 0; i < wanted; ++i) {
        try {
            threads.emplace_back([this, worker = i + 1] { serve(worker); });
        } catch (const std::system_error &) {
            break; // no more threads to be had: those there are do the work
        }
    }
}

void Workers::serve(int worker)
{
    quint64 seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return ending || (open && round != seen); });
        if (ending)
            return;
        seen = round;
        ++busy;
        const std::function<void(qsizetype, int)> &part = *work;
        const qsizetype parts = count;
        lock.unlock();
        for (qsizetype i = next++; i < parts; i = next++)
            part(i, worker);
        lock.lock();
        if (--busy == 0 && !open)
            idle.notify_all();
    }
}

void Workers::for_each(qsizetype parts, const std::function<void(qsizetype, int)> &part)
{
    if (parts <= 0)
        return;
    if (!started)
        start();
    if (threads.empty() || parts == 1) {
        for (qsizetype i = 0; i < parts; ++i)
            part(i, 0);
        return;
    }
    {
        const std::lock_guard lock(mutex);
        work = &part;
        count = parts;
        next = 0;
        ++round;
        open = true;
    }
    wake.notify_all();
    for (qsizetype i = next++; i < parts; i = next++)
        part(i, 0);
    // Every part is taken: a thread that wakes from now on finds the work
    // closed. Those still running a part are waited for.
    std::unique_lock lock(mutex);
    open = false;
    idle.wait(lock, [&] { return busy == 0; });
    work = nullptr;
}

} // namespace platform
