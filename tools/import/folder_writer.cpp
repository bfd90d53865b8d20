#include "folder_writer.h"

#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "text_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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
        || name == scripture::text_folder::books_record || name == scripture::text_folder::verses_record
        || name == scripture::text_folder::words_record || name == scripture::text_folder::dictionary)
        return true;
    return BibleFileNames::files().contains(name, Qt::CaseInsensitive);
}

// What a text folder may hold besides: the program's scratch file.
bool is_folder_file_name(const QString &name)
{
    return is_text_file_name(name) || name.compare(scratch_name, Qt::CaseInsensitive) == 0;
}

// Every folder this importer makes carries its mark while it is the
// importer's: a hidden folder holding a note of the folder's own identity
// (device and inode, so that a copy of it is no folder of ours) and a second
// name (a hard link) of every file the import put in it. Only what the mark
// names this way is ever removed: a file someone else put there, or put in
// place of one of ours, has another inode and stays. Hard links rather than
// a list in a file: they cost no file size (a `ulimit -f` that stops the
// import stops no bookkeeping) and keep their inodes from being reused.
const QString mark_name = QStringLiteral(".versaloom-import-temporary");
const char identity_name[] = "folder";
const QByteArray identity_prefix = "versaloom-import temporary folder ";

QByteArray identity(const struct stat &folder)
{
    return identity_prefix + QByteArray::number(quint64(folder.st_dev)) + ' '
           + QByteArray::number(quint64(folder.st_ino)) + '\n';
}

