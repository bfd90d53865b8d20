#include "sword_library.h"

#include "osis_names.h"
#include "platform/core/fault.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "text_home.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <filemgr.h>
#include <markupfiltmgr.h>
#include <swkey.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using sword::SWModule;
using sword::VerseKey;
using System = sword::VersificationMgr::System;

namespace importer {
namespace {

// Filters that add matter to the text when on. Options a module does not
// have are ignored by libsword.
const char *const added_matter[] = {
    "Footnotes", "Cross-references",       "Strong's Numbers",      "Morphological Tags", "Lemmas",
    "Headings",  "Words of Christ in Red", "Morpheme Segmentation", "Transliteration",
};

// libsword gives a null pointer for a config entry the module lacks; here that becomes an empty
// text, which callers test with isEmpty().
QString text(const char *s)
{
    return QString::fromUtf8(s ? s : "");
}

QString installed_list(const QList<ModuleInfo> &bibles)
{
    if (bibles.isEmpty())
        return QStringLiteral("No Bible text module is installed "
                              "(Debian's sword-text-kjv holds the King James Version).");
    return QStringLiteral("Installed Bible text modules:\n  ") + module_table(bibles).join(QStringLiteral("\n  "));
}

// No module's .conf file comes near this; a larger one is no .conf file.
constexpr qint64 conf_limit = 1024 * 1024;

// Opens a .conf file of the library for reading when it is one: a regular
// file (also behind a link) of at most conf_limit bytes. Anything else is
// not opened for reading at all, or closed at once, and gives -1 and the
// fault: a FIFO would keep the importer waiting for ever, a link to
// /dev/zero would be read for ever.
int open_conf(const QString &path, platform::Fault &fault)
{
    using Fault = platform::Fault;
    fault = Fault{.subject = Fault::Subject::module_conf, .file = path};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fault.kind = Fault::Kind::unreadable;
        fault.error = errno;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        fault.kind = Fault::Kind::unreadable;
        fault.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        fault.kind = Fault::Kind::not_regular;
        fault.mode = st.st_mode;
    } else if (st.st_size > conf_limit) {
        fault.kind = Fault::Kind::too_large;
        fault.size = qint64(st.st_size);
        fault.limit = conf_limit;
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

// The library as libsword finds it (SWORD_PATH, sword.conf, ~/.sword), but
// with each .conf file of a mods.d folder looked at before the library
// reads it, and with a note of which file gave each module.
class CheckedMgr : public sword::SWMgr {
public:
    explicit CheckedMgr(sword::SWFilterMgr *filters) : SWMgr(nullptr, nullptr, false, filters)
    {
        load(); // here, where it calls our loadConfigDir
    }

    // A module's name to the .conf file its section came from; a later
    // file wins, as its module does in the library.
    QHash<QString, QString> confs;

protected:
    // As libsword's own, which every mods.d folder goes through, but the
    // library reads the file it is given through the descriptor opened and
    // checked here, so a file put in its place meanwhile is not read.
    void loadConfigDir(const char *ipath) override
    {
        const QString folder = QDir::cleanPath(QFile::decodeName(ipath));
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            if (!name.endsWith(QLatin1String(".conf")))
                continue;
            const QString path = folder + QLatin1Char('/') + name;
            platform::Fault fault;
            const int fd = open_conf(path, fault);
            if (fd < 0) {
                // libsword reads each folder more than once; one word is enough.
                if (!passed_over_.contains(path))
                    std::fprintf(stderr, "versaloom-import: passed over %s: %s\n", QFile::encodeName(path).constData(),
                                 fault.words().toLocal8Bit().constData());
                passed_over_.insert(path);
                continue;
            }
            sword::SWConfig read(("/proc/self/fd/" + QByteArray::number(fd)).constData());
            ::close(fd);
            for (const auto &section : read.getSections())
                confs.insert(text(section.first.c_str()), path);
            if (!config)
                config = myconfig = new sword::SWConfig();
            *config += read;
        }
        if (!config)
            config = myconfig = new sword::SWConfig();
    }

private:
    QSet<QString> passed_over_;
};

ModuleInfo info_of(const SWModule *m, const QHash<QString, QString> &confs)
{
    ModuleInfo info{text(m->getName()),
                    text(m->getConfigEntry("Abbreviation")),
                    text(m->getDescription()),
                    text(m->getConfigEntry("Lang")),
                    QString(),
                    confs.value(text(m->getName())),
                    QDir::cleanPath(text(m->getConfigEntry("AbsoluteDataPath"))),
                    {}};
    // Without a .conf file of its own, the module's Version entry as libsword read it.
    const QString entry = text(m->getConfigEntry("Version")).trimmed();
    info.version = info.conf.isEmpty() && !entry.isEmpty() ? entry : text_home::module_version(info.conf, info.data);
    const std::unique_ptr<sword::SWKey> key(m->createKey());
    if (const auto *verse_key = dynamic_cast<const VerseKey *>(key.get()))
        info.versification = text(verse_key->getVersificationSystem());
    return info;
}

// Where one catalogue book is in the module's versification.
struct Plan {
    int catalogue; // index in the catalogue
    int number;    // index in the versification's book list
    long verses;   // verses the versification gives it
};

// How a module's entries become verse text.
struct Reading {
    enum Markup { osis, plain, other };
    Markup markup = other;
    bool utf8 = true;
};

Reading reading_of(const SWModule *m)
{
    const QString source = text(m->getConfigEntry("SourceType")).trimmed();
    const QString encoding = text(m->getConfigEntry("Encoding")).trimmed();
    Reading r;
    if (source.compare(QLatin1String("OSIS"), Qt::CaseInsensitive) == 0)
        r.markup = Reading::osis;
    else if (source.isEmpty() || source.compare(QLatin1String("Plain"), Qt::CaseInsensitive) == 0)
        r.markup = Reading::plain;
    // The library's own default is Latin-1; UTF-16 is left to its rendering.
    r.utf8 = encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
             || encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    if (encoding.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive))
        r.markup = Reading::other;
    return r;
}

// The entry the module is set to, as `part` of a verse line. Our rules read
// the stored entry; only markup they do not know goes through the library.
QString entry_text(SWModule *module, const Reading &r, Part part)
{
    if (r.markup == Reading::other)
        return part == Part::text ? plain_verse(QString::fromUtf8(module->stripText())) : QString();
    const char *raw = module->getRawEntry();
    if (!raw || !*raw)
        return QString();
    const QString entry = r.utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    if (r.markup == Reading::plain)
        return part == Part::text ? plain_verse(entry) : QString();
    return render_osis(entry, part);
}

// Sets `key` to the book `number` (counted from 0 in the versification's list).
void set_book(VerseKey *key, const System *system, int number)
{
    const int old_testament = system->getBMAX()[0];
    key->setTestament(number < old_testament ? 1 : 2);
    key->setBook(char(number < old_testament ? number + 1 : number - old_testament + 1));
}

// entry_text, with the words that carry Strong's numbers, which only OSIS
// markup gives.
RenderedVerse entry_words(SWModule *module, const Reading &r, Part part)
{
    if (r.markup != Reading::osis)
        return {entry_text(module, r, part), {}};
    const char *raw = module->getRawEntry();
    if (!raw || !*raw)
        return {};
    return render_osis_words(r.utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw), part);
}

