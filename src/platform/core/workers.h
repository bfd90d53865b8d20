#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads for work that splits into parts that need nothing of one
// another (the books of a search). They are started once and then kept,
// waiting, from one piece of work to the next: on some systems starting a
// thread costs as much as the part it would do, and a thread that has
// waited a while can take a good fraction of a millisecond to wake.
namespace platform {

class Workers {
public:
    // The program's one set, its threads started at the first use.
    static Workers &shared();

    // At most `threads` threads besides the caller's; 0 runs everything on
    // the caller's.
    explicit Workers(int threads);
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
