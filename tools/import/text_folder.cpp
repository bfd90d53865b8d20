#include "text_folder.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace importer {
namespace {

const QString &whole_text_name = scripture::text_folder::whole_text;
// The program's results scratch file: it sits in every text folder in use
// and is empty whenever the program is not in the middle of a command.
const QString &scratch_name = scripture::text_folder::results_file;

QString errno_text(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The program finds its files without regard to letter case, so
// "Genesis.txt" is as much a book file as "genesis.txt".
bool is_text_file_name(const QString &name)
{
    if (name.compare(whole_text_name, Qt::CaseInsensitive) == 0)
        return true;
    return BibleFileNames::files().contains(name, Qt::CaseInsensitive);
}

QString some_names(const QStringList &names)
{
    const int shown = 5;
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}

bool writable_folder(const QString &path, QString *error)
{
    if (::access(native(path), W_OK | X_OK) != 0) {
        *error = QStringLiteral("cannot write in %1: %2").arg(path, errno_text(errno));
        return false;
    }
    return true;
}

bool write_file(const QString &path, const QByteArray &bytes, QString *error)
{
    const int fd = ::open(native(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, errno_text(errno));
        return false;
    }
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, errno_text(errno));
            ::close(fd);
            return false;
        }
        at += n;
        left -= n;
    }
    // Synced before the folder is renamed into place, so a crash soon after
    // cannot leave a folder of the right name with empty files in it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, errno_text(errno));
        return false;
    }
    return true;
}

