#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::textfile {

namespace {

bool is_plain_name(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

// A fault of the entry `path` found for the plain name `name`, met now.
Fault met(Fault::Kind kind, const QString &name, const QString &path)
{
    Fault fault = Fault::in_folder(kind, name);
    fault.found_as = path;
    return fault;
}

Fault refused(int error, const QString &name, const QString &path, Fault::Kind kind)
{
    Fault fault = met(kind, name, path);
    fault.error = error;
    return fault;
}

Fault not_regular(const QString &name, const QString &path, mode_t mode)
{
    Fault fault = met(Fault::Kind::not_regular, name, path);
    fault.mode = mode;
    return fault;
}

// Closes on every way out, so that no descriptor outlives its one operation.
struct descriptor {
    int fd;
    explicit descriptor(int fd) : fd(fd) {}
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now, giving the error a close can report (a write that only
    // fails once the data goes out), or 0.
    int close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }
};

int open_retrying(const QByteArray &path, int flags)
{
    int fd;
    do
        fd = ::open(path.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the program's own file for writing, with `extra` flags: never through
// a symbolic link (O_NOFOLLOW), never waiting on a FIFO (O_NONBLOCK), and, by
// fstat on the opened descriptor, only a regular file with one name, so the
// check and the write are on the same file whatever happens to the name.
// O_TRUNC is never given: a file is emptied only once it has passed.
int open_own(const QString &name, const QString &path, const QByteArray &encoded, int extra, Fault *fault)
{
    const int fd = open_retrying(encoded, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extra);
    if (fd < 0) {
        const int error = errno;
        struct stat st;
        if (::lstat(encoded.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            report(fault, met(Fault::Kind::link_refused, name, path));
        else if (::lstat(encoded.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            report(fault, not_regular(name, path, st.st_mode));
        else
            report(fault, refused(error, name, path, Fault::Kind::write_failed));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        report(fault, refused(error, name, path, Fault::Kind::write_failed));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        report(fault, not_regular(name, path, st.st_mode));
        return -1;
    }
    if (st.st_nlink != 1) {
        ::close(fd);
        Fault shared = met(Fault::Kind::second_name, name, path);
        shared.count = qint64(st.st_nlink);
        report(fault, std::move(shared));
        return -1;
    }
    return fd;
}

int write_all(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        at += written;
        left -= written;
    }
    return 0;
}

// Open the own file, empty it when asked, write the bytes, close.
bool put(const QString &name, const QString &path, const QByteArray &encoded, const QString &text, bool emptied_first,
         Fault *fault)
{
    descriptor file(open_own(name, path, encoded, emptied_first ? 0 : O_APPEND, fault));
    if (file.fd < 0)
        return false;
    int error = 0;
    if (emptied_first && ::ftruncate(file.fd, 0) != 0)
        error = errno;
    if (!error)
        error = write_all(file.fd, text.toUtf8());
    const int closing = file.close();
    if (!error)
        error = closing;
    if (error) {
        return report(fault, refused(error, name, path, Fault::Kind::write_failed));
    }
    return true;
}

// How many of the `size` bytes at `bytes` end where a UTF-8 character ends:
// all of them, unless they end inside a character (a lead byte followed by
// fewer continuation bytes than it announces), which is then left out.
qsizetype whole_characters(const char *bytes, qsizetype size)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead comes earlier
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

bool refuse_name(const QString &name, Fault *fault)
{
    return report(fault, Fault{.kind = Fault::Kind::not_plain_name, .file = name});
}

std::atomic<qint64> g_listings{0};

// The case-insensitive match of the names of the working directory: for
// each folded name, the first entry in name order (the order of QString's
// comparison, as QDir's name sort has it). With `wanted` (folded names),
// only the entries that match one of them are kept, and a name of plain
// ASCII, as most are, is folded without being decoded: a folder of many
// files then costs little more than the system's listing of it. Listed
// with readdir rather than QDir, which would sort the whole folder first.
QHash<QString, QString> list_folder(const QSet<QString> *wanted = nullptr)
{
    ++g_listings;
    QHash<QString, QString> first_of;
    DIR *folder = ::opendir(".");
    if (!folder)
        return first_of;
    QString folded;
    while (const dirent *entry = ::readdir(folder)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        if (wanted) {
            const qsizetype size = qsizetype(std::strlen(raw));
            bool ascii = true;
            folded.resize(size);
            QChar *out = folded.data();
            for (qsizetype i = 0; i < size && ascii; ++i) {
                const auto byte = static_cast<unsigned char>(raw[i]);
                ascii = byte < 0x80;
                out[i] = QChar(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            }
            if (!ascii)
                folded = QFile::decodeName(raw).toCaseFolded();
            if (!wanted->contains(folded))
                continue;
        } else {
            folded = QFile::decodeName(raw).toCaseFolded();
        }
        const QString name = QFile::decodeName(raw);
        QString &first = first_of[folded];
        if (first.isNull() || name < first)
            first = name;
    }
    ::closedir(folder);
    return first_of;
}

// The exact name when an entry of that name exists, or else nothing.
bool exists_exactly(const QString &name)
{
    // Any entry counts, a link, folder or FIFO too: the name means that
    // entry, and the reader or writer then says what is wrong with it,
    // rather than a file of another case being taken in its place.
    struct stat st;
    return ::lstat(QFile::encodeName(name).constData(), &st) == 0;
}

QString found_in(const QHash<QString, QString> &listing, const QString &name)
{
    const auto at = listing.constFind(name.toCaseFolded());
    // Folding maps a few characters of other lengths together; the match
    // is the one compare() makes.
    if (at != listing.cend() && at->compare(name, Qt::CaseInsensitive) == 0)
        return *at;
    return name;
}

} // namespace

qint64 folder_listings()
{
    return g_listings.load();
}

QString resolve(const QString &name)
{
    if (!is_plain_name(name))
        return {};
    // A plain name is relative to the working directory as it stands; the
    // exact name is the common case and costs one look-up.
    if (exists_exactly(name))
        return name;
    return found_in(list_folder(), name);
}

bool absent(const QString &name)
{
    const QString path = resolve(name);
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

struct folder_names::listing {
    QHash<QString, QString> first_of;
};

folder_names::folder_names(const QStringList &names)
{
    for (const QString &name : names)
        wanted_.insert(name.toCaseFolded());
}

folder_names::~folder_names()
{
    delete listed_;
}

QString folder_names::resolve(const QString &name)
{
    if (!is_plain_name(name))
        return {};
    if (exists_exactly(name))
        return name;
    std::lock_guard<std::mutex> hold(mutex_);
    if (!tried_) {
        tried_ = true;
        listed_ = new listing{list_folder(wanted_.isEmpty() ? nullptr : &wanted_)};
    }
    if (!wanted_.isEmpty() && !wanted_.contains(name.toCaseFolded()))
        return found_in(list_folder(), name);
    return found_in(listed_->first_of, name);
}

namespace {

bool read_resolved(const QString &name, const QString &path, QString &text, Fault *fault);

} // namespace

bool read_all_into(const QString &name, QString &text, Fault *fault)
{
    text.resize(0); // keeps its memory, unlike clear()
    return read_resolved(name, resolve(name), text, fault);
}

bool read_all_into(folder_names &names, const QString &name, QString &text, Fault *fault)
{
    text.resize(0);
    return read_resolved(name, names.resolve(name), text, fault);
}

namespace {

bool read_resolved(const QString &name, const QString &path, QString &text, Fault *fault)
{
    if (path.isEmpty()) {
        refuse_name(name, fault);
        return false;
    }
    const QByteArray encoded = QFile::encodeName(path);
    // Opening a device can itself do something (a tape rewinds, a modem
    // line is taken), so what is plainly no regular file is not opened at
    // all.
    if (struct stat seen; ::stat(encoded.constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        return report(fault, not_regular(name, path, seen.st_mode));
    }
    // O_NONBLOCK: opening a FIFO that appeared since must not wait for a
    // writer. What the name turns out to be is asked again of the opened
    // descriptor, so the check and the read are on the same file.
    descriptor file(open_retrying(encoded, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        const int error = errno;
        struct stat st;
        if (error == ENOENT && ::lstat(encoded.constData(), &st) == 0)
            report(fault, met(Fault::Kind::dangling_link, name, path));
        else if (error == ENOENT)
            report(fault, met(Fault::Kind::missing, name, path));
        else if (::stat(encoded.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            report(fault, not_regular(name, path, st.st_mode)); // a socket cannot be opened at all
        else
            report(fault, refused(error, name, path, Fault::Kind::unreadable));
        return false;
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        return report(fault, refused(errno, name, path, Fault::Kind::unreadable));
    }
    if (!S_ISREG(st.st_mode)) {
        return report(fault, not_regular(name, path, st.st_mode));
    }
    if (st.st_size > max_text_bytes) {
        Fault large = met(Fault::Kind::too_large, name, path);
        large.size = qint64(st.st_size);
        large.limit = max_text_bytes;
        return report(fault, std::move(large));
    }

    // Up to the size found, and no further: a file that grows meanwhile is
    // read as it was, one that shrinks as far as it goes. It is decoded
    // piece by piece as it comes in, straight into the text: the bytes are
    // never held whole, and a large file costs one pass over memory of its
    // size fewer (at start-up, with the whole text, that is milliseconds).
    const qsizetype size = qsizetype(st.st_size);
    // UTF-8 never takes fewer bytes than UTF-16 units. Fresh memory is
    // taken at the size wanted, no larger.
    if (text.capacity() >= size)
        text.resize(size);
    else
        text = QString(size, Qt::Uninitialized);
    QChar *out = text.data();
    QStringDecoder decode(QStringDecoder::Utf8);
    constexpr qsizetype piece = 64 * 1024;
    // A character cut off by the end of a piece waits for the next one: at
    // most three bytes of it.
    char buffer[piece + 3];
    qsizetype carried = 0;
    bool has_cr = false;
    for (qsizetype got = 0; got < size;) {
        const ssize_t n = ::read(file.fd, buffer + carried, size_t(std::min(piece, size - got)));
        if (n < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            report(fault, refused(error, name, path, Fault::Kind::unreadable));
            text.resize(0);
            return false;
        }
        if (n == 0)
            break;
        got += n;
        has_cr = has_cr || std::memchr(buffer + carried, '\r', size_t(n));
        const qsizetype held = carried + n;
        const qsizetype whole = whole_characters(buffer, held);
        out = decode.appendToBuffer(out, QByteArrayView(buffer, whole));
        carried = held - whole;
        std::memmove(buffer, buffer + whole, size_t(carried));
    }
    file.close();
    // Bytes still carried are a character the file ends in the middle of.
    if (decode.hasError() || carried > 0) {
        report(fault, met(Fault::Kind::not_utf8, name, path));
        text.resize(0);
        return false;
    }
    text.truncate(out - text.constData());
    if (has_cr) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return true;
}

} // namespace

std::optional<QString> read_all(const QString &name, Fault *fault)
{
    QString text;
    if (!read_all_into(name, text, fault))
        return std::nullopt;
    return text;
}

std::optional<QString> read_all_in(const QString &folder, const QString &name, Fault *fault)
{
    if (!is_plain_name(name)) {
        refuse_name(name, fault);
        return std::nullopt;
    }
    QString text;
    if (!read_resolved(name, folder + u'/' + name, text, fault)) {
        // Named in its own folder, which is not the one the program works in.
        if (fault) {
            fault->folder = folder;
            fault->found_as.clear();
        }
        return std::nullopt;
    }
    return text;
}

QStringList split_lines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? size : end + 1;
        lines.append(text.sliced(start, end - start));
        start = end;
    }
    return lines;
}

std::optional<QStringList> read_lines(const QString &name, Fault *fault)
{
    std::optional<QString> text = read_all(name, fault);
    if (!text)
        return std::nullopt;
    return split_lines(*text);
}

bool write(const QString &name, const QString &text, Fault *fault)
{
    const QString path = resolve(name);
    if (path.isEmpty())
        return refuse_name(name, fault);
    return put(name, path, QFile::encodeName(path), text, true, fault);
}

bool append(const QString &name, const QString &text, Fault *fault)
{
    const QString path = resolve(name);
    if (path.isEmpty())
        return refuse_name(name, fault);
    return put(name, path, QFile::encodeName(path), text, false, fault);
}

std::optional<appender> appender_for(const QString &name, Fault *fault)
{
    appender to{name, resolve(name), {}};
    if (to.path.isEmpty()) {
        refuse_name(name, fault);
        return std::nullopt;
    }
    to.encoded = QFile::encodeName(to.path);
    descriptor check(open_own(to.name, to.path, to.encoded, O_APPEND, fault));
    if (check.fd < 0)
        return std::nullopt;
    return to;
}

bool append(const appender &to, const QString &text, Fault *fault)
{
    // The name is not resolved again: a search appends thousands of hits and
    // the folder's listing would cost more than the appends. But each append
    // opens the name afresh, and between two of them anything may have been
    // put in its place. O_NOFOLLOW keeps a symbolic link out, O_NONBLOCK a
    // FIFO from holding the search; the fstat of open_own is the only way to
    // see a hard link to another file (that file's text would gain the hits),
    // and it is made on the descriptor written to, so it cannot be raced. It
    // costs one call more per hit; that is the price of never writing a text
    // that is not ours.
    return put(to.name, to.path, to.encoded, text, false, fault);
}

} // namespace platform::textfile
