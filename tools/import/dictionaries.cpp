#include "dictionaries.h"

#include "markup.h"
#include "scripture/core/text_words.h"
#include "text_home.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <vector>
#include <QStringDecoder>

#include <filemgr.h>
#include <swmgr.h>
#include <swld.h>
#include <swmodule.h>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace importer {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

bool write_all(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

// The filters a module's stored text passes as it is read: there the
// library turns the text of a module whose .conf names no encoding from
// Latin-1 (as it takes it) into UTF-8, and Debian's Hebrew dictionary is
// such a module that holds UTF-8.
struct Filters : sword::SWModule {
    static constexpr auto raw = &Filters::rawFilters;
};

// The entry's stored bytes, as UTF-8 where they are that, else as Latin-1.
QString stored_entry(sword::SWModule *module)
{
    const char *raw = module->getRawEntry();
    const QByteArray bytes(raw ? raw : "");
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString entry = decode(bytes);
    return decode.hasError() ? QString::fromLatin1(bytes) : entry;
}

// In a forked reader: the entries `first` to `first + count` of `module`,
// a line each. Stepping from one entry to the next is much quicker than
// looking each up.
[[noreturn]] void read_dictionary(sword::SWModule *module, QChar letter, long first, long count, int fd)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    // The module's files were opened before the fork; their offsets are
    // shared with the parent's.
    sword::FileMgr::getSystemFileMgr()->flush();
    auto *lexicon = dynamic_cast<sword::SWLD *>(module);
    char *key = lexicon ? lexicon->getKeyForEntry(first) : nullptr;
    if (!key)
        ::_exit(1);
    // The first entry is found from the top; a key for it is no key of the
    // lexicon's.
    if (first == 0)
        module->setPosition(sword::TOP);
    else
        module->setKey(key);
    std::free(key); // the library makes it with malloc
    // This process reads only this, so the filters may go (no dictionary
    // of Strong's is enciphered).
    (module->*Filters::raw)->clear();
    QByteArray out;
    for (long i = 0; i < count && !module->popError(); ++i, module->increment()) {
        // The entry first: a lexicon set to a key knows the key's text only
        // once it has read the entry.
        const QString stored = stored_entry(module);
        const QString number = scripture::strong_number(letter + text(module->getKeyText()).trimmed());
        if (number.isEmpty())
            continue;
        scripture::DictionaryEntry entry = render_dictionary_entry(stored);
        entry.number = number;
        out += scripture::dictionary_line(entry).toUtf8();
        out += '\n';
    }
    ::_exit(write_all(fd, out) ? 0 : 1);
}

// Readers a dictionary: the two of them then take about the time the books
// take. Under AddressSanitizer each forked reader holds half a gigabyte of
// its own (see reader_count in sword_library.cpp): there one does.
#if defined(__SANITIZE_ADDRESS__)
constexpr long parts = 1;
#else
constexpr long parts = 4;
#endif

} // namespace

QList<std::pair<QChar, sword::SWModule *>> SwordLibrary::strongs_dictionaries() const
{
    sword::SWModule *found[2] = {};
    for (const auto &[key, m] : mgr_->getModules()) {
        if (qstrcmp(m->getType(), sword::SWMgr::MODTYPE_LEXDICTS) != 0)
            continue;
        const auto features = m->getConfig().equal_range("Feature");
        for (auto it = features.first; it != features.second; ++it) {
            const int which = it->second == "GreekDef" ? 0 : it->second == "HebrewDef" ? 1 : -1;
            if (which < 0)
                continue;
            // The modules come by name; a "Strongs..." one wins over others.
            if (!found[which] || (!text(found[which]->getName()).startsWith(QLatin1String("Strongs"))
                                  && text(m->getName()).startsWith(QLatin1String("Strongs"))))
                found[which] = m;
        }
    }
    QList<std::pair<QChar, sword::SWModule *>> dictionaries;
    if (found[0])
        dictionaries.append({QLatin1Char('G'), found[0]});
    if (found[1])
        dictionaries.append({QLatin1Char('H'), found[1]});
    return dictionaries;
}

namespace {

// What tells one state of a dictionary from another: its .conf's Version,
// and the name, size and time of each of its data files.
QString version_of(sword::SWModule *module)
{
    const QFileInfo data(text(module->getConfigEntry("AbsoluteDataPath")));
    const QDir folder = data.isDir() ? QDir(data.filePath()) : data.dir();
    QString version = text(module->getConfigEntry("Version")).trimmed();
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    if (files.isEmpty())
        return QString();
    for (const QFileInfo &f : files)
        version += QStringLiteral(" %1:%2:%3").arg(f.fileName()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    return version;
}

QString cache_path(const QString &name)
{
    return text_home::cache_folder() + QStringLiteral("/strongs-") + name + QStringLiteral(".txt");
}

QByteArray cache_heading(const QString &version)
{
    return "versaloom-dictionary-cache 1\t" + version.toUtf8() + '\n';
}

// The entries cached for that version; empty when there are none, or the
// file is anything but a plain file of ours (never through a link).
QByteArray read_cache(const QString &name, const QString &version)
{
    const QString path = cache_path(name);
    const QFileInfo info(path);
    if (version.isEmpty() || info.isSymLink() || !info.isFile() || info.size() > (qint64(64) << 20))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    const QByteArray heading = cache_heading(version);
    if (!bytes.startsWith(heading) || bytes.size() == heading.size() || !bytes.endsWith('\n'))
        return QByteArray();
    return bytes.mid(heading.size());
}

// Keeps the entries for the next import, written whole beside the cache's
// name and renamed into place; a cache that cannot be written is no fault.
void write_cache(const QString &name, const QString &version, const QByteArray &entries)
{
    if (version.isEmpty() || entries.isEmpty() || !QDir().mkpath(text_home::cache_folder()))
        return;
    const QString path = cache_path(name);
    if (QFileInfo(path).isSymLink())
        return;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(cache_heading(version)) >= 0 && file.write(entries) >= 0)
        file.commit();
}

} // namespace