// The numbered words of `verse`, moved by `offset` into its line.
void add_words(const RenderedVerse &verse, qsizetype offset, QList<scripture::NumberedSpan> *into)
{
    for (const NumberedWord &w : verse.words)
        into->append({w.start + offset, w.length, w.numbers});
}

// The book's verse lines, and in `words` (when given) their numbered words.
QStringList read_book(SWModule *module, VerseKey *key, const System *system, int number, const Reading &r,
                      QList<scripture::LineWords> *words = nullptr)
{
    const sword::VersificationMgr::Book *book = system->getBook(number);
    set_book(key, system, number);
    QStringList lines;
    for (int c = 1; c <= book->getChapterMax(); ++c) {
        key->setChapter(c);
        // A chapter's heading entry may hold its canonical title; it leads
        // the first verse's line, where the chapter's view shows it.
        key->setVerse(0);
        module->setKey(key);
        RenderedVerse titles = entry_words(module, r, Part::canonical_titles);
        for (int v = 1; v <= book->getVerseMax(c); ++v) {
            key->setVerse(v);
            module->setKey(key);
            const RenderedVerse rendered = entry_words(module, r, Part::text);
            QString verse = rendered.text;
            if (verse.isEmpty())
                continue;
            // The line's words: those of its title first, then its own
            // after "C:V " and the title.
            const qsizetype start = verse_line(c, v, QString()).size();
            scripture::LineWords line{lines.size(), {}};
            add_words(titles, start, &line.words);
            if (!titles.text.isEmpty()) {
                add_words(rendered, start + titles.text.size() + 1, &line.words);
                verse = titles.text + QLatin1Char(' ') + verse;
                titles = {};
            } else {
                add_words(rendered, start, &line.words);
            }
            if (words && !line.words.isEmpty())
                words->append(std::move(line));
            lines << verse_line(c, v, verse);
        }
    }
    return lines;
}

