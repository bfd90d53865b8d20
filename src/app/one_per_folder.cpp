#include "one_per_folder.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app::one_per_folder {

namespace {

std::function<void()> g_bring_to_front;

// The claim this program holds: the lock's descriptor, the socket and its
// watcher. They live as long as the program, or until it claims again.
int g_lock = -1;
int g_socket = -1;
QSocketNotifier *g_listening = nullptr;

// A program claims one folder in its life; only a test, which starts the
// program again and again in one process, comes here with a claim held.
void let_go()
{
    delete g_listening;
    g_listening = nullptr;
    if (g_socket >= 0)
        ::close(g_socket);
    g_socket = -1;
    if (g_lock >= 0)
        ::close(g_lock);
    g_lock = -1;
}

bool address_for(const QByteArray &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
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
// killed holder's, and goes.
void listen_at(const QByteArray &path)
{
    sockaddr_un address;
    if (!address_for(path, address))
        return;
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    g_socket = fd;
    g_listening = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(g_listening, &QSocketNotifier::activated, [fd] { take_requests(fd); });
}

// The holder may still be starting, between taking the lock and listening;
// it is given a few seconds for that. A connection is the whole request.
bool ask_holder(const QByteArray &path)
{
    sockaddr_un address;
    if (!address_for(path, address))
        return false;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        // EAGAIN: the holder is there, but so busy (a long search) that
        // requests pile up; it has been asked often enough.
        const bool reached =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 || errno == EAGAIN;
        ::close(fd);
        if (reached)
            return true;
        ::usleep(100 * 1000);
    }
    return false;
}

} // namespace

Claim claim()
{
    let_go();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    struct stat folder;
    if (runtime.isEmpty() || ::stat(".", &folder) != 0)
        return Claim::ours;
    const QString stem =
        QStringLiteral("%1/versaloom-%2-%3").arg(runtime).arg(quint64(folder.st_dev)).arg(quint64(folder.st_ino));
    const QByteArray lock_path = QFile::encodeName(stem + QStringLiteral(".lock"));
    const QByteArray socket_path = QFile::encodeName(stem + QStringLiteral(".socket"));

    // Held open for the whole run: the lock lasts as long as the descriptor.
    const int lock = ::open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (lock < 0)
        return Claim::ours;
    int locked;
    do
        locked = ::flock(lock, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        g_lock = lock;
        listen_at(socket_path);
        return Claim::ours;
    }
    const int error = errno;
    ::close(lock);
    if (error != EWOULDBLOCK)
        return Claim::ours;
    if (!ask_holder(socket_path))
        std::fprintf(stderr, "versaloom: another Versaloom runs in this folder, and did not answer\n");
    return Claim::another;
}

void on_asked_to_front(std::function<void()> bring_to_front)
{
    g_bring_to_front = std::move(bring_to_front);
}

} // namespace app::one_per_folder
