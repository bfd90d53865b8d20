#include "folder_claim.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::folder_claim {

namespace {

// Why `path` cannot be the runtime folder, or empty when it can. A folder
// missing at an absolute path is made (its parent is not), as the toolkit
// makes it.
QString unusable(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("it is not an absolute path");
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0 && (errno != ENOENT || ::mkdir(encoded.constData(), 0700) != 0
                                                  || ::stat(encoded.constData(), &st) != 0))
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it is not your own folder");
    if ((st.st_mode & 07777) != 0700)
        return QStringLiteral("its mode is %1, not 0700").arg(st.st_mode & 07777, 4, 8, QChar(u'0'));
    return {};
}

QString fallback_folder()
{
    const passwd *user = ::getpwuid(::geteuid());
    const QString name = user && user->pw_name && *user->pw_name ? QFile::decodeName(user->pw_name)
                                                                 : QString::number(::geteuid());
    return QDir::tempPath() + QStringLiteral("/runtime-") + name;
}

} // namespace

QString runtime_folder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!given.isEmpty()) {
        const QString why = unusable(given);
        if (why.isEmpty())
            return given;
        std::fprintf(stderr, "versaloom: XDG_RUNTIME_DIR (\"%s\") is passed over: %s.\n", qPrintable(given),
                     qPrintable(why));
    }
    const QString fallback = fallback_folder();
    if (const QString why = unusable(fallback); !why.isEmpty()) {
        std::fprintf(stderr, "versaloom: no runtime folder: \"%s\" cannot serve, as %s.\n", qPrintable(fallback),
                     qPrintable(why));
        return {};
    }
    return fallback;
}

void pass_over_unusable_runtime_folder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (given.isEmpty())
        return;
    if (const QString why = unusable(given); !why.isEmpty()) {
        std::fprintf(stderr, "versaloom: XDG_RUNTIME_DIR (\"%s\") is passed over: %s.\n", qPrintable(given),
                     qPrintable(why));
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

std::optional<Names> names_for(const QString &folder)
{
    const QString runtime = runtime_folder();
    struct stat st;
    if (runtime.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return std::nullopt;
    const QString stem =
        QStringLiteral("%1/versaloom-%2-%3").arg(runtime).arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    return Names{QFile::encodeName(stem + QStringLiteral(".lock")), QFile::encodeName(stem + QStringLiteral(".socket"))};
}

int take(const QByteArray &lock, const std::function<void()> &after_open)
{
    // A holder removes the name before it lets go, so a lock taken on a file
    // whose name has gone (or names another file since) was taken after
    // its holder ended, while another start may already hold the claim on
    // the new file of that name: such a lock is no claim, and the name is
    // opened again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd;
        do
            fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return -1;
        if (after_open)
            after_open();
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::lstat(lock.constData(), &named) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void give_up(int lock_fd, const char *lock, const char *socket)
{
    if (lock_fd < 0)
        return;
    if (socket)
        ::unlink(socket);
    if (lock)
        ::unlink(lock);
    ::close(lock_fd);
}

bool held(const QString &folder)
{
    const std::optional<Names> names = names_for(folder);
    if (!names)
        return false;
    const int fd = ::open(names->lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

} // namespace platform::folder_claim