void sync_folder(const QString &path)
{
    const int fd = ::open(native(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What write_folder has made so far; removed again unless it is kept.
struct Made {
    QString temporary;
    QStringList parents; // outermost first

    ~Made()
    {
        if (!temporary.isEmpty())
            QDir(temporary).removeRecursively();
        for (auto it = parents.crbegin(); it != parents.crend(); ++it)
            ::rmdir(native(*it));
    }
    void keep()
    {
        temporary.clear();
        parents.clear();
    }
};

bool move_into_place(const QString &fresh, const QString &dest, QString *error)
{
    if (::renameat2(AT_FDCWD, native(fresh), AT_FDCWD, native(dest), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // No such flag on this file system: a plain rename would also put
        // the folder over an empty one that appeared meanwhile, which is harmless.
        if (::rename(native(fresh), native(dest)) == 0)
            return true;
        err = errno;
    }
    *error = QStringLiteral("cannot move the new folder to %1: %2").arg(dest, errno_text(err));
    return false;
}

// Puts `fresh` where `dest` is and gives in `old` where the old folder went.
bool swap_into_place(const QString &fresh, const QString &dest, QString *old, QString *error)
{
    if (::renameat2(AT_FDCWD, native(fresh), AT_FDCWD, native(dest), RENAME_EXCHANGE) == 0) {
        *old = fresh;
        return true;
    }
    int err = errno;
    if (err != EINVAL && err != ENOSYS) {
        *error = QStringLiteral("cannot replace %1: %2").arg(dest, errno_text(err));
        return false;
    }
    // No exchange in one step here: the old folder goes aside for the moment
    // of the rename, and comes back if the new one cannot take its place.
    const QFileInfo info(dest);
    QByteArray aside = native(info.absolutePath() + "/." + info.fileName() + ".old-XXXXXX");
    if (!::mkdtemp(aside.data()) || ::rename(native(dest), aside.constData()) != 0) {
        err = errno;
        ::rmdir(aside.constData());
        *error = QStringLiteral("cannot replace %1: %2").arg(dest, errno_text(err));
        return false;
    }
    if (::rename(native(fresh), native(dest)) != 0) {
        err = errno;
        ::rename(aside.constData(), native(dest));
        *error = QStringLiteral("cannot replace %1: %2").arg(dest, errno_text(err));
        return false;
    }
    *old = QFile::decodeName(aside);
    return true;
}

} // namespace

bool check_target(const QString &dir, bool force, Target *target, QString *error)
{
    if (dir.isEmpty()) {
        *error = QStringLiteral("the output folder has no name");
        return false;
    }
    const QString path = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QFileInfo info(path);

    if (info.isSymLink() && !info.exists()) {
        *error = QStringLiteral("%1 is a link to nothing").arg(path);
        return false;
    }
    if (info.exists()) {
        if (!info.isDir()) {
            *error = QStringLiteral("%1 exists and is not a folder").arg(path);
            return false;
        }
        const QString real = info.canonicalFilePath();
        if (real == QStringLiteral("/")) {
            *error = QStringLiteral("the root folder cannot be a text folder");
            return false;
        }
        QStringList text_files, others;
        const QFileInfoList entries =
            QDir(real).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            const bool plain_file = entry.isFile() && !entry.isSymLink();
            if (plain_file && is_text_file_name(name))
                text_files << name;
            else if (!(plain_file && name.compare(scratch_name, Qt::CaseInsensitive) == 0))
                others << name;
        }
        if (!others.isEmpty()) {
            *error = QStringLiteral("%1 holds files that are no part of a text folder (%2); "
                                    "it is left as it is: choose another folder")
                         .arg(real, some_names(others));
            return false;
        }
        if (!text_files.isEmpty() && !force) {
            *error = QStringLiteral("%1 already holds a text folder; give --force to replace it").arg(real);
            return false;
        }
        if (!writable_folder(QFileInfo(real).absolutePath(), error))
            return false;
        target->path = real;
        target->replace = true;
        return true;
    }

    QString ancestor = info.absolutePath();
    while (!QFileInfo::exists(ancestor))
        ancestor = QFileInfo(ancestor).absolutePath();
    if (!QFileInfo(ancestor).isDir()) {
        *error = QStringLiteral("cannot make %1: %2 is not a folder").arg(path, ancestor);
        return false;
    }
    if (!writable_folder(ancestor, error))
        return false;
    target->path = path;
    target->replace = false;
    return true;
}

bool write_folder(const Target &target, const QList<Book> &books, const std::function<bool()> &interrupted,
                  QString *error)
{
    const QFileInfo info(target.path);
    const QString parent = info.absolutePath();
    Made made;

    QStringList missing;
    for (QString p = parent; !QFileInfo::exists(p); p = QFileInfo(p).absolutePath())
        missing.prepend(p);
    for (const QString &p : missing) {
        if (::mkdir(native(p), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            *error = QStringLiteral("cannot make %1: %2").arg(p, errno_text(errno));
            return false;
        }
        made.parents << p;
    }

    QByteArray temporary = native(parent + "/." + info.fileName() + ".import-XXXXXX");
    if (!::mkdtemp(temporary.data())) {
        *error = QStringLiteral("cannot write in %1: %2").arg(parent, errno_text(errno));
        return false;
    }
    made.temporary = QFile::decodeName(temporary);
    // mkdtemp makes a private folder; the text folder is an ordinary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.constData(), 0777 & ~mask);

    const auto stopped = [&] {
        if (!interrupted())
            return false;
        *error = QStringLiteral("interrupted; nothing was written");
        return true;
    };
    for (const Book &book : books) {
        if (stopped() || !write_file(made.temporary + '/' + book.file_name, book_file(book), error))
            return false;
    }
    if (stopped() || !write_file(made.temporary + '/' + whole_text_name, whole_text(books), error))
        return false;
    sync_folder(made.temporary);
    if (stopped())
        return false;

    QString old;
    if (target.replace) {
        if (!swap_into_place(made.temporary, target.path, &old, error))
            return false;
    } else if (!move_into_place(made.temporary, target.path, error)) {
        return false;
    }
    made.keep();
    sync_folder(parent);

    if (!old.isEmpty() && !QDir(old).removeRecursively())
        std::fprintf(stderr, "versaloom-import: the old folder is now %s and could not be removed\n",
                     native(old).constData());
    return true;
}

} // namespace importer