// Whether any verse of the book `number` has text; without `rendered`,
// whether any is stored, which the index tells without reading the entries.
bool has_text(SWModule *module, VerseKey *key, const System *system, int number, const Reading &r, bool rendered)
{
    const sword::VersificationMgr::Book *book = system->getBook(number);
    set_book(key, system, number);
    for (int c = 1; c <= book->getChapterMax(); ++c) {
        key->setChapter(c);
        for (int v = 1; v <= book->getVerseMax(c); ++v) {
            key->setVerse(v);
            // The index says what is stored without reading (for a
            // compressed module, unpacking) the entry.
            if (!module->hasEntry(key))
                continue;
            module->setKey(key);
            if (!rendered || !entry_text(module, r, Part::text).isEmpty())
                return true;
        }
    }
    return false;
}

// The versification's number of each catalogue book, -1 where it has none.
QList<int> catalogue_numbers(const System *system)
{
    QList<int> numbers;
    for (const char *osis : osis_names)
        // The lookup counts books from 1; getBook counts them from 0.
        numbers << (system ? system->getBookNumberByOSISName(osis) - 1 : -1);
    return numbers;
}

// The books beyond the catalogue that the module holds: those of its
// versification with text, and those that begin in a book's introduction
// without a place in the versification (the World English Bible keeps
// Greek Daniel in Hosea's), in the order the module has them.
QStringList further_books(SWModule *module, VerseKey *key, const System *system, const Reading &r)
{
    static const QRegularExpression book_start(QStringLiteral("<div\\s[^>]*\\btype=\"book\"[^>]*>"));
    static const QRegularExpression osis_id(QStringLiteral("\\bosisID=\"([^\"]+)\""));
    static const QRegularExpression short_name(QStringLiteral("<milestone\\s[^>]*\\btype=\"x-usfm-h\"[^>]*>"));
    static const QRegularExpression n_value(QStringLiteral("\\bn=\"([^\"]*)\""));
    const QList<int> catalogue = catalogue_numbers(system);
    const QStringList catalogue_osis = [] {
        QStringList names;
        for (const char *osis : osis_names)
            names << QLatin1String(osis);
        return names;
    }();
    QStringList names;
    QStringList seen;
    for (int b = 0; b < system->getBookCount(); ++b) {
        set_book(key, system, b);
        key->setChapter(0);
        key->setVerse(0);
        if (r.markup == Reading::osis && module->hasEntry(key)) {
            module->setKey(key);
            const QString intro = QString::fromUtf8(module->getRawEntry());
            for (auto it = book_start.globalMatch(intro); it.hasNext();) {
                const QRegularExpressionMatch start = it.next();
                const QString id = osis_id.match(start.captured()).captured(1);
                if (id.isEmpty() || catalogue_osis.contains(id) || seen.contains(id)
                    || system->getBookNumberByOSISName(id.toUtf8().constData()) > 0)
                    continue;
                seen << id;
                QString name = id;
                const qsizetype next = intro.indexOf(QLatin1String("<div"), start.capturedEnd());
                const QRegularExpressionMatch label = short_name.match(intro, start.capturedEnd());
                if (label.hasMatch() && (next < 0 || label.capturedStart() < next)) {
                    const QString n = n_value.match(label.captured()).captured(1).trimmed();
                    if (!n.isEmpty())
                        name = n;
                }
                names << name;
            }
        }
        if (!catalogue.contains(b) && has_text(module, key, system, b, r, true))
            names << text(system->getBook(b)->getLongName());
    }
    return names;
}

