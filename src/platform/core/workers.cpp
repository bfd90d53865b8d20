#include "workers.h"

#include <QString>

#include <algorithm>
#include <csignal>
#include <list>
#include <pthread.h>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::mutex g_running_mutex;
std::list<QString> g_running; // guarded by g_running_mutex

// Blocks the signals that others send, in the calling thread, for as long
// as it lives; then puts the mask back.
class SentSignalsBlocked {
public:
    SentSignalsBlocked()
    {
        sigset_t sent;
        sigemptyset(&sent);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM})
            sigaddset(&sent, signal);
        pthread_sigmask(SIG_BLOCK, &sent, &before);
    }
    ~SentSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    SentSignalsBlocked(const SentSignalsBlocked &) = delete;
    SentSignalsBlocked &operator=(const SentSignalsBlocked &) = delete;

private:
    sigset_t before;
};

} // namespace

std::thread internal::start_thread(const char *name, std::function<void()> body)
{
    QString shown = QString::fromUtf8(name);
    std::list<QString>::iterator listed;
    {
        const std::lock_guard lock(g_running_mutex);
        listed = g_running.insert(g_running.end(), shown);
    }
    // A new thread starts with its starter's signal mask: blocked from its
    // first instruction, a signal never finds it.
    const SentSignalsBlocked blocked;
    try {
        return std::thread([listed, shown = shown.toUtf8().left(15), body = std::move(body)] {
            pthread_setname_np(pthread_self(), shown.constData());
            body();
            const std::lock_guard lock(g_running_mutex);
            g_running.erase(listed);
        });
    } catch (...) {
        const std::lock_guard lock(g_running_mutex);
        g_running.erase(listed);
        throw;
    }
}

QStringList running_threads()
{
    const std::lock_guard lock(g_running_mutex);
    return QStringList(g_running.cbegin(), g_running.cend());
}

Workers &Workers::shared()
{
    // A handful: a search of the whole text is done by then, and more
    // threads would only cost more to wake.
    static Workers workers(int(std::min(7u, std::max(1u, std::thread::hardware_concurrency()) - 1)), "search");
    return workers;
}

Workers::Workers(int threads, const char *name) : wanted(std::max(0, threads)), name(name) {}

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
            const std::string numbered = std::string(name) + ' ' + std::to_string(i + 1);
            threads.push_back(internal::start_thread(numbered.c_str(), [this, worker = i + 1] { serve(worker); }));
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
