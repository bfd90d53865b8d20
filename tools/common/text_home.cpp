/*
 * Resolves the user's folders from the environment, keeps the name of the chosen text in a small
 * file, and reads and writes the key=value note that says where a text folder came from. The
 * search for a text to open starts at the choice file and takes the named folder only if it holds
 * a whole text; otherwise it scans the folders' notes for the KJV abbreviation and ends at the
 * legacy folder. The small files are all read through one reader with a size limit, which refuses
 * whatever is not a regular file. No state is kept here between calls, so a caller that asks twice
 * may see a change on disk.
 */
#include "text_home.h"

#include "platform/core/settings.h"
#include "scripture/core/text_books.h"
#include "scripture/core/text_folder_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text_home {
namespace {

const QString choice_name = QStringLiteral("chosen-text");

QString base(const char *variable, const char *fallback)
{
    const QByteArray xdg = qgetenv(variable);
    // An unset or empty variable fails this test just as a relative path does, so one check sends
    // all three to the fallback under the home folder.
    if (xdg.startsWith('/'))
        return QDir::cleanPath(QFile::decodeName(xdg));
    return QDir::cleanPath(platform::settings::home_folder() + QLatin1Char('/') + QLatin1String(fallback));
}

QString errno_text(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Reads a small file whole. `follow` lets the last part of the path be a
// link; a FIFO, device or folder is never waited on or read.
bool read_small_file(const QString &path, qint64 limit, bool follow, QByteArray *bytes)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. O_NOFOLLOW concerns the last part of the path
    // only; links among its parent folders are still followed.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    struct stat st;
    // The open descriptor is examined, not the path, so the file that is tested is the one that is
    // read even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    bytes->clear();
    while (ok) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again on the bytes that arrive, since the file may grow after
        // fstat. A file of exactly `limit` bytes still passes.
        if (n < 0 || bytes->size() + n > limit)
            ok = false;
        else if (n == 0)
            break;
        else
            bytes->append(buffer, n);
    }
    ::close(fd);
    // After a failed read `bytes` may hold a part of the file, so callers use it only when this is
    // true.
    return ok;
}

bool is_text_folder(const QString &folder)
{
    // isFile follows links, so the link test is needed as well: a link to a regular file does not
    // make a text folder.
    const QFileInfo whole(folder + QLatin1Char('/') + scripture::text_folder::whole_text);
    return whole.isFile() && !whole.isSymLink();
}

// The newest modification time in nanoseconds since the epoch, or 0 when no file matches: 5 s and
// 7 ns give 5000000007. An empty prefix, used for a folder, matches every name.
qint64 newest_change(const QString &data)
{
    const QFileInfo info(data);
    QDir dir(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // A data path that is no folder is the common start of the module's file names.
    const QString prefix = info.isDir() ? QString() : info.fileName();
    qint64 newest = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        struct stat st;
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            newest = std::max<qint64>(newest, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    }
    return newest;
}

// A line break inside a value would start a new line of the record, and read_record would take
// "Module=x" there for an entry of its own.
QString one_line(QString value)
{
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value;
}

} // namespace

QString texts_folder()
{
    return base("XDG_DATA_HOME", ".local/share") + QStringLiteral("/versaloom");
}

QString cache_folder()
{
    return base("XDG_CACHE_HOME", ".cache") + QStringLiteral("/versaloom");
}

QString text_folder(const QString &module)
{
    return texts_folder() + QLatin1Char('/') + module;
}

QString legacy_folder()
{
    return text_folder(QStringLiteral("kjv"));
}

QString config_folder()
{
    return platform::settings::config_folder();
}

QString choice_file()
{
    return config_folder() + QLatin1Char('/') + choice_name;
}

bool usable_name(const QString &name)
{
    if (name.isEmpty() || name.size() > 100 || name.front() == QLatin1Char('.'))
        return false;
    // The ranges are spelt out so that letters beyond ASCII are refused. A slash is refused too,
    // and with the leading dot ruled out above, a name cannot lead out of the folder it is joined
    // to.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("_.+-").contains(c);
    });
}

Choice read_choice()
{
    Choice choice;
    struct stat st;
    const QByteArray path = QFile::encodeName(choice_file());
    // Only ENOENT means absent. A dangling link, or a folder that may not be searched, counts as
    // present with no usable module.
    if (::lstat(path.constData(), &st) != 0 && errno == ENOENT)
        return choice;
    choice.present = true;
    QByteArray bytes;
    if (!read_small_file(choice_file(), 4096, false, &bytes))
        return choice;
    // One line end is taken off; a second one stays in the name, which usable_name then refuses.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString name = utf8(bytes);
    if (!utf8.hasError() && usable_name(name))
        choice.module = name;
    return choice;
}