// A write to a pipe may take just part of the data, so this goes on from where it stopped until
// all is written. A signal is no failure; a write that takes nothing is, or the loop could go
// round for ever.
bool write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Goes before each book's text in the pipe: the index into `plans` (not the catalogue index) and
// the length of the text in bytes. It is sent as it lies in memory, which works because both ends
// are the same program on the same machine.
struct Frame {
    std::uint32_t plan;
    std::uint32_t size;
};

// The parent's side of one reader. A pid or fd of -1 means there is none, or no longer one, so
// stop_workers() can run at any stage of the start-up. `pending` holds bytes received that do not
// yet make a whole frame.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    QByteArray pending;
};

// Ends the readers and waits for each, so that none is left running or as a zombie. A worker that
// has not been started, or is already closed, is passed over.
void stop_workers(QList<Worker> &workers)
{
    for (Worker &w : workers) {
        if (w.fd >= 0)
            ::close(w.fd);
        w.fd = -1;
        // The test matters: kill() with a pid of -1 would signal every process the user may
        // signal.
        if (w.pid > 0) {
            ::kill(w.pid, SIGTERM);
            ::waitpid(w.pid, nullptr, 0);
        }
        w.pid = -1;
    }
}

// Reading and rendering the entries is the slow part of an import, and
// libsword is no library to share between threads; so the books are read by
// forked copies of this process, each with its own file handles, and sent
// back through pipes.
bool read_forked(SWModule *module, VerseKey *key, const System *system, const Reading &reading,
                 const QList<Plan> &plans, int count, const std::function<void(int)> &progress,
                 const std::function<bool()> &interrupted, QList<QStringList> *lines,
                 QList<QString> *words, QString *error)
{
    // Longest book first to the least loaded worker keeps the last one from
    // finishing long after the others.
    QList<int> order(plans.size());
    for (int i = 0; i < plans.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return plans[a].verses > plans[b].verses; });
    QList<QList<int>> shares(count);
    QList<long> load(count, 0);
    for (int i : order) {
        const int w = int(std::min_element(load.begin(), load.end()) - load.begin());
        shares[w] << i;
        load[w] += plans[i].verses;
    }

    QList<Worker> workers(count);
    for (int w = 0; w < count; ++w) {
        int ends[2];
        if (::pipe(ends) != 0) {
            *error = QStringLiteral("cannot start the readers: %1").arg(text(std::strerror(errno)));
            stop_workers(workers);
            return false;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            *error = QStringLiteral("cannot start the readers: %1").arg(text(std::strerror(errno)));
            ::close(ends[0]);
            ::close(ends[1]);
            stop_workers(workers);
            return false;
        }
        if (pid == 0) {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGHUP, SIG_DFL);
            ::close(ends[0]);
            for (const Worker &other : workers)
                if (other.fd >= 0)
                    ::close(other.fd);
            // The module's files were opened before the fork; sharing their
            // offsets with the other readers would mix up the reads.
            sword::FileMgr::getSystemFileMgr()->flush();
            for (int i : shares[w]) {
                // The lines, then after a NUL (which no entry holds) their words.
                QList<scripture::LineWords> book_words;
                const QStringList book_lines = read_book(module, key, system, plans[i].number, reading, &book_words);
                const QByteArray payload =
                    (book_lines.join('\n') + QChar(0) + scripture::book_words_text(book_words)).toUtf8();
                const Frame frame{std::uint32_t(i), std::uint32_t(payload.size())};
                if (!write_all(ends[1], reinterpret_cast<const char *>(&frame), sizeof frame)
                    || !write_all(ends[1], payload.constData(), size_t(payload.size())))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        workers[w].pid = pid;
        workers[w].fd = ends[0];
    }

    int done = 0;
    int open = count;
    while (open > 0) {
        if (interrupted()) {
            stop_workers(workers);
            *error = QStringLiteral("interrupted; nothing was written");
            return false;
        }
        QList<pollfd> fds;
        QList<int> owners;
        for (int w = 0; w < count; ++w) {
            if (workers[w].fd >= 0) {
                fds.append({workers[w].fd, POLLIN, 0});
                owners << w;
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 100) < 0) {
            if (errno == EINTR)
                continue;
            *error = QStringLiteral("cannot read from the readers: %1").arg(text(std::strerror(errno)));
            stop_workers(workers);
            return false;
        }
        for (int k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Worker &worker = workers[owners[k]];
            char buffer[1 << 16];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                --open;
                continue;
            }
            worker.pending.append(buffer, n);
            while (worker.pending.size() >= qsizetype(sizeof(Frame))) {
                Frame frame;
                std::memcpy(&frame, worker.pending.constData(), sizeof frame);
                const qsizetype whole = qsizetype(sizeof frame) + qsizetype(frame.size);
                if (worker.pending.size() < whole)
                    break;
                const QString payload = QString::fromUtf8(worker.pending.constData() + sizeof frame, frame.size);
                const qsizetype nul = payload.indexOf(QChar(0));
                if (frame.plan < std::uint32_t(plans.size()) && nul > 0) {
                    const int catalogue = plans[int(frame.plan)].catalogue;
                    (*lines)[catalogue] = payload.left(nul).split('\n');
                    (*words)[catalogue] = payload.mid(nul + 1);
                }
                worker.pending.remove(0, whole);
                progress(++done);
            }
        }
    }

    bool all_well = true;
    for (Worker &w : workers) {
        int status = 0;
        if (::waitpid(w.pid, &status, 0) != w.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            all_well = false;
        w.pid = -1;
    }
    if (!all_well || done != plans.size()) {
        *error = QStringLiteral("reading the module failed part way");
        return false;
    }
    return true;
}

