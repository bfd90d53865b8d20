#pragma once

// Small pieces shared by the fuzz targets: a check that stops the run, and a
// private working directory for the code that reads files by plain name.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// A broken invariant must end the run at once: libFuzzer then keeps the input
// that broke it and reports it like any crash.
[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "\n*** invariant broken: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// `detail` makes the text that tells what went wrong; it runs only on a
// failure, since building it for every passing check would cost more than
// the checks themselves.
template <typename Detail>
inline void check(bool ok, const char *what, Detail &&detail)
{
    if (!ok)
        fail(what, detail());
}

// A text as a readable escaped string, for the message of a failed check.
inline QString shown(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\' && c != u'"')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

inline QString shown(const QStringList &list)
{
    QStringList parts;
    for (const QString &s : list)
        parts << shown(s);
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

// Makes a fresh folder under $TMPDIR the working directory, once per process,
// and removes it again when the process ends normally. The runner passes every
// path to libFuzzer absolute, so the change of directory does not move its
// corpus or its artifacts.
inline void enter_private_working_directory()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vl-fuzz-wd-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("private working directory");
        std::abort();
    }
    static std::string where = pattern;
    std::atexit([] { QDir(QString::fromStdString(where)).removeRecursively(); });
}

// The text of a file's valid UTF-8 bytes, as the program must read it: one
// byte order mark at the very start marks the encoding and is no part of the
// text; any other U+FEFF is. (QString::fromUtf8 drops a leading mark of its
// own accord, so the mark is taken off here and the rest decoded with a
// decoder that keeps everything.)
inline QString decoded_text_file(QByteArray bytes)
{
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(bytes);
}

// Writes `bytes` as the whole content of `name` in the working directory.
inline void put_file(const char *name, const QByteArray &bytes)
{
    std::FILE *f = std::fopen(name, "wb");
    if (!f) {
        std::perror(name);
        std::abort();
    }
    if (!bytes.isEmpty() && std::fwrite(bytes.constData(), 1, bytes.size(), f) != size_t(bytes.size())) {
        std::perror(name);
        std::abort();
    }
    std::fclose(f);
}

} // namespace fuzz
