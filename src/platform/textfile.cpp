/*
 * Turns plain names into files of the working directory and moves whole texts in and out of them.
 * Reading and writing both pass through resolve(), which refuses or matches the name, before a
 * file is opened. read_lines() builds on read_all(), while write() and append() differ only in the
 * open mode they hand to put(). No state is kept between calls, so a name is looked up afresh each
 * time.
 */
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace textfile {

namespace {

// "." and ".." hold no separator, so they need tests of their own.
bool is_plain_name(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

void say(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

QString where(const QString &name)
{
    return QStringLiteral("\"%1\" in the folder \"%2\"").arg(name, QDir::currentPath());
}

QString resolve(const QString &name)
{
    if (!is_plain_name(name))
        return {};
    // A plain name is relative to the working directory as it stands; the
    // exact name is the common case and costs one look-up, which matters
    // when a search appends thousands of hits one by one.
    if (QFileInfo::exists(name))
        return name;
    // Only files are listed, so a folder is found by its exact name alone.
    const QStringList entries = QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // Nothing matches: the name goes back as given, so that put() can create the file and
    // read_all() can report it missing.
    return name;
}

std::optional<QString> read_all(const QString &name, QString *why)
{
    const QString path = resolve(name);
    if (path.isEmpty()) {
        say(why, QStringLiteral("\"%1\" is not a plain file name.").arg(name));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.exists()) {
        say(why, where(name) + QStringLiteral(" is missing."));
        return std::nullopt;
    }
    if (QFileInfo(path).isDir()) {
        say(why, where(name) + QStringLiteral(" is a folder, not a text file."));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        say(why, where(name) + QStringLiteral(" cannot be read (%1).").arg(file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The error is taken before close(), which resets it.
    const bool read_failed = file.error() != QFileDevice::NoError;
    const QString read_error = file.errorString();
    file.close();
    if (read_failed) {
        say(why, where(name) + QStringLiteral(" cannot be read (%1).").arg(read_error));
        return std::nullopt;
    }

    // Stateless makes a character cut off at the end of the file an error, not a rest kept for a
    // next call. The decoding runs on the assignment to `text`, so hasError() counts only after
    // it.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        say(why, where(name) + QStringLiteral(" is not UTF-8 text."));
        return std::nullopt;
    }
    // The pairs go first: "a\r\nb" becomes "a\nb", where replacing each "\r" first would leave an
    // empty line between.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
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
        // `end` is one past the "\n": "a\nb" gives "a\n" (0 to 2), then "b" (2 to 3).
        end = end < 0 ? size : end + 1;
        lines.append(text.sliced(start, end - start));
        start = end;
    }
    return lines;
}

std::optional<QStringList> read_lines(const QString &name, QString *why)
{
    std::optional<QString> text = read_all(name, why);
    if (!text)
        return std::nullopt;
    return split_lines(*text);
}

namespace {

bool put(const QString &name, const QString &text, QIODevice::OpenMode mode, QString *why)
{
    // With "Notes.txt" in the folder and no "notes.txt", writing to "notes.txt" goes into
    // "Notes.txt".
    const QString path = resolve(name);
    if (path.isEmpty()) {
        say(why, QStringLiteral("\"%1\" is not a plain file name.").arg(name));
        return false;
    }
    QFile file(path);
    if (!file.open(mode)) {
        say(why, where(name) + QStringLiteral(" cannot be written (%1).").arg(file.errorString()));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // Counted in bytes, not characters. write() may only fill a buffer; flush() brings out a full
    // disk here, as close() reports nothing.
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!ok) {
        say(why, where(name) + QStringLiteral(" cannot be written (%1).").arg(error));
        return false;
    }
    return true;
}

} // namespace

bool write(const QString &name, const QString &text, QString *why)
{
    // Without QIODevice::Text, "\n" is written as it stands on every platform.
    return put(name, text, QIODevice::WriteOnly | QIODevice::Truncate, why);
}

bool append(const QString &name, const QString &text, QString *why)
{
    return put(name, text, QIODevice::WriteOnly | QIODevice::Append, why);
}

} // namespace textfile
