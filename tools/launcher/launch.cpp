#include "launch.h"

#include "platform/core/folder_claim.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "text_home.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

const char package_name[] = "sword-text-kjv";
const QString default_abbreviation = QStringLiteral("KJV");

void say(const QString &message)
{
    std::fprintf(stderr, "versaloom-start: %s\n", message.toLocal8Bit().constData());
}

QString errno_text(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

Outcome failed(const QString &message, const QString &details = {})
{
    Outcome o;
    o.kind = Outcome::failed;
    o.message = message;
    o.details = details;
    return o;
}

// What went wrong, and the whole of a tool's report on it when the message
// holds only its end.
struct Problem {
    QString message;
    QString details;
};

QString whole_text_of(const QString &folder)
{
    return folder + QLatin1Char('/') + scripture::text_folder::whole_text;
}

// A text folder the program can open: its Bible.txt is a regular file.
bool holds_text(const QString &folder)
{
    struct stat st;
    return ::lstat(native(whole_text_of(folder)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool real_folder(const QString &path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A window that tells something and lets the start go on. Plain text: the
// message may hold file names.
void tell(const QString &title, const QString &message, const QString &details = {})
{
    say(message);
    if (!details.isEmpty())
        say(QStringLiteral("the whole report:\n") + details);
    show_message(QMessageBox::Warning, title, message, details, QMessageBox::Ok);
}

// While it lives, a key that was held down before a window opened (its
// presses repeated by the keyboard) presses none of its buttons: a Return
// held at the choice window does not cancel the import that follows it.
class HeldKeys : public QObject {
public:
    HeldKeys() { qApp->installEventFilter(this); }
    ~HeldKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool presses = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                 || key->key() == Qt::Key_Space;
            if (presses && key->isAutoRepeat())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Makes `folder` and its missing parents, private as the XDG rules ask,
// and notes in `made` what it made.
bool make_folder(const QString &folder, QStringList *made, QString *error)
{
    QStringList missing;
    for (QString p = folder; !QFileInfo::exists(p) && !QFileInfo(p).isSymLink(); p = QFileInfo(p).absolutePath())
        missing.prepend(p);
    for (const QString &p : missing) {
        if (::mkdir(native(p).constData(), 0700) == 0)
            made->append(p);
        else if (errno != EEXIST) {
            *error = QStringLiteral("The folder %1 cannot be made: %2.").arg(p, errno_text(errno));
            return false;
        }
    }
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("%1 is not a folder.").arg(folder);
        return false;
    }
    return true;
}

// Takes the exclusive lock (making the folder first when it is missing);
// while another start holds it, a window says that this one waits. Gives
// false when the user cancels the wait, or with `error` set when the lock
// cannot be had at all.
bool wait_for_lock(TextsLock *lock, const QString &texts, QStringList *made, QString *error)
{
    const auto attempt = [&] {
        if (!make_folder(texts, made, error))
            return false;
        if (lock->try_take(texts, true))
            return true;
        if (errno != EWOULDBLOCK)
            *error = QStringLiteral("The folder %1 cannot be opened: %2.").arg(texts, errno_text(errno));
        return false;
    };
    if (attempt())
        return true;
    if (!error->isEmpty())
        return false;
    say(QStringLiteral("another start of Versaloom is choosing or importing a Bible text; waiting for it"));
    QProgressDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Versaloom: waiting"));
    auto *label = new QLabel(QStringLiteral("Another start of Versaloom is choosing or importing a Bible text.\n"
                                            "This one opens the text when that is done."));
    label->setTextFormat(Qt::PlainText);
    dialog.setLabel(label);
    dialog.setRange(0, 0);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    const HeldKeys held_keys;
    QEventLoop loop;
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        taken = attempt();
        if (taken || !error->isEmpty())
            loop.quit();
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    dialog.show();
    poll.start(100);
    loop.exec();
    return taken;
}

QString no_bible_message()
{
    return QStringLiteral("No Bible text is installed.\n\n"
                          "Versaloom reads the King James Version from the package %1. "
                          "Install it (for example: sudo apt install %1), then start "
                          "Versaloom again.")
        .arg(QLatin1String(package_name));
}

QString title_of(const Entry &e)
{
    return e.description.isEmpty() ? e.name : QStringLiteral("%1 (%2)").arg(e.description, e.name);
}

// Imports the module of `e` into its folder, with a window that says so;
// gives an empty message on success, else what to tell the user. `lock` is
// the launcher's exclusive lock on the folder of all texts.
Problem import_text(const Entry &e, const QString &importer, const TextsLock &lock)
{
    const bool update = real_folder(e.folder);
    QProgressDialog dialog;
    dialog.setWindowTitle(e.imported ? QStringLiteral("Versaloom: updating a Bible text")
                                     : QStringLiteral("Versaloom: first start"));
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    // Imported before from the same version of the module: then by an
    // importer of older rules.
    const bool same_module = e.imported_version == e.version;
    const QString why = same_module
                            ? QStringLiteral("Versaloom now reads %1 more faithfully than when it was imported.")
                            : QStringLiteral("The module of %1 has changed since it was imported.");
    label->setText(e.imported ? why.arg(title_of(e))
                                    + QStringLiteral("\nImporting it again into\n%1\n\n"
                                                     "The text imported before stays until the new one is complete.")
                                          .arg(e.folder)
                              : QStringLiteral("Importing %1 into\n%2\n\nThis is done once for each Bible text.")
                                    .arg(title_of(e), e.folder));
    dialog.setLabel(label);
    dialog.setRange(0, 0); // the importer gives no measure of its progress
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);

    const HeldKeys held_keys;
    QProcess process;
    bool cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &process, [&] {
        cancelled = true;
        process.terminate(); // the importer then leaves nothing behind
    });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    dialog.show();
    QStringList args{QStringLiteral("--out"), e.folder, QStringLiteral("--module"), e.name};
    // A folder of our own that is there already (half made, or of an older
    // version of the module) is replaced; the importer swaps in the new one
    // only when it is complete, and never replaces a folder holding other files.
    if (update)
        args << QStringLiteral("--force");
    // The importer ends with this launcher, however the launcher ends (a
    // kill -9 too): it is told by the signal that stops an import, cleanly.
    // And it holds the lock with us, on the descriptor it inherits, so that
    // even while it finishes, the next start waits for it rather than import
    // beside it.
    const pid_t launcher = ::getpid();
    const int held = lock.descriptor();
    process.setChildProcessModifier([launcher, held] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != launcher) // gone before the signal was asked for
            ::_exit(1);
        if (held >= 0)
            ::fcntl(held, F_SETFD, 0);
    });
    process.start(importer, args);
    if (process.waitForStarted(-1))
        loop.exec();
    dialog.hide();

    if (process.error() == QProcess::FailedToStart)
        return {QStringLiteral("The importer %1 cannot be started: %2.").arg(importer, process.errorString()), {}};
    std::fputs(process.readAllStandardOutput().constData(), stdout);
    QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    reason.remove(QStringLiteral("versaloom-import: "));
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    if (cancelled)
        return {QStringLiteral("The import was cancelled; nothing was written."), {}};
    Problem problem;
    problem.message = QStringLiteral("%1 could not be imported into %2.\n\n%3")
                          .arg(title_of(e), e.folder, last_lines(reason, &problem.details));
    return problem;
}

// Earlier versions kept the King James text in texts/kjv; it becomes the
// folder of the module abbreviated KJV, moved in one rename, and is then
// updated like any folder that has no record of its version.
void take_over_legacy(Entry *e)
{
    const QByteArray from = native(text_home::legacy_folder()), to = native(e->folder);
    int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    int err = errno;
    if (moved != 0 && err == EINVAL) {
        // No such flag on this file system; we hold the lock, and nothing
        // else makes folders here.
        struct stat st;
        if (::lstat(to.constData(), &st) == 0) {
            err = EEXIST;
        } else {
            moved = ::rename(from.constData(), to.constData());
            err = errno;
        }
    }
    if (moved == 0) {
        say(QStringLiteral("moved %1 to %2").arg(text_home::legacy_folder(), e->folder));
    } else {
        say(QStringLiteral("%1 cannot be moved to %2: %3; it is opened where it is")
                .arg(text_home::legacy_folder(), e->folder, errno_text(err)));
        e->folder = text_home::legacy_folder();
        e->installed = false; // so it is opened as it is, never replaced
    }
    e->legacy = false;
}

int preselected(const QList<Entry> &entries, const QString &remembered)
{
    for (int i = 0; i < entries.size(); ++i)
        if (!remembered.isEmpty() && entries[i].name == remembered)
            return i;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].installed && entries[i].abbreviation.compare(default_abbreviation, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

Outcome open(const QString &folder, std::unique_ptr<TextsLock> lock)
{
    Outcome o;
    o.kind = Outcome::open;
    o.folder = folder;
    o.lock = std::move(lock);
    return o;
}

} // namespace

QString last_lines(const QString &report, QString *details)
{
    constexpr qsizetype most_lines = 12, longest_line = 300;
    QStringList lines = report.split(u'\n');
    bool cut = lines.size() > most_lines;
    if (cut)
        lines = lines.last(most_lines);
    for (QString &line : lines) {
        if (line.size() > longest_line) {
            line = line.left(longest_line) + QChar(0x2026);
            cut = true;
        }
    }
    if (!cut)
        return report;
    if (details)
        *details = report;
    const qsizetype before = report.count(u'\n') + 1 - lines.size();
    QString shown = lines.join(u'\n');
    if (before > 0)
        shown.prepend(QStringLiteral("\u2026 (%1 lines before these are in the details)\n").arg(before));
    else
        shown.append(QStringLiteral("\n(whole in the details)"));
    return shown;
}

int show_message(QMessageBox::Icon icon, const QString &title, const QString &message, const QString &details,
                 QMessageBox::StandardButton button)
{
    QMessageBox box(icon, title, message, button);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return box.exec();
}

TextsLock::~TextsLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TextsLock::try_take(const QString &folder, bool exclusive)
{
    if (fd_ < 0)
        fd_ = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    while (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    // A start that was cancelled removes the folder it made; then the lock
    // is on a folder that is gone, and the next try opens the new one.
    struct stat held, named;
    if (::fstat(fd_, &held) != 0 || held.st_nlink == 0 || ::stat(native(folder).constData(), &named) != 0
        || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        ::close(fd_);
        fd_ = -1;
        errno = EWOULDBLOCK;
        return false;
    }
    return true;
}

int hold_in_use(const QString &folder)
{
    // No O_CLOEXEC: the program keeps it for as long as it runs.
    const int fd = ::open(native(whole_text_of(folder)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool in_use(const QString &folder)
{
    // Every program holds the claim on its folder, however it was started;
    // the lock above is held from the exec on, before that claim is made.
    if (platform::folder_claim::held(folder))
        return true;
    const int fd =
        ::open(native(whole_text_of(folder)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

Listing::Listing(QString importer) : importer(std::move(importer)) {}

Listing::~Listing()
{
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(-1);
    }
}

void Listing::start()
{
    if (process)
        return;
    process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    // Should this process end without stopping it (a signal, a crash), the
    // list would be for nobody: the importer ends with it.
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    since.start();
    process->start(importer, {QStringLiteral("--list"), QStringLiteral("--tab-separated")});
}

bool Listing::done() const
{
    return process && process->state() == QProcess::NotRunning;
}

bool Listing::take(QList<Entry> *entries, QString *error)
{
    start();
    QProcess &list = *process;
    if (list.state() == QProcess::Starting)
        list.waitForStarted(-1);
    if (list.error() == QProcess::FailedToStart) {
        *error = QStringLiteral("The importer %1 cannot be started: %2.").arg(importer, list.errorString());
        return false;
    }
    constexpr qint64 a_minute = 60 * 1000;
    const bool finished = list.state() == QProcess::NotRunning
                          || list.waitForFinished(int(std::max<qint64>(a_minute - since.elapsed(), 1)));
    if (!finished || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0) {
        QString reason = QString::fromLocal8Bit(list.readAllStandardError()).trimmed();
        if (!finished) {
            list.kill();
            list.waitForFinished(-1);
            reason = QStringLiteral("The importer %1 gave no list within a minute, and was stopped.\n%2")
                         .arg(importer, reason)
                         .trimmed();
        } else if (reason.isEmpty()) {
            reason = list.exitStatus() == QProcess::NormalExit
                         ? QStringLiteral("The importer %1 ended with status %2 and said nothing.")
                               .arg(importer)
                               .arg(list.exitCode())
                         : QStringLiteral("The importer %1 was ended by a signal.").arg(importer);
        }
        QString whole;
        *error = QStringLiteral("The installed Bible texts cannot be listed.\n\n%1").arg(last_lines(reason, &whole));
        if (!whole.isEmpty())
            say(whole);
        return false;
    }

    entries->clear();
    const QString texts = text_home::texts_folder();
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'));
    int kjv = -1;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // A module whose name can be no folder name cannot be opened here.
        if (f.size() != 8 || !text_home::usable_name(f[0]))
            continue;
        Entry e;
        e.name = f[0];
        e.abbreviation = f[1];
        e.language = f[2];
        e.version = f[3];
        e.description = f[4];
        e.old_books = f[5].toInt();
        e.new_books = f[6].toInt();
        e.further = f[7].toInt();
        e.installed = true;
        e.folder = text_home::text_folder(e.name);
        e.imported = holds_text(e.folder);
        if (text_home::Record r; e.imported && text_home::read_record(e.folder, &r) && r.module == e.name) {
            e.imported_version = r.version;
            e.imported_rules = r.rules;
        }
        // A module with none of the catalogue's books gives no text to
        // read; only what was imported of it before is offered.
        if (e.old_books + e.new_books <= 0 && !e.imported)
            continue;
        if (kjv < 0 && e.abbreviation.compare(default_abbreviation, Qt::CaseInsensitive) == 0)
            kjv = int(entries->size());
        entries->append(e);
    }
    const bool legacy = real_folder(text_home::legacy_folder()) && holds_text(text_home::legacy_folder());
    if (kjv >= 0 && legacy && !QFileInfo((*entries)[kjv].folder).isSymLink() && !real_folder((*entries)[kjv].folder)) {
        Entry &e = (*entries)[kjv];
        e.imported = e.legacy = true;
        if (text_home::Record r; text_home::read_record(text_home::legacy_folder(), &r) && r.module == e.name) {
            e.imported_version = r.version;
            e.imported_rules = r.rules;
        }
    }

    // Texts of modules that are gone still open.
    const QStringList names = QDir(texts).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const bool known = std::any_of(entries->cbegin(), entries->cend(), [&](const Entry &e) {
            return e.name == name || (e.legacy && name == QFileInfo(text_home::legacy_folder()).fileName());
        });
        const QString folder = text_home::text_folder(name);
        if (known || !text_home::usable_name(name) || !holds_text(folder))
            continue;
        Entry e;
        e.name = name;
        e.folder = folder;
        e.imported = true;
        if (text_home::Record r; text_home::read_record(folder, &r)) {
            e.abbreviation = r.abbreviation;
            e.language = r.language;
            e.description = r.description;
            e.imported_version = r.version;
            e.imported_rules = r.rules;
            e.further = r.further;
        } else if (folder == text_home::legacy_folder()) {
            e.description = QStringLiteral("King James Version");
        }
        // The books the folder holds: its record of them, else every one.
        QStringList books = BibleFileNames::files();
        text_home::read_books_record(folder, &books);
        const QStringList catalogue = BibleFileNames::files();
        e.old_books = e.new_books = 0;
        for (const QString &book : books) {
            const qsizetype at = catalogue.indexOf(book);
            if (at >= 0)
                ++(at < text_home::old_testament_books ? e.old_books : e.new_books);
        }
        entries->append(e);
    }
    return true;
}

bool list_entries(const QString &importer, QList<Entry> *entries, QString *error)
{
    Listing listing(importer);
    return listing.take(entries, error);
}

bool import_for_reading(const Entry &entry, const QString &importer)
{
    const QString title = QStringLiteral("Versaloom: the text is not imported");
    TextsLock lock;
    QStringList made;
    QString error;
    if (!wait_for_lock(&lock, text_home::texts_folder(), &made, &error)) {
        if (!error.isEmpty())
            tell(title, error);
        return false;
    }
    if (const Problem problem = import_text(entry, importer, lock); !problem.message.isEmpty())
        tell(title, problem.message, problem.details);
    return holds_text(entry.folder);
}

Outcome quick_open()
{
    const text_home::Choice choice = text_home::read_choice();
    if (choice.module.isEmpty())
        return {};
    const QString folder = text_home::text_folder(choice.module);
    auto lock = std::make_unique<TextsLock>();
    text_home::Record r;
    if (!lock->try_take(text_home::texts_folder(), false) || !text_home::read_record(folder, &r)
        || r.module != choice.module || r.conf.isEmpty() || !holds_text(folder) || r.rules != text_home::rendering_rules
        || text_home::module_version(r.conf, r.data) != r.version)
        return {};
    return open(folder, std::move(lock));
}

Outcome launch(const Programs &programs, bool choose)
{
    const QString texts = text_home::texts_folder();
    QString error;
    QStringList made;
    auto lock = std::make_unique<TextsLock>();
    // A start that opens nothing leaves nothing behind, not even the folders.
    const auto quit = [&](Outcome o) {
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            ::rmdir(native(*it).constData());
        return o;
    };
    if (!wait_for_lock(lock.get(), texts, &made, &error))
        return quit(error.isEmpty() ? Outcome{} : failed(error));

    QList<Entry> entries;
    if (!list_entries(programs.importer, &entries, &error))
        return quit(failed(error));

    const text_home::Choice remembered = text_home::read_choice();
    int index = -1;
    if (!choose && !remembered.module.isEmpty()) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == remembered.module)
                index = i;
    }
    bool asked = false;
    if (index < 0) {
        if (entries.isEmpty())
            return quit(failed(no_bible_message()));
        if (remembered.present && remembered.module.isEmpty())
            say(QStringLiteral("%1 names no Bible text; asking again").arg(text_home::choice_file()));
        else if (remembered.present && !choose)
            say(QStringLiteral("the Bible text %1 named in %2 is gone; asking again")
                    .arg(remembered.module, text_home::choice_file()));
        // One text and nothing remembered: there is nothing to ask.
        if (!choose && !remembered.present && entries.size() == 1) {
            index = 0;
        } else {
            index = ask(entries, preselected(entries, remembered.module));
            if (index < 0)
                return quit({});
            asked = true;
        }
    }

    Entry e = entries[index];
    if (e.legacy)
        take_over_legacy(&e);
    // A folder is named as its module, so on a file system that does not
    // tell letter case apart the folder of "Twin" is that of "TWIN": the one
    // text is never imported over the other's.
    if (text_home::Record r; e.installed && text_home::read_record(e.folder, &r) && r.module != e.name
                             && r.module.compare(e.name, Qt::CaseInsensitive) == 0) {
        return quit(failed(QStringLiteral("The folder %1 holds the text of the module %2, whose name differs from %3 "
                                          "only in letter case, which this file system does not tell apart. That "
                                          "text is left as it is; choose another with versaloom-start --choose.")
                               .arg(e.folder, r.module, e.name)));
    }
    // Imported from this version of the module, by the rules this importer
    // renders with.
    const bool current = e.imported && !e.imported_version.isEmpty() && e.imported_version == e.version
                         && e.imported_rules == text_home::rendering_rules;
    if (e.installed && !current) {
        if (e.imported && in_use(e.folder)) {
            say(QStringLiteral("%1 is open in a running Versaloom; its update is imported at a later start")
                    .arg(e.folder));
        } else if (const Problem problem = import_text(e, programs.importer, *lock); !problem.message.isEmpty()) {
            if (!holds_text(e.folder))
                return quit(failed(problem.message, problem.details));
            tell(QStringLiteral("Versaloom: the text is not updated"),
                 problem.message + QStringLiteral("\n\nVersaloom opens the text imported before."), problem.details);
        }
    }
    if (!holds_text(e.folder))
        return quit(
            failed(QStringLiteral("The import gave no %1 in %2.").arg(scripture::text_folder::whole_text, e.folder)));

    if (remembered.module != e.name) {
        if (const QString why = text_home::write_choice(e.name); !why.isEmpty()) {
            if (asked)
                tell(QStringLiteral("Versaloom: the choice is not remembered"),
                     QStringLiteral("Versaloom opens %1, but cannot remember this choice for its next start: %2.")
                         .arg(title_of(e), why));
            else
                say(why);
        }
    }
    return open(e.folder, std::move(lock));
}

} // namespace launcher