// One reader a core this process may run on; past a dozen the longest book,
// the Psalms with 8% of the verses, sets the pace anyway. Under
// AddressSanitizer each forked reader holds about half a gigabyte of its own,
// so a sanitizer build whose tests import side by side would run the machine
// out of memory with a dozen each: there a few readers do.
int reader_count()
{
    cpu_set_t set;
    // The second way is for when the affinity cannot be read. Should sysconf() fail as well, its
    // -1 is raised to 1 below.
    long cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : ::sysconf(_SC_NPROCESSORS_ONLN);
#if defined(__SANITIZE_ADDRESS__)
    const long most = 3;
#else
    const long most = 12;
#endif
    return int(std::clamp(cores, 1L, most));
}

Holdings holdings_of(SWModule *m)
{
    Holdings h;
    std::unique_ptr<sword::SWKey> owned_key(m->createKey());
    auto *key = dynamic_cast<VerseKey *>(owned_key.get());
    const System *system = key ? sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
                               key->getVersificationSystem())
                               : nullptr;
    if (!system)
        return h;
    key->setIntros(true);
    const Reading reading = reading_of(m);
    const QList<int> numbers = catalogue_numbers(system);
    for (int i = 0; i < book_count; ++i)
        if (numbers[i] >= 0 && has_text(m, key, system, numbers[i], reading, false))
            h.books << i;
    h.further = further_books(m, key, system, reading);
    return h;
}

} // namespace

