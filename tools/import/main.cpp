// versaloom-import: writes a text folder (the book files and Bible.txt)
// from an installed SWORD Bible text module.
#include "book_text.h"
#include "dictionaries.h"
#include "folder_writer.h"
#include "scripture/core/text_folder_files.h"
#include "std_descriptors.h"
#include "sword_library.h"
#include "text_home.h"
#include "versification.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs one import, or answers a help or list request, from the command line to the exit status.
// The arguments are parsed first, and help and listing return before a target is looked at. An
// import then checks the target, installs the signal handlers, finds the module, reads its books
// with the dictionaries beside them, and hands the results to write_folder, which alone puts the
// folder in place. Messages go to stderr, while listings, help and the closing summary go to
// stdout. The signal handler and main share two flags, and the handlers must be in place before
// g_making is raised.
const char usage[] = "Usage: versaloom-import --out DIR [--module NAME] [--force]\n"
                     "       versaloom-import --list [--tab-separated]\n"
                     "       versaloom-import --help\n"
                     "\n"
                     "Writes a text folder for Versaloom from an installed SWORD Bible text\n"
                     "module: a book file for each book of the 66 it holds (genesis.txt ...\n"
                     "revelation.txt), one verse a line as \"C:V text\", and Bible.txt, the\n"
                     "whole text for reading.\n"
                     "\n"
                     "  --out DIR      the folder to write; missing parent folders are made.\n"
                     "                 The folder is written beside DIR first and moved into\n"
                     "                 place only when it is complete.\n"
                     "  --module NAME  the module to read, by its name or its abbreviation\n"
                     "                 (see --list); by default the one abbreviated KJV, which\n"
                     "                 Debian's sword-text-kjv installs.\n"
                     "  --force        replace DIR when it already holds a text folder. A\n"
                     "                 folder holding other files is never replaced.\n"
                     "  --list         list the installed Bible text modules: name,\n"
                     "                 abbreviation, description.\n"
                     "  --tab-separated  with --list: one line a module for programs to\n"
                     "                 read, its name, abbreviation, language, version and\n"
                     "                 description, then how many books of the Old and of\n"
                     "                 the New Testament it holds and how many beyond them,\n"
                     "                 separated by tabs.\n"
                     "  --help         show this text.\n"
                     "\n"
                     "Modules are looked for where SWORD keeps them: $SWORD_PATH, the folders\n"
                     "named in /etc/sword.conf (Debian's is /usr/share/sword) and ~/.sword.\n"
                     "Exit status: 0 on success, 1 when the import fails (nothing is written),\n"
                     "2 for a wrong command line, 130 when interrupted.\n";

// Written only by the handler, and only once g_making is set; read through `interrupted` during
// the work and again when main picks the exit status. sig_atomic_t is written in one piece, and
// volatile makes each check read it afresh.
volatile std::sig_atomic_t g_interrupted = 0;
// Set once the import begins to make what it must clean up when stopped.
// Before that a signal ends it at once, with nothing left behind, whatever
// the library is busy with.
volatile std::sig_atomic_t g_making = 0;

void on_signal(int)
{
    // _exit may be called from a signal handler, where exit may not: it runs no destructors or
    // atexit functions and flushes no stdio buffers.
    if (!g_making)
        ::_exit(130);
    g_interrupted = 1;
}

void say(const QString &message)
{
    // The text goes in as an argument, not as the format, so a percent sign in a path is printed
    // as it stands.
    std::fprintf(stderr, "versaloom-import: %s\n", message.toLocal8Bit().constData());
}

int usage_error(const QString &message)
{
    say(message);
    std::fputs("Try 'versaloom-import --help'.\n", stderr);
    return 2;
}

// What parse found. has_out is kept apart from out because "--out=" gives an empty folder name and
// still counts as given; judging that name is left to check_target. An empty module means that
// none was named.
struct Options {
    QString out;
    QString module;
    bool has_out = false;
    bool force = false;
    bool list = false;
    bool tab_separated = false;
    bool help = false;
};

// Gives an empty text on success, else what is wrong with the command line.
QString parse(const QStringList &args, Options *o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes both spellings of an option. "--out=a=b" gives "a=b", since only the first equals
        // sign, right after the name, is cut off. For "--out a" it moves the loop's own `i` on, so
        // that the value isn't read again as an argument.
        const auto value = [&](const QString &option, QString *into) {
            if (arg.startsWith(option + '=')) {
                *into = arg.mid(option.size() + 1);
                return QString();
            }
            // The next argument is taken whatever it looks like: "--module --force" names a module
            // "--force". Only the end of the line counts as a missing value.
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(option);
            *into = args[++i];
            return QString();
        };
        QString problem;
        if (arg == QLatin1String("--out") || arg.startsWith(QLatin1String("--out="))) {
            problem = value(QStringLiteral("--out"), &o->out);
            o->has_out = true;
        } else if (arg == QLatin1String("--module") || arg.startsWith(QLatin1String("--module="))) {
            problem = value(QStringLiteral("--module"), &o->module);
            // An empty name is refused here because later code reads it as no --module at all.
            if (problem.isEmpty() && o->module.isEmpty())
                problem = QStringLiteral("--module needs a name");
        } else if (arg == QLatin1String("--force")) {
            o->force = true;
        } else if (arg == QLatin1String("--list")) {
            o->list = true;
        } else if (arg == QLatin1String("--tab-separated")) {
            o->tab_separated = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o->help = true;
        } else {
            problem = QStringLiteral("unknown argument \"%1\"").arg(arg);
        }
        if (!problem.isEmpty())
            return problem;
    }
    // Checked after the loop, so the order of the options doesn't matter. --help lifts only this
    // demand: "--help --tab-separated" is still refused below.
    if (!o->help && !o->list && !o->has_out)
        return QStringLiteral("--out DIR is needed");
    if (o->list && (o->has_out || !o->module.isEmpty() || o->force))
        return QStringLiteral("--list takes no other option but --tab-separated");
    if (o->tab_separated && !o->list)
        return QStringLiteral("--tab-separated goes with --list");
    return QString();
}

