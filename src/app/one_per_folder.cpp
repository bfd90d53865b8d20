#include "one_per_folder.h"

#include "platform/core/folder_claim.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app::one_per_folder {

namespace {

std::function<void()> g_bring_to_front;
QString g_why_unanswered;

// The claim this program holds: the lock's descriptor, the socket and its
// watcher, and the names give_up() removes, kept as plain bytes for the
// signal handlers. They live as long as the program, or until it claims
// again.
std::atomic<int> g_lock{-1};
int g_socket = -1;
QSocketNotifier *g_listening = nullptr;
char g_lock_name[PATH_MAX];
char g_socket_name[PATH_MAX];
bool g_socket_bound = false;
bool g_exit_registered = false;

bool keep_name(char (&into)[PATH_MAX], const QByteArray &name)
{
    if (name.size() >= qsizetype(sizeof into))
        return false;
    std::memcpy(into, name.constData(), size_t(name.size()));
    into[name.size()] = '\0';
    return true;
}

// A program claims one folder in its life; only a test, which starts the
// program again and again in one process, comes here with a claim held.
void let_go()
{
    delete g_listening;
    g_listening = nullptr;
    if (g_socket >= 0)
        ::close(g_socket);
    g_socket = -1;
    give_up();
}

// A socket's address holds about a hundred bytes of path. A runtime folder
// of a longer path is reached through this process's descriptor of it
// (/proc/self/fd/N/NAME), which the address needs only while it is bound
// or connected; `folder` is that descriptor (-1 when none was needed), to
// be closed after.
bool address_for(const QByteArray &path, sockaddr_un &address, int &folder)
{
    address = {};
    address.sun_family = AF_UNIX;
    folder = -1;
    QByteArray reach = path;
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        const qsizetype slash = path.lastIndexOf('/');
        if (slash <= 0)
            return false;
        folder = ::open(path.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        reach = "/proc/self/fd/" + QByteArray::number(folder) + path.mid(slash);
        if (reach.size() >= qsizetype(sizeof address.sun_path)) {
            ::close(folder);
            folder = -1;
            return false;
        }
    }
    std::memcpy(address.sun_path, reach.constData(), size_t(reach.size()));
    return true;
}

void close_folder(int folder)
{
    if (folder >= 0)
        ::close(folder);
}

// Every connection is one request; what it says does not matter.
void take_requests(int listening)
{
    for (;;) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            break; // EAGAIN: none is waiting any more
        }
        ::close(connection);
        if (g_bring_to_front)
            g_bring_to_front();
    }
}

// Only the holder of the lock comes here, so a socket left at the path is a
// killed holder's, and goes. Anything else there (a folder) is not ours to
// remove: a later start then cannot reach this program, and says so.
void listen_at(const QByteArray &path)
{
    sockaddr_un address;
    int folder;
    if (!address_for(path, address, folder)) {
        std::fprintf(stderr, "versaloom: a later start in this folder cannot reach this one: no socket can be made "
                             "at \"%s\"\n", path.constData());
        return;
    }
    struct stat there;
    if (::lstat(path.constData(), &there) == 0 && S_ISSOCK(there.st_mode))
        ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        g_socket_bound = keep_name(g_socket_name, path);
        if (::listen(fd, 8) == 0) {
            close_folder(folder);
            g_socket = fd;
            g_listening = new QSocketNotifier(fd, QSocketNotifier::Read);
            QObject::connect(g_listening, &QSocketNotifier::activated, [fd] { take_requests(fd); });
            return;
        }
    }
    const int error = errno;
    close_folder(folder);
    if (fd >= 0)
        ::close(fd);
    std::fprintf(stderr, "versaloom: a later start in this folder cannot reach this one: \"%s\": %s\n",
                 path.constData(), std::strerror(error));
}

// A connection is the whole request. False, with the system's reason, when
// nobody listens at the path.
bool ask_holder(const QByteArray &path, int *error)
{
    sockaddr_un address;
    int folder;
    if (!address_for(path, address, folder)) {
        *error = ENAMETOOLONG;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        close_folder(folder);
        return false;
    }
    // EAGAIN: the holder is there, but so busy (a long search) that
    // requests pile up; it has been asked often enough.
    const bool reached =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 || errno == EAGAIN;
    *error = errno;
    ::close(fd);
    close_folder(folder);
    return reached;
}

void give_up_at_exit()
{
    give_up();
}

} // namespace

Claim claim()
{
    let_go();
    const std::optional<platform::folder_claim::Names> names = platform::folder_claim::names_for(QStringLiteral("."));
    if (!names)
        return Claim::ours;

    // The holder may still be starting, between taking the lock and
    // listening, or ending, between removing its socket and letting go of
    // the lock: it is given a few seconds for either, and the lock is tried
    // again each time.
    int error = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (attempt > 0)
            ::usleep(100 * 1000);
        // Held open for the whole run: the lock lasts as long as the
        // descriptor.
        const int lock = platform::folder_claim::take(names->lock);
        if (lock >= 0) {
            if (!keep_name(g_lock_name, names->lock)) {
                ::close(lock);
                return Claim::ours;
            }
            g_socket_bound = false;
            g_lock = lock;
            if (!g_exit_registered)
                g_exit_registered = std::atexit(give_up_at_exit) == 0;
            listen_at(names->socket);
            return Claim::ours;
        }
        if (errno != EWOULDBLOCK)
            return Claim::ours;
        if (ask_holder(names->socket, &error))
            return Claim::another;
    }
    g_why_unanswered = QStringLiteral("its socket \"%1\" does not answer (%2)")
                           .arg(QFile::decodeName(names->socket), QString::fromLocal8Bit(std::strerror(error)));
    std::fprintf(stderr, "versaloom: another Versaloom runs in this folder, and did not answer: %s\n",
                 qPrintable(g_why_unanswered));
    return Claim::unanswered;
}

QString why_unanswered()
{
    return g_why_unanswered;
}

void on_asked_to_front(std::function<void()> bring_to_front)
{
    g_bring_to_front = std::move(bring_to_front);
}

void give_up()
{
    const int lock = g_lock.exchange(-1);
    platform::folder_claim::give_up(lock, g_lock_name, g_socket_bound ? g_socket_name : nullptr);
}

} // namespace app::one_per_folder