// Lines up name and abbreviation in columns as wide as their longest entry. A negative field width
// makes QString::arg() pad on the right, so beside a name of 5 characters "KJV" gets two spaces
// more.
QStringList module_table(const QList<ModuleInfo> &modules)
{
    qsizetype name_width = 0, abbreviation_width = 0;
    for (const ModuleInfo &m : modules) {
        name_width = std::max(name_width, m.name.size());
        abbreviation_width = std::max(abbreviation_width, m.abbreviation.size());
    }
    QStringList lines;
    for (const ModuleInfo &m : modules)
        lines << QStringLiteral("%1  %2  %3")
                     .arg(m.name, -int(name_width))
                     .arg(m.abbreviation, -int(abbreviation_width))
                     .arg(m.description);
    return lines;
}

QStringList module_fields(const QList<ModuleInfo> &modules)
{
    const auto field = [](QString value) {
        for (QChar &c : value)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        return value;
    };
    QStringList lines;
    for (const ModuleInfo &m : modules) {
        const auto old_testament = std::count_if(m.holdings.books.cbegin(), m.holdings.books.cend(),
                                                 [](int i) { return i < text_home::old_testament_books; });
        lines << QStringList{field(m.name),
                             field(m.abbreviation),
                             field(m.language),
                             field(m.version),
                             field(m.description),
                             QString::number(old_testament),
                             QString::number(m.holdings.books.size() - old_testament),
                             QString::number(m.holdings.further.size())}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

SwordLibrary::SwordLibrary()
    : mgr_(std::make_unique<CheckedMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN, sword::ENC_UTF8)))
{
    for (const char *option : added_matter)
        mgr_->setGlobalOption(option, "Off");
}

SwordLibrary::~SwordLibrary() = default;

// Two modules may have names that differ only in letter case ("Twin",
// "TWIN"): each is its own text, so a name is matched exactly.
SWModule *SwordLibrary::module(const QString &name) const
{
    for (const auto &[key, m] : mgr_->getModules()) {
        if (text(m->getName()) == name)
            return m;
    }
    return nullptr;
}

