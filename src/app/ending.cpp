#include "ending.h"

#include "one_per_folder.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app::ending {

namespace {

constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler can call only what is safe in a signal handler, so the name
// it opens is kept ready as bytes. Two slots: a new name goes into the one
// not in use, and only then becomes the current one, so a signal that comes
// while a name is being written finds the last one whole.
char g_names[2][PATH_MAX];
volatile sig_atomic_t g_current = -1;

pthread_t g_main_thread;

// Whether each ending signal was ignored when the program started; taken at
// the first install only, since later ones find the program's own handler.
bool g_ignored_at_start[std::size(ending_signals)] = {};
bool g_looked = false;

// Empties the file by the same rule as every other write of the program:
// never through a symbolic link, never waiting on a FIFO, and only a regular
// file with one name, asked of the opened descriptor itself. Nothing here
// allocates or locks.
void empty_own(const char *name)
{
    int fd;
    do
        fd = ::open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        // A failure here has nobody left to be told.
        [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
    }
    ::close(fd);
}

void on_ending_signal(int signal)
{
    // The thread that appends to the file is the one that must not append
    // again once it is empty; a signal that lands on another of the
    // toolkit's threads is handed to it. (The program's own threads block
    // these signals: platform/core/workers.h.)
    if (!pthread_equal(pthread_self(), g_main_thread)) {
        pthread_kill(g_main_thread, signal);
        return;
    }
    const int saved = errno;
    const int current = g_current;
    std::atomic_signal_fence(std::memory_order_acquire);
    if (current >= 0)
        empty_own(g_names[current]);
    // Only now, with the file empty, may a new program take the folder.
    one_per_folder::give_up();
    // The signal stays blocked until this handler returns; then, with its
    // default action back, it ends the program before the interrupted code
    // runs on.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = saved;
}

} // namespace

void install()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    g_main_thread = pthread_self();
    if (!g_looked) {
        for (size_t i = 0; i < std::size(ending_signals); ++i) {
            struct sigaction before {};
            g_ignored_at_start[i] =
                ::sigaction(ending_signals[i], nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
        }
        g_looked = true;
    }
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : ending_signals)
        sigaddset(&action.sa_mask, signal); // one ending at a time
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        if (!g_ignored_at_start[i])
            ::sigaction(ending_signals[i], &action, nullptr);
    }
}

void track_results_file(const QString &resolved_name)
{
    const QByteArray name = QFile::encodeName(resolved_name);
    if (name.isEmpty() || name.size() >= qsizetype(sizeof g_names[0]))
        return;
    const int next = g_current == 0 ? 1 : 0;
    std::memcpy(g_names[next], name.constData(), size_t(name.size()));
    g_names[next][name.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_release); // the name is whole before it is current
    g_current = next;
}

} // namespace app::ending