DictionaryReaders::DictionaryReaders(const SwordLibrary &library)
{
    for (const auto &[letter, module] : library.strongs_dictionaries()) {
        Dictionary dictionary{text(module->getName()), version_of(module), {}, {}};
        dictionary.cached = read_cache(dictionary.name, dictionary.version);
        const auto *lexicon = dynamic_cast<const sword::SWLD *>(module);
        const long entries = lexicon && dictionary.cached.isEmpty() ? lexicon->getEntryCount() : 0;
        for (long part = 0; part < parts && entries > 0; ++part) {
            const long first = entries * part / parts, count = entries * (part + 1) / parts - first;
            if (count == 0)
                continue;
            Part reader;
            reader.fd = ::memfd_create("versaloom-dictionary", MFD_CLOEXEC);
            if (reader.fd >= 0) {
                reader.pid = ::fork();
                if (reader.pid == 0)
                    read_dictionary(module, letter, first, count, reader.fd);
            }
            dictionary.parts.append(reader);
        }
        dictionaries_.append(dictionary);
    }
}

DictionaryReaders::~DictionaryReaders()
{
    for (Dictionary &d : dictionaries_) {
        for (Part &r : d.parts) {
            if (r.pid > 0) {
                ::kill(r.pid, SIGTERM);
                ::waitpid(r.pid, nullptr, 0);
            }
            if (r.fd >= 0)
                ::close(r.fd);
        }
    }
}

QStringList DictionaryReaders::names() const
{
    QStringList names;
    for (const Dictionary &d : dictionaries_)
        names << d.name;
    return names;
}

QByteArray DictionaryReaders::finish(QStringList *failed)
{
    QByteArray entries;
    for (Dictionary &d : dictionaries_) {
        if (!d.cached.isEmpty()) {
            entries += d.cached;
            continue;
        }
        QByteArray read;
        bool whole = !d.parts.isEmpty();
        for (Part &r : d.parts) {
            int status = 0;
            pid_t done = -1;
            if (r.pid > 0)
                while ((done = ::waitpid(r.pid, &status, 0)) < 0 && errno == EINTR) {
                }
            const bool exited = r.pid > 0 && done == r.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            r.pid = -1;
            struct stat st;
            QByteArray bytes;
            if (exited && ::fstat(r.fd, &st) == 0 && st.st_size > 0 && st.st_size < (qint64(1) << 30)) {
                bytes.resize(qsizetype(st.st_size));
                if (::pread(r.fd, bytes.data(), size_t(bytes.size()), 0) != ssize_t(bytes.size()))
                    bytes.clear();
            }
            whole = whole && !bytes.isEmpty();
            read += bytes;
            if (r.fd >= 0)
                ::close(r.fd);
            r.fd = -1;
        }
        if (!whole) {
            failed->append(d.name);
            continue;
        }
        write_cache(d.name, d.version, read);
        entries += read;
    }
    return entries;
}

QByteArray dictionary_record(const QList<Book> &books, const QByteArray &entries)
{
    if (entries.isEmpty())
        return QByteArray();
    // Strong's numbers run to some thousands: a flag for each, by letter.
    std::vector<bool> used[2];
    const auto flag = [&](QStringView number) -> std::vector<bool>::reference {
        const int letter = number.front() == u'G' ? 0 : 1;
        const size_t n = number.sliced(1).toUInt();
        if (used[letter].size() <= n)
            used[letter].resize(n + 1);
        return used[letter][n];
    };
    for (const Book &book : books)
        scripture::for_each_number(book.words, [&](QStringView number) { flag(number) = true; });
    QByteArray record;
    for (qsizetype at = 0; at < entries.size();) {
        qsizetype end = entries.indexOf('\n', at);
        end = end < 0 ? entries.size() : end + 1;
        const QByteArrayView line(entries.constData() + at, end - at);
        const qsizetype tab = line.indexOf('\t');
        const QString number = tab > 1 ? QString::fromLatin1(line.first(tab)) : QString();
        if (!number.isEmpty() && flag(number)) {
            record += line;
            flag(number) = false; // the first entry of a number, should one come twice
        }
        at = end;
    }
    if (record.isEmpty())
        return record;
    return scripture::dictionary_heading.toUtf8() + '\n' + record;
}

} // namespace importer
