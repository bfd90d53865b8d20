#pragma once

// Files that are no text: the FIFOs, sockets, links and oversized files a
// hostile folder may hold, made for a test; and the guards a test that meets
// them runs under.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace hostile {

inline QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

inline bool make_fifo(const QString &path)
{
    return ::mkfifo(local(path).constData(), 0644) == 0;
}

// A socket bound at the path; the socket itself is closed again, its entry
// stays.
inline bool make_socket(const QString &path)
{
    const QByteArray name = local(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A file of that size that holds no data blocks, so it costs no disk.
inline bool make_sparse(const QString &path, qint64 size)
{
    const int fd = ::open(local(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return sized;
}

inline bool make_symlink(const QString &target, const QString &path)
{
    return ::symlink(local(target).constData(), local(path).constData()) == 0;
}

inline bool make_hard_link(const QString &target, const QString &path)
{
    return ::link(local(target).constData(), local(path).constData()) == 0;
}

// The kind of entry at the path, without following a link: "regular",
// "link", "other", or "none".
inline QString kind(const QString &path)
{
    struct stat st;
    if (::lstat(local(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("regular");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    return QStringLiteral("other");
}

// Ends the test run with a message when a step that could block for good
// (a FIFO, an endless device) has not returned within `seconds`, so a hang
// fails the suite at once instead of holding it. It is a guard only: no
// result depends on how long anything takes.
class HangGuard {
public:
    HangGuard(unsigned seconds, const char *what)
    {
        std::strncpy(message, what, sizeof message - 1);
        std::signal(SIGALRM, &HangGuard::expired);
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    static inline char message[256] = {};
    static void expired(int)
    {
        static const char head[] = "FAIL!  : the program hung: ";
        [[maybe_unused]] ssize_t ignored = ::write(2, head, sizeof head - 1);
        ignored = ::write(2, message, std::strlen(message));
        ignored = ::write(2, "\n", 1);
        ::_exit(3);
    }
};

// Files this process writes may not grow past `bytes` while it lives: the
// system then refuses the write with EFBIG, as a full disk refuses it with
// ENOSPC, and no root is needed for it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before);
        previous_handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing
        rlimit limited = before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit before{};
    void (*previous_handler)(int) = nullptr;
};

} // namespace hostile
