/*
 * Keeps small settings as whole files in one per-user folder. Both directions build the path from
 * config_folder(), which falls back on home_folder(), and nothing is cached, so a change of the
 * environment shows at the next call. Reading gives either the complete bytes or nothing, without
 * a reason; writing first makes the folder, then fills a temporary file and renames it, and
 * reports the step that failed through the Fault.
 */
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {

namespace {

// Makes `folder` and its missing parents, private as the XDG rules ask.
bool make_folder(const QString &folder, Fault *fault)
{
    QStringList missing;
    // Climbs until an entry exists, prepending so that parents are made before children: with only
    // /home/u there, the list is /home/u/.config, then /home/u/.config/versaloom.
    for (QString p = QDir::cleanPath(folder); !p.isEmpty() && p != u"/"; p = QFileInfo(p).absolutePath()) {
        struct stat st;
        if (::lstat(QFile::encodeName(p).constData(), &st) == 0)
            break;
        missing.prepend(p);
    }
    for (const QString &p : std::as_const(missing)) {
        // EEXIST is no failure, since another process may have made the folder after the look
        // above; whether it really is a folder is settled by the stat below.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST) {
            return report(fault, Fault{.kind = Fault::Kind::folder_not_made,
                                       .subject = Fault::Subject::setting,
                                       .file = p,
                                       .error = errno});
        }
    }
    struct stat st;
    // stat follows links where the climb used lstat, so a link to a folder is accepted here.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return report(fault,
                      Fault{.kind = Fault::Kind::not_a_folder, .subject = Fault::Subject::setting, .file = folder});
    }
    return true;
}

} // namespace

QString home_folder()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return QFile::decodeName(home);
}

QString config_folder()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const QString base = xdg.startsWith('/') ? QFile::decodeName(xdg) : home_folder() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/versaloom"));
}

std::optional<QByteArray> read_setting(const QString &name, qint64 limit)
{
    const QByteArray path = QFile::encodeName(config_folder() + u'/' + name);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    QByteArray bytes;
    while (ok) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The size is checked again because the file can grow after fstat: with a limit of 4096,
        // one byte read beyond 4096 refuses the whole file.
        if (n < 0 || bytes.size() + n > limit)
            ok = false;
        else if (n == 0)
            break;
        else
            bytes.append(buffer, n);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool write_setting(const QString &name, const QByteArray &bytes, Fault *fault)
{
    const QString folder = config_folder();
    if (!make_folder(folder, fault))
        return false;
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    const auto cannot = [&](int error) {
        return report(fault, Fault{.kind = Fault::Kind::write_failed,
                                   .subject = Fault::Subject::setting,
                                   .file = QFile::decodeName(path),
                                   .error = error});
    };
    // mkostemp writes the chosen name over the X's, so `temporary` then names the real file. Being
    // in the same folder keeps the rename within one file system.
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return cannot(errno);
    qint64 written = 0;
    int err = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno and would repeat forever, so it counts as a
            // full disk.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // Reached with no error only after every byte was written and the close succeeded; until then
    // the old setting is untouched.
    if (err == 0 && ::rename(temporary.constData(), path.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.constData());
        return cannot(err);
    }
    return true;
}

} // namespace platform::settings