QList<ModuleInfo> SwordLibrary::bibles(bool holdings) const
{
    QList<ModuleInfo> found;
    for (const auto &[key, m] : mgr_->getModules()) {
        if (qstrcmp(m->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0)
            continue;
        found << info_of(m, static_cast<const CheckedMgr &>(*mgr_).confs);
        if (holdings)
            found.last().holdings = holdings_of(m);
    }
    std::sort(found.begin(), found.end(), [](const ModuleInfo &a, const ModuleInfo &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return found;
}

bool SwordLibrary::find(const QString &name, ModuleInfo *found, QString *error) const
{
    const QList<ModuleInfo> installed = bibles();
    const QString wanted = name.isEmpty() ? default_abbreviation : name;

    const SWModule *m = name.isEmpty() ? nullptr : module(name);
    if (!m && !name.isEmpty()) {
        // "whole" finds "Whole"; but where two names differ only in letter
        // case, only the exact one tells which text is meant.
        QStringList alike;
        for (const auto &[key, other] : mgr_->getModules())
            if (text(other->getName()).compare(name, Qt::CaseInsensitive) == 0)
                alike << text(other->getName());
        if (alike.size() > 1) {
            *error = QStringLiteral("no module is named \"%1\" in this letter case, and the names %2 differ only "
                                    "in it; give the name as the list shows it\n%3")
                         .arg(name, alike.join(QStringLiteral(", ")), installed_list(installed));
            return false;
        }
        if (alike.size() == 1)
            m = module(alike.first());
    }
    if (!m) {
        QList<ModuleInfo> by_abbreviation;
        for (const ModuleInfo &b : installed)
            if (b.abbreviation == wanted)
                by_abbreviation << b;
        for (const ModuleInfo &b : installed)
            if (by_abbreviation.isEmpty() && b.abbreviation.compare(wanted, Qt::CaseInsensitive) == 0)
                by_abbreviation << b;
        // Several texts may share an abbreviation; only the default picks one.
        if (by_abbreviation.size() > 1 && !name.isEmpty()) {
            QStringList names;
            for (const ModuleInfo &b : by_abbreviation)
                names << b.name;
            *error = QStringLiteral("\"%1\" is the abbreviation of %2; give the module's name\n%3")
                         .arg(name, names.join(QStringLiteral(", ")), installed_list(installed));
            return false;
        }
        if (!by_abbreviation.isEmpty())
            m = module(by_abbreviation.first().name);
    }
    if (!m) {
        *error = name.isEmpty()
                     ? QStringLiteral("no Bible text abbreviated %1 is installed; name one with --module\n%2")
                           .arg(default_abbreviation, installed_list(installed))
                     : QStringLiteral("unknown module \"%1\"\n%2").arg(name, installed_list(installed));
        return false;
    }

    std::unique_ptr<sword::SWKey> key(m->createKey());
    if (qstrcmp(m->getType(), sword::SWMgr::MODTYPE_BIBLES) != 0 || !dynamic_cast<VerseKey *>(key.get())) {
        *error = QStringLiteral("%1 (%2) is not a Bible text but of the kind \"%3\"\n%4")
                     .arg(text(m->getName()), text(m->getDescription()), text(m->getType()), installed_list(installed));
        return false;
    }
    *found = info_of(m, static_cast<const CheckedMgr &>(*mgr_).confs);
    return true;
}

bool SwordLibrary::read_books(const ModuleInfo &info, const std::function<void(int)> &progress,
                              const std::function<bool()> &interrupted, QList<Book> *books, QStringList *further,
                              QString *error) const
{
    SWModule *m = module(info.name);
    std::unique_ptr<sword::SWKey> owned_key(m ? m->createKey() : nullptr);
    auto *key = dynamic_cast<VerseKey *>(owned_key.get());
    const System *system = key ? sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
                               key->getVersificationSystem())
                               : nullptr;
    if (!key || !system) {
        *error = QStringLiteral("%1 is not a Bible text").arg(info.name);
        return false;
    }
    // The chapters' heading entries (verse 0) hold titles of the text.
    key->setIntros(true);
    const Reading reading = reading_of(m);
    const QStringList catalogue = BibleFileNames::files();
    const QList<int> numbers = catalogue_numbers(system);
    *further = further_books(m, key, system, reading);

    QList<Plan> plans;
    for (int i = 0; i < book_count; ++i) {
        const int number = numbers[i];
        if (number < 0)
            continue;
        long verses = 0;
        const auto *book = system->getBook(number);
        for (int c = 1; c <= book->getChapterMax(); ++c)
            verses += book->getVerseMax(c);
        plans.append({i, number, verses});
    }

    QList<QStringList> lines(book_count);
    QList<QString> words(book_count);
    const int readers = std::min<int>(reader_count(), plans.size());
    if (readers > 1) {
        if (!read_forked(m, key, system, reading, plans, readers, progress, interrupted, &lines, &words, error))
            return false;
    } else {
        int done = 0;
        for (const Plan &plan : plans) {
            if (interrupted()) {
                *error = QStringLiteral("interrupted; nothing was written");
                return false;
            }
            QList<scripture::LineWords> book_words;
            lines[plan.catalogue] = read_book(m, key, system, plan.number, reading, &book_words);
            words[plan.catalogue] = scripture::book_words_text(book_words);
            progress(++done);
        }
    }

    books->clear();
    for (int i = 0; i < book_count; ++i)
        if (!lines[i].isEmpty())
            books->append({catalogue[i], lines[i], words[i]});
    if (books->isEmpty()) {
        *error = QStringLiteral("%1 holds none of the 66 books of the catalogue").arg(info.name);
        if (!further->isEmpty())
            *error +=
                QStringLiteral(" (%1: %2)")
                    .arg(text_home::further_books_note(int(further->size())), further->join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

} // namespace importer