int list_modules(bool tab_separated)
{
    const importer::SwordLibrary library;
    const QList<importer::ModuleInfo> bibles = library.bibles(tab_separated);
    // A program reading the tabbed form takes no lines as the answer, so the hint is for people
    // only. The status is 0 either way.
    if (bibles.isEmpty() && !tab_separated)
        say(QStringLiteral("no Bible text module is installed "
                           "(Debian's sword-text-kjv holds the King James Version)"));
    const QStringList lines = tab_separated ? importer::module_fields(bibles) : importer::module_table(bibles);
    for (const QString &line : lines)
        std::printf("%s\n", line.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before anything is opened: a file opened while descriptor 1 or 2 is closed would take
    // that number, and output would land in it.
    std_descriptors::make_valid();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Options options;
    if (const QString problem = parse(args, &options); !problem.isEmpty())
        return usage_error(problem);
    if (options.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (options.list)
        return list_modules(options.tab_separated);

    // Before the module is even opened, so that a folder which cannot be
    // written costs the user no wait.
    importer::Target target;
    // Shared by each step that can fail. The first failure ends the run, so its reason is never
    // overwritten by a later one.
    QString error;
    if (!importer::check_target(options.out, options.force, &target, &error)) {
        say(error);
        return 1;
    }

    // The zeroed flags leave out SA_RESTART, so a blocking system call that a signal breaks into
    // can return with EINTR. As g_making is still 0, a signal during the module lookup ends the
    // program at once with status 130.
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
    const auto interrupted = [] { return g_interrupted != 0; };

    QElapsedTimer timer;
    timer.start();
    const importer::SwordLibrary library;
    importer::ModuleInfo module;
    if (!library.find(options.module, &module, &error)) {
        say(error);
        return 1;
    }

    // Progress rewrites one line by carriage returns, which would only clutter a log or a pipe.
    const bool terminal = ::isatty(STDERR_FILENO);
    const QByteArray label =
        module.abbreviation.isEmpty() ? module.name.toLocal8Bit() : module.abbreviation.toLocal8Bit();
    const auto progress = [&](int done) {
        if (terminal)
            std::fprintf(stderr, "\rReading %s: %d books", label.constData(), done);
    };
    progress(0);
    // From here a signal only raises g_interrupted, and the run must end by returning, so that
    // destructors and the removal in write_folder take place.
    g_making = 1;
    // The dictionaries are read beside the books, as long as they.
    importer::DictionaryReaders dictionaries(library);
    QList<importer::Book> books;
    QStringList further;
    const bool read = library.read_books(module, progress, interrupted, &books, &further, &error);
    // Ends the progress line, after a failed read too, so that the next message starts on a line
    // of its own.
    if (terminal)
        std::fputs("\n", stderr);
    QStringList unread;
    // After a failed read finish isn't called, `unread` stays empty and no warning hides the real
    // error. A dictionary that can't be read costs a warning, not the import.
    const QByteArray entries = read ? dictionaries.finish(&unread) : QByteArray();
    for (const QString &name : unread)
        say(QStringLiteral("the dictionary %1 could not be read; the words' numbers are kept without it").arg(name));
    const QList<std::pair<QString, QByteArray>> hidden{
        {scripture::text_folder::words_record, importer::words_list(books)},
        {scripture::text_folder::dictionary, importer::dictionary_record(books, entries)},
    };
    // Filled by position: two texts swapped here would still compile. The cast is needed because
    // braces refuse to narrow qsizetype to int.
    const text_home::Record record{
        module.name, module.abbreviation, module.description,         module.language,    module.version,
        module.conf, module.data,         text_home::rendering_rules, int(further.size())};
    // A failed read stops the test before write_folder, so the target isn't touched and `error`
    // keeps the reader's reason.
    if (!read
        || !importer::write_folder(target, books, text_home::format_record(record), interrupted, &error,
                                   importer::verses_record(module.versification), hidden)) {
        say(error);
        // Tells a stop by signal from other failures. A signal that comes after write_folder has
        // succeeded no longer matters, and the import is reported as done.
        return g_interrupted ? 130 : 1;
    }

    qsizetype verses = 0;
    for (const importer::Book &b : books)
        verses += b.verses.size();
    // Books the program does not show yet are named, so that none goes
    // missing without a word.
    const QString left_out = further.isEmpty() ? QString()
                                               : QStringLiteral("; %1: %2")
                                                     .arg(text_home::further_books_note(int(further.size())),
                                                          further.join(QStringLiteral(", ")));
    // Only 1 takes the singular: "1 book", but "0 books" and "66 books".
    const auto count = [](qsizetype n, const char *one, const char *many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    // The time runs from just before the library is opened to here, in milliseconds: 12340 prints
    // as "12.3 s".
    std::printf("Imported %s (%s): %s, %s, into %s in %.1f s%s\n", module.name.toLocal8Bit().constData(),
                module.description.toLocal8Bit().constData(),
                count(books.size(), "book", "books").toLocal8Bit().constData(),
                count(verses, "verse", "verses").toLocal8Bit().constData(), target.path.toLocal8Bit().constData(),
                double(timer.elapsed()) / 1000.0, left_out.toLocal8Bit().constData());
    return 0;
}
