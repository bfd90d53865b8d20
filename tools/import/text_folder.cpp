#include "text_folder.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder.h"
#include "text_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    if (name.compare(whole_text_name, Qt::CaseInsensitive) == 0 || name == text_home::record_name
        || name == scripture::text_folder::books_record)
        return true;
    return BibleFileNames::files().contains(name, Qt::CaseInsensitive);
}

// A folder that only an import can have made: nothing in it but regular
// files of a text folder (the scratch file of a program that ran in it
// included).
bool holds_only_text_files(const QString &folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!entry.isFile() || entry.isSymLink()
            || !(is_text_file_name(name) || name.compare(scratch_name, Qt::CaseInsensitive) == 0))
            return false;
    }
    return true;
}

// Opens `path`, a folder, and locks it, waiting for the lock: the one lock
// of an import's folder, held while the import uses it, so that no other
// import takes it for a leftover. Gives -1 when the folder is gone by the
// time the lock is had (another import removed it meanwhile).
int lock_folder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat held, named;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::fstat(fd, &held) != 0 || held.st_nlink == 0 || ::lstat(path.constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the folders ".NAME.import-XXXXXX" in `parent` that imports left
// behind when they were killed: folders of this user that hold nothing but
// text-folder files and whose lock nobody holds (a running import holds its
// own). Anything else of such a name is left alone.
void remove_leftovers(const QString &parent)
{
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.import-[A-Za-z0-9]{6}$"));
    const QStringList names =
        QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QString path = parent + '/' + name;
        const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && holds_only_text_files(path)) {
            // Through the locked folder itself, so a folder put in its place
            // meanwhile loses nothing.
            for (const QString &file : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System))
                ::unlinkat(fd, native(file).constData(), 0);
            if (::rmdir(native(path).constData()) == 0)
                std::fprintf(stderr, "versaloom-import: removed %s, left behind by an import that was stopped\n",
                             native(path).constData());
        }
        ::close(fd);
    }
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
    QList<int> locks;    // of the new folder and of the one it replaces

    ~Made()
    {
        if (!temporary.isEmpty())
            QDir(temporary).removeRecursively();
        for (auto it = parents.crbegin(); it != parents.crend(); ++it)
            ::rmdir(native(*it));
        for (int fd : locks)
            ::close(fd);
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

bool write_folder(const Target &target, const QList<Book> &books, const QByteArray &record,
                  const std::function<bool()> &interrupted, QString *error)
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

    remove_leftovers(parent);
    // Another import may take the new folder for a leftover in the moment
    // before it is locked; then it is made anew.
    QByteArray temporary;
    for (int attempt = 0; made.locks.isEmpty(); ++attempt) {
        temporary = native(parent + "/." + info.fileName() + ".import-XXXXXX");
        if (attempt == 10 || !::mkdtemp(temporary.data())) {
            *error = QStringLiteral("cannot write in %1: %2").arg(parent, errno_text(attempt == 10 ? EBUSY : errno));
            return false;
        }
        if (const int fd = lock_folder(temporary); fd >= 0)
            made.locks << fd;
        else
            ::rmdir(temporary.constData());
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
    if (stopped() || !write_file(made.temporary + '/' + whole_text_name, whole_text(books), error)
        || !write_file(made.temporary + '/' + scripture::text_folder::books_record, books_list(books), error)
        || !write_file(made.temporary + '/' + text_home::record_name, record, error))
        return false;
    sync_folder(made.temporary);
    if (stopped())
        return false;

    QString old;
    if (target.replace) {
        // Locked too, so that the old folder, under the temporary name for a
        // moment, is no leftover to another import.
        if (const int fd = lock_folder(native(target.path)); fd >= 0)
            made.locks << fd;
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
