#pragma once

#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

// Every thread of the program's own starts here, as a `Task` (one piece of
// work beside its caller: the start-up readers, the font loading, a
// window's pictures) or as one of the `Workers` (the search's threads).
// Each has a name, which debuggers, `top -H` and the sanitizers' reports
// show, and each is joined by the object that started it: none is
// detached, so none can outlive what it works on.
//
// None of them takes the signals that a user or another process sends
// (SIGTERM, SIGINT, SIGHUP and the like): those land on the main thread, or
// on one of the toolkit's, which hands them on (app/ending.h). An ending
// signal ends the program without joining these threads, by the signal's
// default action, since nothing more is safe in a signal handler; none of
// them writes a file of the program's, so none is left half written.
namespace platform {

namespace internal {
// Starts `body` on a thread named `name` (at most 15 bytes) that the
// signals above do not reach. Throws std::system_error when no thread is to
// be had.
std::thread start_thread(const char *name, std::function<void()> body);
} // namespace internal

// The names of the program's threads that are running now, tasks and
// workers alike, in the order they were started.
QStringList running_threads();

// One piece of work, started at once on a thread of its own, whose result
// the caller takes when it needs it. Should no thread be had, the work runs
// on the caller's thread when the result is asked for. The work must not
// throw.
template <typename T = void>
class Task {
public:
    Task(const char *name, std::function<T()> work) : work(std::move(work))
    {
        try {
            thread = internal::start_thread(name, [this] { run(); });
        } catch (const std::system_error &) {
            // wait() does the work
        }
    }
    // Waits for the work if nobody did.
    ~Task() { wait(); }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    // Returns once the work is done.
    void wait()
    {
        if (thread.joinable())
            thread.join();
        else if (work)
            run();
    }

    // The work's result, once it is done; the same object at every call.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    U &get()
    {
        wait();
        return *result;
    }

private:
    void run()
    {
        if constexpr (std::is_void_v<T>)
            work();
        else
            result.emplace(work());
        work = nullptr;
    }

    std::function<T()> work;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::thread thread; // last: started once the rest is there
};

// A few threads for work that splits into parts that need nothing of one
// another (the books of a search). They are started once and then kept,
// waiting, from one piece of work to the next: on some systems starting a
// thread costs as much as the part it would do, and a thread that has
// waited a while can take a good fraction of a millisecond to wake. They
// are joined when the set is destroyed (the shared set: as the program
// exits, "exit()" included).
class Workers {
public:
    // The program's one set, for the search, its threads started at the
    // first use.
    static Workers &shared();

    // At most `threads` threads besides the caller's; 0 runs everything on
    // the caller's. The threads are named `name` and their number.
    explicit Workers(int threads, const char *name = "worker");
    ~Workers();
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    // How many may run a part at once, the caller's thread included: the
    // `worker` numbers that for_each hands out are below it.
    int width() const { return wanted + 1; }

    // Runs part(i, worker) for every i in [0, count), each once, on the
    // threads and on the caller's (whose worker number is 0), and returns
    // once every part has run. Each thread takes the next part not yet
    // taken, so parts are started in ascending order; `worker` tells which
    // thread runs a part, so that a part may use what belongs to its thread
    // and to no other. A thread that wakes when every part is taken does
    // nothing, and is not waited for. The parts must not throw. Called from
    // one thread at a time.
    void for_each(qsizetype count, const std::function<void(qsizetype part, int worker)> &part);

private:
    void start();
    void serve(int worker);

    const int wanted;
    const char *const name;
    bool started = false;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // The piece of work under way, while `open`.
    const std::function<void(qsizetype, int)> *work = nullptr;
    qsizetype count = 0;
    std::atomic<qsizetype> next{0};
    quint64 round = 0;
    bool open = false;
    int busy = 0; // threads inside the piece of work
    bool ending = false;
};

} // namespace platform