// The names in the folder open as `dirfd`, "." and ".." left out.
QStringList names_in(int dirfd)
{
    QStringList names;
    const int copy = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 3);
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool same_file(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the mark of the folder open as `dirfd` when it is this importer's:
// a folder of this user whose note names `dirfd`'s folder. Gives -1 for
// anything else.
int open_mark(int dirfd)
{
    const int mark = ::openat(dirfd, native(mark_name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (mark < 0)
        return -1;
    struct stat folder, st;
    char buffer[256];
    ssize_t n = -1;
    if (::fstat(dirfd, &folder) == 0 && ::fstat(mark, &st) == 0 && st.st_uid == ::geteuid()) {
        const int note = ::openat(mark, identity_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (note >= 0 && ::fstat(note, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < qint64(sizeof buffer))
            n = ::read(note, buffer, sizeof buffer);
        if (note >= 0)
            ::close(note);
    }
    if (n < 0 || QByteArray(buffer, int(n)) != identity(folder)) {
        ::close(mark);
        return -1;
    }
    return mark;
}

// What remove_marked did.
enum class Removal { not_ours, removed, kept };

// Removes what the mark of the folder `path`, open as `dirfd`, names, then
// the mark and the folder when nothing else is left in it. Touches nothing
// when the folder bears no mark of ours. `kept` gets the names of what is
// left because no import wrote it.
Removal remove_marked(int dirfd, const QString &path, QStringList *kept)
{
    const int mark = open_mark(dirfd);
    if (mark < 0)
        return Removal::not_ours;
    for (const QString &name : names_in(dirfd)) {
        if (name == mark_name)
            continue;
        struct stat here, ours;
        const QByteArray n = native(name);
        if (::fstatat(dirfd, n.constData(), &here, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(here.st_mode)
            && ::fstatat(mark, n.constData(), &ours, AT_SYMLINK_NOFOLLOW) == 0 && same_file(here, ours)
            && ::unlinkat(dirfd, n.constData(), 0) == 0)
            continue;
        kept->append(name);
    }
    // In the mark are only the files the import made (their second names,
    // or the first of a file it was killed before it could name).
    for (const QString &name : names_in(mark)) {
        struct stat st;
        const QByteArray n = native(name);
        if (name == QLatin1String(identity_name)
            || (is_folder_file_name(name) && ::fstatat(mark, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(st.st_mode) && ::unlinkat(mark, n.constData(), 0) == 0))
            continue;
        kept->append(mark_name + QLatin1Char('/') + name);
    }
    bool removed = false;
    if (kept->isEmpty()) {
        ::unlinkat(mark, identity_name, 0);
        struct stat folder, named;
        // Only while the name is still that of the folder we hold; rmdir
        // takes nothing but an empty folder anyway.
        removed = ::unlinkat(dirfd, native(mark_name).constData(), AT_REMOVEDIR) == 0 && ::fstat(dirfd, &folder) == 0
                  && ::lstat(native(path).constData(), &named) == 0 && same_file(folder, named)
                  && ::rmdir(native(path).constData()) == 0;
    }
    ::close(mark);
    return removed ? Removal::removed : Removal::kept;
}

// Takes the mark away from a folder of ours that is now a text folder in
// its place: the second names of its files, and the note.
void drop_mark(int dirfd, int mark)
{
    for (const QString &name : names_in(mark)) {
        struct stat st;
        const QByteArray n = native(name);
        if (name == QLatin1String(identity_name)
            || (is_folder_file_name(name) && ::fstatat(mark, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(st.st_mode)))
            ::unlinkat(mark, n.constData(), 0);
    }
    ::unlinkat(dirfd, native(mark_name).constData(), AT_REMOVEDIR);
}

// Puts the mark in the folder open as `dirfd`, naming the files in `names`
// as they are now; gives the mark's descriptor, or -1.
int make_mark(int dirfd, const QStringList &names, QString *error)
{
    struct stat folder;
    const QByteArray m = native(mark_name);
    int mark = -1;
    if (::fstat(dirfd, &folder) == 0 && ::mkdirat(dirfd, m.constData(), 0700) == 0)
        mark = ::openat(dirfd, m.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int note =
        mark < 0 ? -1 : ::openat(mark, identity_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const QByteArray id = identity(folder);
    bool ok = note >= 0 && ::write(note, id.constData(), size_t(id.size())) == id.size();
    if (note >= 0 && ::close(note) != 0)
        ok = false;
    for (const QString &name : names) {
        const QByteArray n = native(name);
        // One gone since it was looked at (the program that ran in the
        // folder may empty away its scratch file) needs no removing.
        if (ok && ::linkat(dirfd, n.constData(), mark, n.constData(), 0) != 0 && errno != ENOENT)
            ok = false;
    }
    if (!ok) {
        *error = QStringLiteral("cannot mark a folder of the import: %1").arg(errno_text(errno));
        if (mark >= 0) {
            drop_mark(dirfd, mark);
            ::close(mark);
        }
        return -1;
    }
    return mark;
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

QString some_names(const QStringList &names)
{
    const int shown = 5;
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}

// Removes the folders ".NAME.import-XXXXXX" (and ".NAME.old-XXXXXX") in
// `parent` that imports left behind when they were killed: folders of this
// user that bear this importer's mark and whose lock nobody holds (a running
// import holds its own). Of what is in them, only what the mark names goes.
// Anything else of such a name is left alone.
void remove_leftovers(const QString &parent)
{
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.(import|old)-[A-Za-z0-9]{6}$"));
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
        QStringList kept;
        const Removal removal = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                    ? remove_marked(fd, path, &kept)
                                    : Removal::not_ours;
        if (removal == Removal::removed) {
            std::fprintf(stderr, "versaloom-import: removed %s, left behind by an import that was stopped\n",
                         native(path).constData());
        } else if (!kept.isEmpty()) {
            std::fprintf(stderr,
                         "versaloom-import: %s, left behind by an import that was stopped, holds files that "
                         "no import wrote (%s); they are left there\n",
                         native(path).constData(), some_names(kept).toLocal8Bit().constData());
        }
        ::close(fd);
    }
}

bool writable_folder(const QString &path, QString *error)
{
    if (::access(native(path), W_OK | X_OK) != 0) {
        *error = QStringLiteral("cannot write in %1: %2").arg(path, errno_text(errno));
        return false;
    }
    return true;
}

// Writes a new file `name` of the folder open as `dirfd`: made in the
// folder's mark first, so that it is the import's from its first byte, and
// named in the folder when complete.
bool write_file(int dirfd, int mark, const QString &folder, const QString &name, const QByteArray &bytes,
                QString *error)
{
    const QString path = folder + '/' + name;
    const QByteArray n = native(name);
    const int fd = ::openat(mark, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, errno_text(errno));
        return false;
    }
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, errno_text(errno));
            ::close(fd);
            return false;
        }
        at += written;
        left -= written;
    }
    // Synced before the folder is renamed into place, so a crash soon after
    // cannot leave a folder of the right name with empty files in it.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::linkat(mark, n.constData(), dirfd, n.constData(), 0) != 0) {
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
    int folder = -1;     // the temporary folder, open and locked
    int mark = -1;       // its mark
    QStringList parents; // outermost first
    QList<int> locks;    // of the one it replaces

    ~Made()
    {
        if (mark >= 0)
            ::close(mark);
        if (!temporary.isEmpty()) {
            QStringList kept;
            if (remove_marked(folder, temporary, &kept) == Removal::kept && !kept.isEmpty())
                std::fprintf(stderr, "versaloom-import: %s is left: it holds files that no import wrote (%s)\n",
                             native(temporary).constData(), some_names(kept).toLocal8Bit().constData());
        }
        for (auto it = parents.crbegin(); it != parents.crend(); ++it)
            ::rmdir(native(*it));
        if (folder >= 0)
            ::close(folder);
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

// What in the folder open as `dirfd` is no part of a text folder: anything
// but a regular file of a text folder's names (and a mark of ours, which an
// import stopped at the wrong moment may have left).
QStringList foreign_entries(int dirfd, QStringList *files)
{
    QStringList foreign;
    for (const QString &name : names_in(dirfd)) {
        struct stat st;
        if (::fstatat(dirfd, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISREG(st.st_mode) && is_folder_file_name(name)) {
            files->append(name);
            continue;
        }
        if (name == mark_name && S_ISDIR(st.st_mode)) {
            const int mark = open_mark(dirfd);
            if (mark >= 0) {
                drop_mark(dirfd, mark);
                ::close(mark);
                continue;
            }
        }
        foreign << name;
    }
    return foreign;
}

// Removes the folder a new one replaced, now at `path` and open as `dirfd`:
// its text-folder files, as they were when it was looked at, `files`.
void remove_replaced(int dirfd, const QString &path, const QStringList &files)
{
    QString error;
    const int mark = make_mark(dirfd, files, &error);
    QStringList kept;
    if (mark < 0) {
        std::fprintf(stderr, "versaloom-import: the folder replaced is now %s and could not be removed: %s\n",
                     native(path).constData(), error.toLocal8Bit().constData());
        return;
    }
    ::close(mark);
    if (remove_marked(dirfd, path, &kept) == Removal::kept && !kept.isEmpty())
        std::fprintf(stderr,
                     "versaloom-import: the folder replaced is now %s; it holds files that no import wrote (%s), "
                     "so they are left there\n",
                     native(path).constData(), some_names(kept).toLocal8Bit().constData());
}

QString added_meanwhile(const QString &dest, const QStringList &foreign)
{
    return QStringLiteral("%1 now holds files that are no part of a text folder (%2), put there while the import "
                          "ran; it is left as it is, with the text it held: move them elsewhere and import again")
        .arg(dest, some_names(foreign));
}

// Puts `fresh` where `dest` is, the old folder being open as `old_fd`, and
// removes the old one; but when the old folder, looked at again once it is
// out of the way, holds anything that no import makes (a file or a folder
// put there while the import ran), it goes back into place and the import
// fails, naming them.
bool swap_into_place(const QString &fresh, const QString &dest, int old_fd, QString *error)
{
    QStringList files, foreign;
    if (::renameat2(AT_FDCWD, native(fresh), AT_FDCWD, native(dest), RENAME_EXCHANGE) == 0) {
        foreign = foreign_entries(old_fd, &files);
        if (foreign.isEmpty()) {
            remove_replaced(old_fd, fresh, files);
            return true;
        }
        if (::renameat2(AT_FDCWD, native(fresh), AT_FDCWD, native(dest), RENAME_EXCHANGE) == 0) {
            *error = added_meanwhile(dest, foreign);
            return false;
        }
        // The new text stays; the old folder is kept whole beside it.
        std::fprintf(stderr,
                     "versaloom-import: the folder replaced is now %s and holds files that no import "
                     "wrote (%s); it is left as it is\n",
                     native(fresh).constData(), some_names(foreign).toLocal8Bit().constData());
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
    foreign = foreign_entries(old_fd, &files);
    if (!foreign.isEmpty() || ::rename(native(fresh), native(dest)) != 0) {
        err = errno;
        ::rename(aside.constData(), native(dest));
        *error = !foreign.isEmpty() ? added_meanwhile(dest, foreign)
                                    : QStringLiteral("cannot replace %1: %2").arg(dest, errno_text(err));
        return false;
    }
    remove_replaced(old_fd, QFile::decodeName(aside), files);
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
            // The mark an import stopped just after its swap leaves; the
            // swap looks at it again, and takes it only when it is ours.
            else if (!(plain_file && name.compare(scratch_name, Qt::CaseInsensitive) == 0)
                     && !(name == mark_name && entry.isDir() && !entry.isSymLink()))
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
                  const std::function<bool()> &interrupted, QString *error, const QByteArray &verses,
                  const QList<std::pair<QString, QByteArray>> &hidden)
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
    // Another import may look at the new folder in the moment before it is
    // locked (and leaves it, since it bears no mark yet); should it be gone
    // by then, it is made anew.
    QByteArray temporary;
    for (int attempt = 0; made.folder < 0; ++attempt) {
        temporary = native(parent + "/." + info.fileName() + ".import-XXXXXX");
        if (attempt == 10 || !::mkdtemp(temporary.data())) {
            *error = QStringLiteral("cannot write in %1: %2").arg(parent, errno_text(attempt == 10 ? EBUSY : errno));
            return false;
        }
        made.folder = lock_folder(temporary);
        if (made.folder < 0)
            ::rmdir(temporary.constData());
    }
    made.mark = make_mark(made.folder, {}, error);
    if (made.mark < 0) {
        ::rmdir(temporary.constData());
        return false;
    }
    made.temporary = QFile::decodeName(temporary);
    // mkdtemp makes a private folder; the text folder is an ordinary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(made.folder, 0777 & ~mask);

    const auto stopped = [&] {
        if (!interrupted())
            return false;
        *error = QStringLiteral("interrupted; nothing was written");
        return true;
    };
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        return !stopped() && write_file(made.folder, made.mark, made.temporary, name, bytes, error);
    };
    for (const Book &book : books) {
        if (!write(book.file_name, book_file(book)))
            return false;
    }
    if (!write(whole_text_name, whole_text(books)) || !write(scripture::text_folder::books_record, books_list(books))
        || !write(text_home::record_name, record)
        || (!verses.isEmpty() && !write(scripture::text_folder::verses_record, verses)))
        return false;
    for (const auto &[name, bytes] : hidden)
        if (!bytes.isEmpty() && !write(name, bytes))
            return false;
    sync_folder(made.temporary);
    if (stopped())
        return false;

    if (target.replace) {
        // Locked too, so that the old folder, under the temporary name for a
        // moment, is no leftover to another import.
        const int old = lock_folder(native(target.path));
        if (old < 0) {
            *error = QStringLiteral("cannot replace %1: it was moved or removed while the import ran").arg(target.path);
            return false;
        }
        made.locks << old;
        if (!swap_into_place(made.temporary, target.path, old, error))
            return false;
    } else if (!move_into_place(made.temporary, target.path, error)) {
        return false;
    }
    made.keep();
    // In its place now: a text folder like any other, without the mark.
    drop_mark(made.folder, made.mark);
    sync_folder(parent);
    return true;
}

} // namespace importer