// The name is not checked here: callers pass a usable_name, since read_choice drops any other.
QString write_choice(const QString &module)
{
    const QString folder = config_folder();
    // Missing parts are made private, as the XDG rules ask of them.
    QStringList missing;
    // Climbs to the nearest part that exists and puts each missing one in front, so the folders
    // are made from the outside in. The link test stops the climb at a dangling link, which
    // exists() reports as missing.
    for (QString p = folder; !QFileInfo::exists(p) && !QFileInfo(p).isSymLink(); p = QFileInfo(p).absolutePath())
        missing.prepend(p);
    for (const QString &p : missing) {
        // EEXIST is accepted because another process may have made the folder since the check.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot make the folder %1: %2").arg(p, errno_text(errno));
    }
    // The temporary file lies in the same folder because a rename cannot cross file systems.
    // mkostemp replaces the X's in place, so `temporary` holds the real name afterwards.
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.") + choice_name + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("cannot write in the folder %1: %2").arg(folder, errno_text(errno));
    const QByteArray bytes = module.toUtf8() + '\n';
    // The data is synced before the rename, so that a crash does not leave the new name on an
    // empty file. A short write counts as a failure.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    const int write_errno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        return QStringLiteral("cannot write %1: %2").arg(choice_file(), errno_text(written ? errno : write_errno));
    }
    // The rename replaces whatever the name was, a link or a FIFO too,
    // never what a link points to.
    if (::rename(temporary.constData(), QFile::encodeName(choice_file()).constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return QStringLiteral("cannot write %1: %2").arg(choice_file(), errno_text(err));
    }
    return QString();
}

QString default_text_folder()
{
    // A chosen text whose folder is gone or incomplete is passed over without a message.
    if (const Choice choice = read_choice(); !choice.module.isEmpty() && is_text_folder(text_folder(choice.module)))
        return text_folder(choice.module);
    return king_james_folder();
}

QString king_james_folder()
{
    // Sorted by name, so that the same folder wins each time when several records carry the
    // abbreviation.
    const QStringList names = QDir(texts_folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        Record record;
        if (usable_name(name) && read_record(text_folder(name), &record)
            && record.abbreviation.compare(QLatin1String("KJV"), Qt::CaseInsensitive) == 0
            && is_text_folder(text_folder(name)))
            return text_folder(name);
    }
    return is_text_folder(legacy_folder()) ? legacy_folder() : QString();
}

bool read_books_record(const QString &folder, QStringList *books)
{
    QByteArray bytes;
    if (!read_small_file(folder + QLatin1Char('/') + scripture::text_folder::books_record, 64 * 1024, false, &bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    // `books` is assigned only once the whole record has parsed; on any failure the caller's list
    // stays as it was.
    const std::optional<QStringList> named = scripture::parse_books_record(text);
    if (!named)
        return false;
    *books = *named;
    return true;
}

QString further_books_note(int count)
{
    return count == 1 ? QStringLiteral("its 1 deuterocanonical book is not shown")
                      : QStringLiteral("its %1 deuterocanonical books are not shown").arg(count);
}

QByteArray format_record(const Record &r)
{
    // Joined, not filled in, so that no value is read as a place for another.
    const QString text =
        QStringLiteral("Module=") + one_line(r.module) + QStringLiteral("\nAbbreviation=") + one_line(r.abbreviation)
        + QStringLiteral("\nDescription=") + one_line(r.description) + QStringLiteral("\nLanguage=")
        + one_line(r.language) + QStringLiteral("\nVersion=") + one_line(r.version) + QStringLiteral("\nConf=")
        + one_line(r.conf) + QStringLiteral("\nData=") + one_line(r.data) + QStringLiteral("\nRules=")
        + QString::number(r.rules) + QStringLiteral("\nFurther=") + QString::number(r.further) + QLatin1Char('\n');
    return text.toUtf8();
}

bool read_record(const QString &folder, Record *record)
{
    QByteArray bytes;
    if (!read_small_file(folder + QLatin1Char('/') + record_name, 64 * 1024, false, &bytes))
        return false;
    Record r;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The first equals sign divides the line, so a value may hold more of them:
        // "Description=A=B" gives "A=B". Unknown keys are ignored, and a missing key leaves its
        // field's default.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals), value = line.mid(equals + 1);
        if (equals < 0)
            continue;
        if (key == QLatin1String("Module"))
            r.module = value;
        else if (key == QLatin1String("Abbreviation"))
            r.abbreviation = value;
        else if (key == QLatin1String("Description"))
            r.description = value;
        else if (key == QLatin1String("Language"))
            r.language = value;
        else if (key == QLatin1String("Version"))
            r.version = value;
        else if (key == QLatin1String("Conf"))
            r.conf = value;
        else if (key == QLatin1String("Data"))
            r.data = value;
        else if (key == QLatin1String("Rules"))
            r.rules = value.toInt();
        else if (key == QLatin1String("Further"))
            r.further = value.toInt();
    }
    // Module and Version are the least a record must have; without them `record` is left
    // untouched.
    if (r.module.isEmpty() || r.version.isEmpty())
        return false;
    *record = r;
    return true;
}

QString module_version(const QString &conf, const QString &data)
{
    if (!conf.isEmpty()) {
        QByteArray bytes;
        // Links are followed here, unlike for the notes and the choice file.
        if (!read_small_file(conf, 1024 * 1024, true, &bytes))
            return QString();
        int sections = 0;
        for (const QByteArray &raw : bytes.split('\n')) {
            const QByteArray line = raw.trimmed();
            // Only the first section counts, so the search stops at a second "[" line.
            if (line.startsWith('[') && ++sections > 1)
                break;
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && line.left(equals).trimmed() == "Version") {
                const QByteArray value = line.mid(equals + 1).trimmed();
                // An empty Version entry is passed over, and the file times then decide if no
                // other is found.
                if (!value.isEmpty())
                    return QString::fromUtf8(value);
            }
        }
    }
    const qint64 newest = newest_change(data);
    return newest > 0 ? QStringLiteral("files of %1").arg(newest) : QStringLiteral("no files");
}

} // namespace text_home
