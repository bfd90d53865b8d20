// versaloom-import, run as a user runs it: on Debian's KJV module, and on a
// small SWORD library that make_module builds in a temporary folder.
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"
#include "text_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A status of -1 covers both an importer that never started or ran past the time limit and one
// ended by a signal; a normal exit gives its own code, which is never negative.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// What a write past the file size limit does to the importer.
enum class OverLimit { fails, kills };

// Runs the importer; with an empty `library` it sees the system's modules.
// A `file_size_limit` makes every write past that size fail, as a full disk
// would, or kill the importer, as a signal can at any moment.
Run import(const QStringList &args, const QString &library = QString(), const QString &cwd = QDir::tempPath(),
           rlim_t file_size_limit = 0, OverLimit over = OverLimit::fails)
{
    QProcess p;
    if (file_size_limit > 0) {
        p.setChildProcessModifier([file_size_limit, over] {
            if (over == OverLimit::fails)
                std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing the process
            const rlimit limit{file_size_limit, file_size_limit}, no_core{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::setrlimit(RLIMIT_CORE, &no_core);
        });
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("SWORD_PATH"));
    // The dictionaries' cache is the test's own.
    static QTemporaryDir cache;
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    if (!library.isEmpty())
        env.insert(QStringLiteral("SWORD_PATH"), library);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    p.start(QStringLiteral(VL_IMPORTER), args);
    if (!p.waitForStarted() || !p.waitForFinished(10 * 60 * 1000))
        return {};
    Run run;
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The importer with a file-size limit that kills it as Bible.txt is
// written (every book file of the small modules fits in 100 bytes): what
// an import killed part way leaves behind, in `place`.
void killed_import(const QString &library, const QString &place, const QString &name)
{
    const Run killed =
        import({"--out", place + '/' + name, "--module", "Whole"}, library, place, 100, OverLimit::kills);
    QCOMPARE(killed.status, -1);
}

// Runs the importer with standard error going into a pipe that is full,
// so that it stands still at the first thing it says there, until `meanwhile`
// (called once `held` tells that it stands there) has done its part.
void import_held_at_first_word(const QStringList &args, const QString &library,
                               const std::function<bool(qint64 pid)> &held,
                               const std::function<void(qint64 pid)> &meanwhile, Run *run)
{
    int ends[2];
    QCOMPARE(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const char fill[4096] = {};
    while (::write(ends[1], fill, sizeof fill) > 0) {
    }
    while (::write(ends[1], fill, 1) > 0) {
    }
    ::fcntl(ends[1], F_SETFL, 0); // the importer's writes wait
    QProcess p;
    const int err = ends[1];
    p.setChildProcessModifier([err] { ::dup2(err, STDERR_FILENO); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SWORD_PATH"), library);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VL_IMPORTER), args);
    ::close(ends[1]);
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(held(p.processId()), 60000);
    meanwhile(p.processId());
    QByteArray said;
    ::fcntl(ends[0], F_SETFL, 0);
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            said.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    QVERIFY(p.waitForFinished(10 * 60 * 1000));
    run->status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run->out = QString::fromUtf8(p.readAllStandardOutput());
    said.replace('\0', QByteArray()); // what filled the pipe
    run->err = QString::fromUtf8(said);
}

QByteArray read(const QString &path)
{
    // A missing or unreadable file reads as empty, the same as an empty file. Callers that care
    // compare with text that is not empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so callers can name deep paths at once. The checks below
    // return from this helper alone: a failure marks the test as failed, but its caller goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file and folder under `dir`, hidden ones too, with the files' bytes.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> all;
    // Without FollowSymlinks the iterator does not descend into a linked folder: the link is one
    // entry of its own, and what it points to is listed only where it really lies.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to `dir`. Folders get a marker as their value, so an empty folder that
        // comes or goes also makes two snapshots differ.
        all.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : read(path));
    }
    return all;
}

QStringList entries(const QString &dir)
{
    // Hidden entries are included, so a leftover whose name starts with a dot fails an exact
    // comparison with the expected names.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether the system has a Strong's dictionary installed, which the
// importer then reads into every text folder whose words carry numbers.
bool system_dictionaries()
{
    qunsetenv("SWORD_PATH");
    sword::SWMgr library;
    for (const auto &[name, module] : library.getModules()) {
        const auto features = module->getConfig().equal_range("Feature");
        for (auto it = features.first; it != features.second; ++it)
            if (it->second == "GreekDef" || it->second == "HebrewDef")
                return true;
    }
    return false;
}

// The files of a text folder of `books` (by default the whole catalogue),
// whose words carry Strong's numbers unless not `numbered`, with the
// dictionaries' entries for them when `dictionary`.
QStringList text_folder_names(QStringList books = BibleFileNames::files(), bool numbered = true,
                              bool dictionary = false)
{
    books << scripture::text_folder::whole_text << scripture::text_folder::books_record << text_home::record_name
          << scripture::text_folder::verses_record;
    if (numbered)
        books << scripture::text_folder::words_record;
    if (numbered && dictionary)
        books << scripture::text_folder::dictionary;
    books.sort();
    return books;
}

// What the folder's record of its books must hold for `books`.
QByteArray books_record_of(const QStringList &books)
{
    QByteArray bytes;
    for (const QString &book : books)
        bytes += book.toUtf8() + '\n';
    return bytes;
}

// The chapter field of a book file's last line, as the program reads it.
int chapter_count(const QByteArray &book)
{
    // Chopping the final newline keeps split() from ending in an empty part. "1:1 a\n2:3 b\n"
    // gives "2:3 b" as the last line, and the text before its colon gives 2. The book must not be
    // empty.
    const QByteArray last = book.chopped(1).split('\n').last();
    return last.left(last.indexOf(':')).toInt();
}

// The OSIS names of the catalogue's books, in its order.
const char *const osis_books[] = {
    "Gen",   "Exod", "Lev",  "Num",  "Deut", "Josh", "Judg",  "Ruth",   "1Sam",   "2Sam",  "1Kgs",
    "2Kgs",  "1Chr", "2Chr", "Ezra", "Neh",  "Esth", "Job",   "Ps",     "Prov",   "Eccl",  "Song",
    "Isa",   "Jer",  "Lam",  "Ezek", "Dan",  "Hos",  "Joel",  "Amos",   "Obad",   "Jonah", "Mic",
    "Nah",   "Hab",  "Zeph", "Hag",  "Zech", "Mal",  "Matt",  "Mark",   "Luke",   "John",  "Acts",
    "Rom",   "1Cor", "2Cor", "Gal",  "Eph",  "Phil", "Col",   "1Thess", "2Thess", "1Tim",  "2Tim",
    "Titus", "Phlm", "Heb",  "Jas",  "1Pet", "2Pet", "1John", "2John",  "3John",  "Jude",  "Rev",
};

// One stored entry of a module: a verse, or (verse 0) a chapter's heading.
struct Entry {
    int book; // in the catalogue
    int chapter;
    int verse;
    QString markup;
};

// Every entry of the catalogue's books in the installed module `name`, as
// stored; false when there is no such module.
bool stored_entries(const QString &name, QList<Entry> *entries)
{
    qunsetenv("SWORD_PATH");
    sword::SWMgr library;
    sword::SWModule *module = library.getModule(name.toUtf8().constData());
    if (!module)
        return false;
    std::unique_ptr<sword::SWKey> owned(module->createKey());
    auto *key = dynamic_cast<sword::VerseKey *>(owned.get());
    if (!key)
        return false;
    key->setIntros(true);
    QHash<QString, int> books;
    for (int i = 0; i < int(std::size(osis_books)); ++i)
        books.insert(QLatin1String(osis_books[i]), i);
    for (key->setPosition(sword::TOP); !key->popError(); key->increment()) {
        if (key->getTestament() < 1 || key->getBook() < 1)
            continue; // the module's and the testaments' headings
        const int book = books.value(QString::fromUtf8(key->getOSISBookName()), -1);
        if (book < 0 || key->getChapter() < 1)
            continue;
        module->setKey(key);
        const QString markup = QString::fromUtf8(module->getRawEntry());
        if (!markup.isEmpty())
            entries->append({book, key->getChapter(), key->getVerse(), markup});
    }
    return true;
}

// The markup taken away: a note (with what it holds) parts the words around
// it, other tags go without a trace.
QString without_markup(QString markup)
{
    static const QRegularExpression note(QStringLiteral("<note\\b[^>]*/>|<note\\b.*?</note>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return markup.replace(note, QStringLiteral(" ")).remove(tag);
}

QString without_space(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

// Prepares a folder for one case: the names are what the rows ask for.
void lay_out(const QString &scene, const QString &setup)
{
    // A regular file, used both as the --out path itself and as a parent in the middle of one.
    if (setup == QLatin1String("file")) {
        write(scene + "/file.txt", "a file\n");
    } else if (setup == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(scene + "/out"));
    } else if (setup == QLatin1String("old import")) {
        // Only names that belong to a text folder, so --force may replace this folder and its
        // absence must stop the import.
        write(scene + "/out/genesis.txt", "1:1 old\n");
        write(scene + "/out/Bible.txt", "Genesis\n1:1 old\n");
        write(scene + "/out/bibleSearchResult.txt", "");
        write(scene + "/out/" + text_home::record_name, "Module=Whole\nVersion=1\n");
    } else if (setup == QLatin1String("old import and more")) {
        // The same book file beside one that is no part of a text folder. That single foreign file
        // must make even --force refuse.
        write(scene + "/out/genesis.txt", "1:1 old\n");
        write(scene + "/out/notes.odt", "mine\n");
    } else {
        // A misspelt setup name fails here instead of passing for an empty scene.
        QCOMPARE(setup, QStringLiteral("nothing"));
    }
}

using SpecialFiles = QMap<QString, QByteArray>;

const QByteArray fixture_verse = "1:1 In the beginning God created.\n";
// Psalm 1's heading entry holds its title.
const QByteArray fixture_psalm = "1:1 A LORD's song. In the beginning God created.\n";
// The verses jump from 1:1 to 1:3 because 1:2 has no text of its own. Built from fixture_verse, so
// it must stay below it: objects in one source file are initialised in order.
const QByteArray fixture_genesis = fixture_verse + "1:3 And there was light.\n2:1 Thus the heavens were finished.\n";

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void kjv_has_the_catalogue_files();
    void kjv_counts();
    void kjv_lines_data();
    void kjv_lines();
    void kjv_line_form();
    void kjv_whole_text();

    void markup_is_stripped();
    void text_of_some_books_data();
    void text_of_some_books();
    void only_further_books();
    void debian_module_data();
    void debian_module();
    void puts_folder_in_place_data();
    void puts_folder_in_place();
    void failures_data();
    void failures();
    void failed_write_keeps_old_folder();
    void records_its_module();
    void removes_leftovers_of_killed_imports();
    void forced_import_refuses_files_added_meanwhile();
    void modules_told_apart_by_letter_case();
    void passes_over_confs_that_are_no_files();
    void closed_standard_descriptors_data();
    void closed_standard_descriptors();
    void lists_bible_modules();
    void records_verse_numbers_data();
    void records_verse_numbers();

private:
    QTemporaryDir tmp_;
    QString kjv_;
    QString library_;
    QString osis_library_;
};

void TestImport::initTestCase()
{
    QVERIFY(tmp_.isValid());
    library_ = tmp_.filePath(QStringLiteral("library"));
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library_}), 0);
    osis_library_ = tmp_.filePath(QStringLiteral("osis"));
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {osis_library_, QStringLiteral("--osis")}), 0);

    kjv_ = tmp_.filePath(QStringLiteral("kjv"));
    const Run run = import({QStringLiteral("--out"), kjv_});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Progress is for a terminal only; here nothing may come on stderr.
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.contains(QStringLiteral("31102 verses")));
}

void TestImport::kjv_has_the_catalogue_files()
{
    QCOMPARE(entries(kjv_), text_folder_names(BibleFileNames::files(), true, system_dictionaries()));
}

void TestImport::kjv_counts()
{
    int verses = 0, chapters = 0;
    for (const QString &name : BibleFileNames::files()) {
        const QByteArray book = read(kjv_ + '/' + name);
        verses += int(book.count('\n'));
        chapters += chapter_count(book);
    }
    QCOMPARE(verses, 31102);
    QCOMPARE(chapters, 1189);
    QCOMPARE(chapter_count(read(kjv_ + "/psalms.txt")), 150);
    QCOMPARE(chapter_count(read(kjv_ + "/obadiah.txt")), 1);
    // The printed King James Bible has 55 psalms "to the chief Musician".
    QCOMPARE(read(kjv_ + "/psalms.txt").count("chief Musician"), 55);
    QCOMPARE(read(kjv_ + '/' + scripture::text_folder::books_record), books_record_of(BibleFileNames::files()));
}

void TestImport::kjv_lines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("line");

    QTest::newRow("first verse") << "genesis.txt"
                                 << "first"
                                 << "1:1 In the beginning God created the heaven and the earth.";
    QTest::newRow("shortest verse") << "john.txt"
                                    << "any"
                                    << "11:35 Jesus wept.";
    // The module has a paragraph mark and a footnote in this verse.
    QTest::newRow("no mark, no footnote")
        << "genesis.txt"
        << "any"
        << "1:6 And God said, Let there be a firmament in the midst of the waters, and let it "
           "divide the waters from the waters.";
    // A psalm's title leads the line of its first verse ...
    QTest::newRow("psalm title") << "psalms.txt"
                                 << "any"
                                 << "3:1 A Psalm of David, when he fled from Absalom his son. LORD, how are they "
                                    "increased that trouble me! many are they that rise up against me.";
    QTest::newRow("psalm title with the divine name")
        << "psalms.txt"
        << "any"
        << "18:1 To the chief Musician, A Psalm of David, the servant of the LORD, who spake unto the LORD "
           "the words of this song in the day that the LORD delivered him from the hand of all his enemies, "
           "and from the hand of Saul: And he said, I will love thee, O LORD, my strength.";
    // ... while the letters of Psalm 119, headings of the module's makers,
    // stay out.
    QTest::newRow("no heading") << "psalms.txt"
                                << "any"
                                << "119:9 Wherewithal shall a young man cleanse his way? by taking heed thereto "
                                   "according to thy word.";
    // The divine name as printed.
    QTest::newRow("divine name") << "psalms.txt"
                                 << "any"
                                 << "68:4 Sing unto God, sing praises to his name: extol him that rideth upon the "
                                    "heavens by his name JAH, and rejoice before him.";
    // ... and a closing note after this one.
    QTest::newRow("no colophon") << "romans.txt"
                                 << "last"
                                 << "16:27 To God only wise, be glory through Jesus Christ for "
                                    "ever. Amen.";
    QTest::newRow("last verse") << "revelation.txt"
                                << "last"
                                << "22:21 The grace of our Lord Jesus Christ be with you all. Amen.";
}

void TestImport::kjv_lines()
{
    QFETCH(QString, file);
    QFETCH(QString, where);
    QFETCH(QString, line);
    const QStringList lines = QString::fromUtf8(read(kjv_ + '/' + file)).split('\n');
    // At least two parts are needed before the "last" case can index size() - 2.
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.last(), QString()); // the file ends in a terminator
    // Splitting "a\nb\n" gives "a", "b" and an empty part, three in all, so the last verse is at
    // size() - 2, here index 1.
    if (where == QLatin1String("first"))
        QCOMPARE(lines.first(), line);
    else if (where == QLatin1String("last"))
        QCOMPARE(lines.at(lines.size() - 2), line);
    else
        QVERIFY2(lines.contains(line), qPrintable(line));
}

void TestImport::kjv_line_form()
{
    // Chapter and verse have no leading zero, one space follows, and the text starts at once with
    // a character that is not a space.
    static const QRegularExpression verse_line(QStringLiteral("^([1-9][0-9]*):([1-9][0-9]*) (\\S.*)\n$"));
    QStringList faults;
    for (const QString &name : BibleFileNames::files()) {
        const QByteArray book = read(kjv_ + '/' + name);
        // The decoder keeps its error state, so each book gets a new one. Decoding takes place
        // when the result is turned into a QString, which is why hasError() is asked only after
        // `text` exists.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(book);
        if (utf8.hasError())
            faults << name + ": not UTF-8";
        // Checked on the raw bytes because the loop below skips empty parts and would not see a
        // blank line at the end. An empty book fails here too.
        if (!book.endsWith('\n') || book.endsWith("\n\n"))
            faults << name + ": does not end in its last verse line";
        int last_chapter = 0, last_verse = 0;
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
            // split() took the newline away; it is put back because the pattern ends in one.
            const QRegularExpressionMatch m = verse_line.match(line + '\n');
            const QString verse = m.captured(3);
            // U+00B6 is the paragraph mark. Double spaces and a space at the end are the usual
            // traces of a mark or note cut out of the middle or end of a verse.
            if (!m.hasMatch() || verse.contains(QChar(0x00B6)) || verse.contains(QStringLiteral("  "))
                || verse.endsWith(' ') || verse.contains('\t') || verse.contains('\r')) {
                faults << name + ": " + line;
                // A malformed line leaves last_chapter and last_verse alone, so the next good line
                // is compared with the last good one.
                continue;
            }
            const int chapter = m.captured(1).toInt(), number = m.captured(2).toInt();
            // Pairs compare by chapter first and then by verse: (1,31) is below (2,1). Equality is
            // a fault as well, which catches a verse written twice. Gaps pass, as a left-out verse
            // is allowed.
            if (std::pair(chapter, number) <= std::pair(last_chapter, last_verse))
                faults << name + ": out of order: " + line;
            last_chapter = chapter;
            last_verse = number;
        }
    }
    // Faults are gathered over all the books and the first ten are shown, so one run shows whether
    // a problem is local or general.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join('\n')));
}

void TestImport::kjv_whole_text()
{
    QByteArray expected;
    for (const QString &name : BibleFileNames::files()) {
        // A blank line goes between books, but not before the first or after the last.
        if (!expected.isEmpty())
            expected += '\n';
        // Each book is its title, made from the file name, followed by the very bytes of its own
        // file.
        expected += scripture::clean(name).toUtf8() + '\n' + read(kjv_ + '/' + name);
    }
    const QByteArray whole = read(kjv_ + "/Bible.txt");
    // The expected text above uses the program's own helper for titles; this literal start makes
    // sure that helper gives "Genesis" and not just the same wrong word twice.
    QVERIFY(whole.startsWith("Genesis\n1:1 In the beginning God created the heaven and the earth.\n"));
    QCOMPARE(whole, expected);
}

void TestImport::markup_is_stripped()
{
    const QString out = tmp_.filePath(QStringLiteral("whole"));
    const Run run =
        import({QStringLiteral("--out"), out, QStringLiteral("--module"), QStringLiteral("whole")}, library_);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Genesis 1:2 holds nothing but a footnote, so it is left out.
    QCOMPARE(read(out + "/genesis.txt"), fixture_genesis);
    for (const QString &name : BibleFileNames::files().mid(1))
        QCOMPARE(read(out + '/' + name), name == QLatin1String("psalms.txt") ? fixture_psalm : fixture_verse);
    QVERIFY(read(out + "/Bible.txt").startsWith("Genesis\n" + fixture_genesis + "\nExodus\n"));
}

void TestImport::text_of_some_books_data()
{
    QTest::addColumn<QString>("library"); // "osis" for the modules osis2mod made, else make_module's own
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<SpecialFiles>("special"); // book files that are not the module's plain 1:1
    QTest::addColumn<QByteArray>("first_verse");
    QTest::addColumn<QString>("said");

    const QStringList catalogue = BibleFileNames::files();
    // The lines as the rules make them from the markup make_module wrote;
    // "ἀρχῇ" comes decomposed from the module and goes composed to the line.
    const QByteArray greek_first = "1:1 Ἀρχὴ τοῦ βιβλίου.\n";
    const QByteArray john = QStringLiteral("1:1 Ἐν \u1F00\u03C1\u03C7\u1FC7 ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, "
                                           "καὶ θεὸς ἦν ὁ λόγος.\n"
                                           "1:14 Καὶ ὁ Λόγος σὰρξ ἐγένετο καὶ ἐσκήνωσεν ἐν ἡμῖν\n"
                                           "19:19 ἔγραψεν δὲ καὶ τίτλον ὁ Πιλᾶτος· ἦν δὲ γεγραμμένον· ΙΗΣΟΥΣ Ο "
                                           "ΝΑΖΩΡΑΙΟΣ Ο ΒΑΣΙΛΕΥΣ ΤΩΝ ΙΟΥΔΑΙΩΝ.\n")
                                .toUtf8();
    QTest::newRow("Greek New Testament")
        << "osis"
        << "GreekNT" << catalogue.mid(39)
        << SpecialFiles{{"matthew.txt", greek_first
                                            + "2:23 καὶ ἐλθὼν κατῴκησεν εἰς πόλιν λεγομένην Ναζαρέτ· ὅπως πληρωθῇ τὸ "
                                              "ῥηθὲν διὰ τῶν προφητῶν ὅτι Ναζωραῖος κληθήσεται.\n"},
                        {"john.txt", john},
                        {"revelation.txt", greek_first + "19:13 καὶ κέκληται τὸ ὄνομα αὐτοῦ ὁ ΛΌΓΟΣ τοῦ θεοῦ.\n"}}
        << greek_first << "27 books, 31 verses";
    const QByteArray hebrew_first = "1:1 וַיְהִי דָבָר.\n";
    QTest::newRow("Hebrew Old Testament")
        << "osis"
        << "HebrewOT" << catalogue.mid(0, 39)
        << SpecialFiles{{"genesis.txt", "1:1 בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃\n"},
                        {"psalms.txt", hebrew_first
                                           + "3:1 מִזְמוֹר לְדָוִד יְהוָה מָה־רַבּוּ צָרָי\n"
                                             "3:2 רַבִּים אֹמְרִים לְנַפְשִׁי אֵין יְשׁוּעָתָה לּוֹ\n"
                                             "4:1 לַמְנַצֵּחַ בִּנְגִינוֹת מִזְמוֹר לְדָוִד בְּקָרְאִי עֲנֵנִי\n"}}
        << hebrew_first << "39 books, 42 verses";
    QTest::newRow("one book and two beyond the catalogue")
        << "osis"
        << "Apocrypha" << QStringList{"john.txt"} << SpecialFiles{{"john.txt", john}} << QByteArray()
        << "1 book, 3 verses, into @ in ; its 2 deuterocanonical books are not shown: Tobit, Sirach";
    QTest::newRow("Genesis alone") << ""
                                   << "Partial" << QStringList{"genesis.txt"}
                                   << SpecialFiles{{"genesis.txt", "1:1 In the beginning.\n"}} << QByteArray()
                                   << "1 book, 1 verse,";
}

void TestImport::text_of_some_books()
{
    QFETCH(QString, library);
    QFETCH(QString, module);
    QFETCH(QStringList, books);
    QFETCH(SpecialFiles, special);
    QFETCH(QByteArray, first_verse);
    QFETCH(QString, said);
    QTemporaryDir scene;
    const QString out = scene.filePath("out");
    const Run run = import({"--out", out, "--module", module}, library == "osis" ? osis_library_ : library_);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // "into @ in " stands for the folder and the time it took.
    const QStringList parts = said.split(QStringLiteral("into @ in "));
    QVERIFY2(run.out.contains(parts[0]), qPrintable(run.out));
    if (parts.size() > 1)
        QVERIFY2(run.out.contains(QRegularExpression(" s" + QRegularExpression::escape(parts[1]) + "\n$")),
                 qPrintable(run.out));
    else
        QVERIFY2(!run.out.contains("deuterocanonical"), qPrintable(run.out));

    // Only the books the text has, the record of them, and the whole text.
    // Genesis alone carries no numbers.
    QCOMPARE(entries(out), text_folder_names(books, module != QLatin1String("Partial")));
    QCOMPARE(read(out + '/' + scripture::text_folder::books_record), books_record_of(books));
    QByteArray whole;
    for (const QString &book : books) {
        const QByteArray expected = special.contains(book) ? special.value(book) : first_verse;
        const QByteArray file = read(out + '/' + book);
        QCOMPARE(QString::fromUtf8(file), QString::fromUtf8(expected).normalized(QString::NormalizationForm_C));
        // Every line is in the composed form, whatever the module stored.
        QCOMPARE(QString::fromUtf8(file), QString::fromUtf8(file).normalized(QString::NormalizationForm_C));
        if (!whole.isEmpty())
            whole += '\n';
        whole += scripture::clean(book).toUtf8() + '\n' + file;
    }
    QCOMPARE(read(out + '/' + scripture::text_folder::whole_text), whole);
}

void TestImport::only_further_books()
{
    const Run run = import({"--out", tmp_.filePath("tobit"), "--module", "TobitOnly"}, osis_library_);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("TobitOnly holds none of the 66 books of the catalogue (its 1 deuterocanonical book "
                              "is not shown: Tobit)"),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(tmp_.filePath("tobit")));
}

void TestImport::debian_module_data()
{
    QTest::addColumn<QString>("module");
    // Debian's three Bible texts, whichever of them are installed.
    QTest::newRow("King James Version") << "engKJV2006eb";
    QTest::newRow("World English Bible") << "engWEB2015eb";
    QTest::newRow("Reina-Valera 1909") << "spaRV1909eb";
}

void TestImport::debian_module()
{
    QFETCH(QString, module);
    QList<Entry> stored;
    if (!stored_entries(module, &stored))
        QSKIP(qPrintable(module + " is not installed (a sword-text-* package of Debian holds it)"));
    QString out = kjv_;
    if (module != QLatin1String("engKJV2006eb")) {
        out = tmp_.filePath(module);
        const Run run = import({"--out", out, "--module", module});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }

    // The lines of every book file, by chapter and verse.
    QList<QHash<QString, QString>> lines(int(std::size(osis_books)));
    QList<QHash<int, QString>> first_of_chapter(int(std::size(osis_books)));
    static const QRegularExpression markup_left(QStringLiteral("<[A-Za-z/]"));
    QStringList faults;
    const QStringList catalogue = BibleFileNames::files();
    for (int b = 0; b < catalogue.size(); ++b) {
        for (const QString &line : QString::fromUtf8(read(out + '/' + catalogue[b])).split('\n', Qt::SkipEmptyParts)) {
            if (line.contains(markup_left))
                faults << catalogue[b] + ": markup left: " + line;
            const QString where = line.section(' ', 0, 0);
            lines[b].insert(where, line);
            const int chapter = where.section(':', 0, 0).toInt();
            if (!first_of_chapter[b].contains(chapter))
                first_of_chapter[b].insert(chapter, line);
        }
    }

    // Where a note stands right after a word (or the punctuation that ends
    // one) and right before the next word, the line has the two with a space
    // between them.
    static const QRegularExpression note_in_a_word(
        QStringLiteral("[^\\s>\\p{Ps}\\p{Pi}\\p{Pd}](?:</[A-Za-z]+>)*(<note\\b(?:[^>]*/>|(?:(?!</note>).)*</note>))"
                       "(?:<[A-Za-z][^>]*>)*\\p{L}"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression last_word(QStringLiteral("\\S+$"));
    static const QRegularExpression first_word(QStringLiteral("^[\\p{L}\\p{M}]+"));
    // A canonical title's words are in the line of its verse, or of its
    // chapter's first verse when the chapter's heading holds it.
    static const QRegularExpression title(QStringLiteral("<title\\b([^>]*)>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    int notes = 0, titles = 0;
    for (const Entry &e : stored) {
        const QString where = QStringLiteral("%1:%2").arg(e.chapter).arg(e.verse);
        const QString line = e.verse > 0 ? lines[e.book].value(where) : first_of_chapter[e.book].value(e.chapter);
        const QString place = QStringLiteral("%1 %2: ").arg(QLatin1String(osis_books[e.book]), where);
        if (e.verse > 0 && e.markup.contains(QLatin1String("<note"))) {
            for (auto it = note_in_a_word.globalMatch(e.markup); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString before = last_word.match(without_markup(e.markup.left(m.capturedStart(1)))).captured();
                const QString after = first_word.match(without_markup(e.markup.mid(m.capturedEnd(1)))).captured();
                ++notes;
                if (!line.contains(before + ' ' + after, Qt::CaseInsensitive))
                    faults << place + "\"" + before + ' ' + after + "\" not in: " + line;
            }
        }
        for (auto it = title.globalMatch(e.markup); e.markup.contains(QLatin1String("<title")) && it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).contains(QLatin1String("canonical=\"true\"")))
                continue;
            ++titles;
            const QString words = without_space(without_markup(m.captured(2)));
            if (line.isEmpty() || !without_space(line).contains(words, Qt::CaseInsensitive))
                faults << place + "title \"" + without_markup(m.captured(2)) + "\" not in: " + line;
        }
    }
    qInfo("%s: %d notes between two letters, %d canonical titles", qPrintable(module), notes, titles);
    QVERIFY2(faults.isEmpty(),
             qPrintable(QString::number(faults.size()) + " faults:\n" + faults.mid(0, 10).join('\n')));
}

void TestImport::puts_folder_in_place_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("new nested folder") << "nothing"
                                       << "a/b/out" << QStringList();
    QTest::newRow("empty folder") << "empty"
                                  << "out" << QStringList();
    QTest::newRow("earlier import, --force") << "old import"
                                             << "out" << QStringList{"--force"};
}

void TestImport::puts_folder_in_place()
{
    QFETCH(QString, setup);
    QFETCH(QString, out);
    QFETCH(QStringList, options);
    QTemporaryDir scene;
    lay_out(scene.path(), setup);

    // Every row imports the same small module, so only the state of the target folder differs
    // between them.
    const Run run = import(QStringList{"--out", scene.filePath(out), "--module", "Whole"} + options, library_);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(entries(scene.filePath(out)), text_folder_names());
    QCOMPARE(read(scene.filePath(out) + "/genesis.txt"), fixture_genesis);
    // No temporary folder or old folder is left beside it.
    QString above = scene.path();
    // Walks down from the scene. For "a/b/out" the scene must hold only "a", then "a" only "b",
    // then "b" only "out"; hidden entries count.
    for (const QString &part : out.split('/')) {
        QCOMPARE(entries(above), QStringList{part});
        above += '/' + part;
    }
}

void TestImport::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args"); // "@" stands for the case's folder
    QTest::addColumn<bool>("own_library");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("message");

    QTest::newRow("unknown module") << "nothing" << QStringList{"--out", "@/out", "--module", "NoSuchText"} << true << 1
                                    << QStringList{"unknown module \"NoSuchText\"", "Installed Bible text modules:",
                                                   "\n  Whole    WHL  Every book in one verse"};
    QTest::newRow("no KJV to take by default") << "nothing" << QStringList{"--out", "@/out"} << true << 1
                                               << QStringList{"no Bible text abbreviated KJV", "Whole"};
    QTest::newRow("not a Bible text") << "nothing" << QStringList{"--out", "@/out", "--module", "Notes"} << true << 1
                                      << QStringList{"Notes (A commentary) is not a Bible text", "Whole"};
    QTest::newRow("no book of the catalogue") << "nothing" << QStringList{"--out", "@/out", "--module", "Empty"} << true
                                              << 1 << QStringList{"Empty holds none of the 66 books of the catalogue"};
    QTest::newRow("text folder there, no --force") << "old import" << QStringList{"--out", "@/out"} << false << 1
                                                   << QStringList{"already holds a text folder", "--force"};
    QTest::newRow("other files there, even with --force")
        << "old import and more" << QStringList{"--out", "@/out", "--force", "--module", "Whole"} << true << 1
        << QStringList{"notes.odt", "left as it is"};
    // The tests run as root, for whom no permission bit stops a write; a
    // path through a regular file stops everyone.
    QTest::newRow("unwritable folder") << "file" << QStringList{"--out", "@/file.txt/out"} << false << 1
                                       << QStringList{"cannot make", "file.txt is not a folder"};
    QTest::newRow("out is a file") << "file" << QStringList{"--out", "@/file.txt", "--force"} << false << 1
                                   << QStringList{"exists and is not a folder"};
    QTest::newRow("no --out") << "nothing" << QStringList{"--module", "Whole"} << true << 2
                              << QStringList{"--out DIR is needed", "--help"};
    QTest::newRow("unknown option") << "nothing" << QStringList{"--out", "@/out", "--fast"} << true << 2
                                    << QStringList{"unknown argument \"--fast\""};
    QTest::newRow("--tab-separated without --list") << "nothing" << QStringList{"--out", "@/out", "--tab-separated"}
                                                    << true << 2 << QStringList{"--tab-separated goes with --list"};
}

void TestImport::failures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, args);
    QFETCH(bool, own_library);
    QFETCH(int, status);
    QFETCH(QStringList, message);
    QTemporaryDir scene;
    lay_out(scene.path(), setup);
    // Taken after lay_out and before the run, so the last check covers both damage to what was
    // there and anything newly left behind.
    const QMap<QString, QByteArray> before = snapshot(scene.path());
    args.replaceInStrings(QStringLiteral("@"), scene.path());

    // The scene is also the working directory, so a file written under a relative path would show
    // up in the snapshot.
    const Run run = import(args, own_library ? library_ : QString(), scene.path());
    QCOMPARE(run.status, status);
    QVERIFY(run.err.startsWith(QStringLiteral("versaloom-import: ")));
    for (const QString &part : message)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    // Errors belong on stderr alone; a script reading stdout must get nothing from a failed run.
    QCOMPARE(run.out, QString());
    QCOMPARE(snapshot(scene.path()), before);
}

void TestImport::failed_write_keeps_old_folder()
{
    QTemporaryDir scene;
    lay_out(scene.path(), QStringLiteral("old import"));
    const QMap<QString, QByteArray> before = snapshot(scene.path());

    // Every book file of the small module fits in 100 bytes; Bible.txt,
    // written last, does not.
    QVERIFY(fixture_genesis.size() <= 100);
    const Run run =
        import({"--out", scene.filePath("out"), "--force", "--module", "Whole"}, library_, scene.path(), 100);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("cannot write ")) && run.err.contains(scripture::text_folder::whole_text),
             qPrintable(run.err));
    QCOMPARE(snapshot(scene.path()), before);
}

void TestImport::records_its_module()
{
    QTemporaryDir scene;
    const QString out = scene.filePath("out");
    const Run run = import({"--out", out, "--module", "whole"}, library_);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    text_home::Record record;
    QVERIFY(text_home::read_record(out, &record));
    QCOMPARE(record.module, QStringLiteral("Whole"));
    QCOMPARE(record.abbreviation, QStringLiteral("WHL"));
    QCOMPARE(record.description, QStringLiteral("Every book in one verse"));
    QCOMPARE(record.conf, QDir(library_).filePath("mods.d/Whole.conf"));
    QCOMPARE(record.data, QDir(library_).filePath("modules/texts/rawtext/whole"));
    // Without a Version entry, the version is the time of its files.
    QVERIFY2(record.version.startsWith("files of "), qPrintable(record.version));
    QCOMPARE(record.version, text_home::module_version(record.conf, record.data));
    QCOMPARE(record.rules, text_home::rendering_rules);
    QCOMPARE(record.further, 0);
}

void TestImport::removes_leftovers_of_killed_imports()
{
    QTemporaryDir scene, elsewhere;
    const QString place = scene.path();
    // An import killed while it writes leaves its folder behind; the next
    // import here, even one killed in turn, removes it.
    const auto leftovers = [](const QString &in) {
        return QDir(in).entryList({".*.import-*"}, QDir::Dirs | QDir::Hidden);
    };
    killed_import(library_, place, "other");
    const QStringList first = leftovers(place);
    QCOMPARE(first.size(), 1);
    QVERIFY(QFileInfo(place + '/' + first[0] + "/genesis.txt").isFile());
    killed_import(library_, place, "out");
    const QStringList left = leftovers(place);
    QCOMPARE(left.size(), 1);
    QVERIFY2(left[0].startsWith(".out.import-"), qPrintable(left[0]));
    // More of them, made elsewhere and moved here (a move keeps them ours).
    const auto moved_here = [&](const QString &as) {
        killed_import(library_, elsewhere.path(), "x");
        const QStringList made = leftovers(elsewhere.path());
        QCOMPARE(made.size(), 1);
        QVERIFY(QDir().rename(elsewhere.filePath(made[0]), place + '/' + as));
    };

    // A running import's folder: it holds its lock.
    moved_here(".out.import-RUNNIN");
    const int running = ::open(QFile::encodeName(place + "/.out.import-RUNNIN").constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(running >= 0 && ::flock(running, LOCK_EX) == 0);
    // One of ours in which someone put a book file of their own in place of
    // the import's: that file stays, whatever its name.
    moved_here(".out.import-MINE01");
    QVERIFY(QFile::remove(place + "/.out.import-MINE01/exodus.txt"));
    write(place + "/.out.import-MINE01/exodus.txt", "1:1 my own Exodus\n");
    write(place + "/.out.import-MINE01/Bible.txt", "Genesis\n1:1 my own Bible\n");
    // A copy of one of ours is the user's: the copy is no folder the import made.
    QCOMPARE(QProcess::execute("cp", {"-a", place + '/' + left[0], place + "/.out.import-COPY01"}), 0);
    // Folders that no import made, or not here, under names like theirs.
    write(place + "/.kjv.import-backup/Bible.txt", "Genesis\n1:1 my edited text\n");
    write(place + "/.kjv.import-backup/genesis.txt", "1:1 my edited text\n");
    write(place + "/.kjv.import-backup/" + text_home::record_name, "Module=Whole\nVersion=1\n");
    write(place + "/.my-bible-notes.import-2024ab/genesis.txt", "1:1 my notes\n");
    write(place + "/.out.import-NOTES1/genesis.txt", "1:1 text\n");
    write(place + "/.out.import-NOTES1/notes.odt", "mine\n");
    write(place + "/.out.import-ASFILE", "a file\n");
    write(place + "/elsewhere/genesis.txt", "1:1 text\n");
    QVERIFY(QFile::link(place + "/elsewhere", place + "/.out.import-ALINK1"));
    write(place + "/out.import-NODOT1/genesis.txt", "1:1 text\n");
    write(place + "/.out.import-SHORT/genesis.txt", "1:1 text\n");
    write(place + "/.out.import-NESTED/folder/genesis.txt", "1:1 text\n");
    QMap<QString, QByteArray> kept = snapshot(place);
    for (auto it = kept.begin(); it != kept.end();)
        it = it.key().startsWith(left[0]) || it.key().startsWith(".out.import-MINE01") ? kept.erase(it) : std::next(it);

    const Run run = import({"--out", place + "/out", "--module", "Whole"}, library_, place);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains("removed " + place + '/' + left[0]), qPrintable(run.err));
    QVERIFY2(run.err.contains(place + "/.out.import-MINE01") && run.err.contains("Bible.txt, exodus.txt"),
             qPrintable(run.err));
    QMap<QString, QByteArray> now = snapshot(place);
    const QMap<QString, QByteArray> mine = snapshot(place + "/.out.import-MINE01");
    for (auto it = now.begin(); it != now.end();)
        it = it.key() == "out" || it.key().startsWith("out/") || it.key().startsWith(".out.import-MINE01")
                 ? now.erase(it)
                 : std::next(it);
    QCOMPARE(now, kept);
    QCOMPARE(entries(place + "/out"), text_folder_names());
    // Of the folder the user wrote into, only their files are left (and the
    // mark, so that the import's are known as such).
    QCOMPARE(entries(place + "/.out.import-MINE01"),
             (QStringList{".versaloom-import-temporary", "Bible.txt", "exodus.txt"}));
    QCOMPARE(mine.value("exodus.txt"), QByteArray("1:1 my own Exodus\n"));
    QCOMPARE(mine.value("Bible.txt"), QByteArray("Genesis\n1:1 my own Bible\n"));
    ::close(running);
}

void TestImport::forced_import_refuses_files_added_meanwhile()
{
    QTemporaryDir scene;
    const QString out = scene.filePath("out");
    const Run first = import({"--out", out, "--module", "Whole"}, library_);
    QVERIFY2(first.status == 0, qPrintable(first.err));
    // A leftover here, so that the import's first word on stderr (that it
    // removed it) comes after it has looked at the folder, and before its
    // swap; there it waits while the user adds files to the folder.
    killed_import(library_, scene.path(), "other");
    const QStringList leftover = QDir(scene.path()).entryList({".other.import-*"}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(leftover.size(), 1);
    QMap<QString, QByteArray> expected;
    Run run;
    import_held_at_first_word(
        {"--out", out, "--force", "--module", "Whole"}, library_,
        [&](qint64) { return !QFileInfo::exists(scene.filePath(leftover[0])); },
        [&](qint64) {
            write(out + "/mine.txt", "my notes\n");
            write(out + "/sub/more.txt", "more of mine\n");
            expected = snapshot(out);
        },
        &run);
    QCOMPARE(run.status, 1);
    for (const char *part : {"mine.txt", "sub", "put there while the import ran", "left as it is"})
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    QCOMPARE(snapshot(out), expected);
    QCOMPARE(entries(scene.path()), QStringList{"out"});
}

void TestImport::modules_told_apart_by_letter_case()
{
    QTemporaryDir scene;
    const QString library = scene.filePath("library");
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE),
                               {library, "--bible", "Twin:TW:en:1.0:Twin text", "TWIN:TW2:en:2.0:TWIN text"}),
             0);
    for (const QString &name : {QStringLiteral("Twin"), QStringLiteral("TWIN")}) {
        const QString out = scene.filePath(name.toLower() + (name == "Twin" ? "-mixed" : "-upper"));
        const Run run = import({"--out", out, "--module", name}, library);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QByteArray version = name == "Twin" ? "1.0" : "2.0";
        QCOMPARE(read(out + "/genesis.txt"), "1:1 Text of " + name.toUtf8() + ", version " + version + ".\n");
        text_home::Record record;
        QVERIFY(text_home::read_record(out, &record));
        QCOMPARE(record.module, name);
        QCOMPARE(record.version, QString::fromUtf8(version));
        QCOMPARE(record.conf, library + "/mods.d/" + name + ".conf");
    }
    const Run list = import({"--list", "--tab-separated"}, library);
    QCOMPARE(list.status, 0);
    QCOMPARE(list.out, QStringLiteral("TWIN\tTW2\ten\t2.0\tTWIN text\t39\t27\t0\nTwin\tTW\ten\t1.0\tTwin text\t39\t27\t0\n"));
    // Another letter case names neither.
    const Run neither = import({"--out", scene.filePath("neither"), "--module", "twin"}, library);
    QCOMPARE(neither.status, 1);
    QVERIFY2(neither.err.contains("TWIN, Twin differ only in"), qPrintable(neither.err));
    QVERIFY(!QFileInfo::exists(scene.filePath("neither")));
}

void TestImport::passes_over_confs_that_are_no_files()
{
    QTemporaryDir scene;
    const QString library = scene.filePath("library");
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library}), 0);
    const QString mods = library + "/mods.d/";
    QCOMPARE(::mkfifo(QFile::encodeName(mods + "fifo.conf").constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", mods + "zero.conf"));
    QVERIFY(QDir().mkpath(mods + "folder.conf"));
    QFile large(mods + "large.conf");
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(8 * 1024 * 1024));
    large.close();

    // A run that never ends is stopped, and fails the test.
    const auto run = [&](const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SWORD_PATH"), library);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VL_IMPORTER), args);
        Run r;
        if (p.waitForFinished(60 * 1000)) {
            r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            r.out = QString::fromUtf8(p.readAllStandardOutput());
            r.err = QString::fromUtf8(p.readAllStandardError());
        }
        return r;
    };
    const QStringList warnings{mods + "fifo.conf: it is a FIFO", mods + "folder.conf: it is a folder",
                               mods + "large.conf: it is larger than", mods + "zero.conf: it is a character device"};
    const Run list = run({"--list"});
    QCOMPARE(list.status, 0);
    QCOMPARE(list.out, QStringLiteral("Empty         No verse at all\n"
                                      "Partial       Genesis alone\n"
                                      "Whole    WHL  Every book in one verse\n"));
    const QStringList said = list.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(said.size(), warnings.size());
    for (int i = 0; i < warnings.size(); ++i)
        QVERIFY2(said[i].startsWith("versaloom-import: passed over " + warnings[i]), qPrintable(said[i]));

    const QString out = scene.filePath("out");
    const Run imported = run({"--out", out, "--module", "Whole"});
    QVERIFY2(imported.status == 0, qPrintable(imported.err));
    QCOMPARE(read(out + "/genesis.txt"), fixture_genesis);

    // Held while it reads the library (at its word about the FIFO), one
    // SIGTERM ends it, with nothing left behind.
    if (read("/proc/self/wchan").isEmpty())
        QSKIP("the kernel tells not where a process waits (/proc/PID/wchan)");
    const QString second = scene.filePath("second");
    Run stopped;
    import_held_at_first_word(
        {"--out", second, "--module", "Whole"}, library,
        [](qint64 pid) { return read(QStringLiteral("/proc/%1/wchan").arg(pid)).endsWith("pipe_write"); },
        [](qint64 pid) { QCOMPARE(::kill(pid_t(pid), SIGTERM), 0); }, &stopped);
    QCOMPARE(stopped.status, 130);
    QCOMPARE(entries(scene.path()), (QStringList{"library", "out"}));
}

void TestImport::closed_standard_descriptors_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<bool>("list");
    QTest::newRow("standard input, --list") << QList<int>{0} << true;
    QTest::newRow("standard input, --out") << QList<int>{0} << false;
    QTest::newRow("all three, --out") << QList<int>{0, 1, 2} << false;
}

// On the system's modules, whose library starts at /etc/sword.conf: the
// first file opened, which would get a closed descriptor 0.
void TestImport::closed_standard_descriptors()
{
    QFETCH(QList<int>, closed);
    QFETCH(bool, list);
    QTemporaryDir scene;
    const QString out = scene.filePath("out");
    QProcess p;
    p.setChildProcessModifier([closed] {
        for (int fd : closed)
            ::close(fd);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("SWORD_PATH"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VL_IMPORTER), list ? QStringList{"--list"} : QStringList{"--out", out});
    QVERIFY(p.waitForFinished(10 * 60 * 1000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    if (list) {
        static const QRegularExpression kjv(QStringLiteral("^engKJV2006eb +KJV +King James Version$"),
                                            QRegularExpression::MultilineOption);
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(kjv.match(said).hasMatch(), qPrintable(said));
        return;
    }
    // The text whole, and nothing meant for the user went into its files.
    const QStringList names = text_folder_names(BibleFileNames::files(), true, system_dictionaries());
    QCOMPARE(entries(out), names);
    for (const QString &name : names)
        QCOMPARE(read(out + '/' + name), read(kjv_ + '/' + name));
}

void TestImport::lists_bible_modules()
{
    const Run run = import({QStringLiteral("--list")}, library_);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("Empty         No verse at all\n"
                                     "Partial       Genesis alone\n"
                                     "Whole    WHL  Every book in one verse\n"));

    // With the books each holds of the Old and the New Testament, and the
    // further books.
    const Run fields = import({QStringLiteral("--list"), QStringLiteral("--tab-separated")}, library_);
    QCOMPARE(fields.status, 0);
    const QStringList lines = fields.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("Empty\t\t\tfiles of ") && lines[0].endsWith("\tNo verse at all\t0\t0\t0"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("Partial\t\t\tfiles of ") && lines[1].endsWith("\tGenesis alone\t1\t0\t0"),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("Whole\tWHL\t\tfiles of ")
                 && lines[2].endsWith("\tEvery book in one verse\t39\t27\t0"),
             qPrintable(lines[2]));
    const Run osis = import({QStringLiteral("--list"), QStringLiteral("--tab-separated")}, osis_library_);
    QCOMPARE(osis.status, 0);
    QStringList extents;
    for (const QString &line : osis.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        QCOMPARE(f.size(), 8);
        extents << f[0] + ' ' + f.mid(5).join(' ');
    }
    QCOMPARE(extents, (QStringList{"Apocrypha 0 1 2", "GreekNT 0 27 0", "HebrewOT 39 0 0", "TobitOnly 0 0 1"}));

    // The system's modules are whatever is installed; the King James text
    // is everywhere these tests run, its columns as wide as the others make them.
    const Run system = import({QStringLiteral("--list")});
    QCOMPARE(system.status, 0);
    static const QRegularExpression kjv(QStringLiteral("^engKJV2006eb +KJV +King James Version$"),
                                        QRegularExpression::MultilineOption);
    QVERIFY2(kjv.match(system.out).hasMatch(), qPrintable(system.out));
    const Run system_fields = import({QStringLiteral("--list"), QStringLiteral("--tab-separated")});
    QCOMPARE(system_fields.status, 0);
    static const QRegularExpression kjv_fields(
        QStringLiteral("^engKJV2006eb\tKJV\ten\t[^\t\n]+\tKing James Version\t39\t27\t0$"),
        QRegularExpression::MultilineOption);
    QVERIFY2(kjv_fields.match(system_fields.out).hasMatch(), qPrintable(system_fields.out));
}

// The record of a text's verse numbers, checked against what is known of
// the numberings: the Hebrew numbering's Malachi 3:19-24 are the King
// James Malachi 4:1-6 (the chapters divide the same verses otherwise); a
// psalm with its title as verse 1 (Psalm 3, nine verses to the King James
// eight) has its verse 2 as the King James verse 1 and so on to 9 as 8, its
// title going with the King James verse 1, whose line the title leads; the
// Russian Synodal Numbers 13:1 is the King James Numbers 12:16, and its
// 13:2 the King James 13:1; the NRSVA numbers the Gospels and epistles as
// the King James does (its 3 John 1:15, which the King James has not,
// keeps its number); the King James text itself needs no line.
void TestImport::records_verse_numbers_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Hebrew") << "Hebrew"
                            << QStringList{"versaloom-verses 1", "versification Leningrad", "psalms.txt\t3:2\t3:1\t8",
                                           "malachi.txt\t3:19\t4:1\t6"};
    QTest::newRow("Synodal") << "Russian"
                             << QStringList{"versaloom-verses 1", "versification Synodal",
                                            "numbers.txt\t13:1\t12:16\t1", "numbers.txt\t13:2\t13:1\t"};
    QTest::newRow("NRSVA") << "Revised" << QStringList{"versaloom-verses 1", "versification NRSVA"};
    QTest::newRow("King James") << "" << QStringList{"versaloom-verses 1", "versification KJV"};
}

void TestImport::records_verse_numbers()
{
    QFETCH(QString, module);
    QFETCH(QStringList, lines);
    QString out = kjv_;
    if (!module.isEmpty()) {
        const QString library = tmp_.filePath(QStringLiteral("versified"));
        if (!QFileInfo::exists(library))
            QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library, QStringLiteral("--versified")}), 0);
        out = tmp_.filePath(QStringLiteral("versified-") + module);
        const Run run = import({"--out", out, "--module", module}, library);
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    const QStringList record = QString::fromUtf8(read(out + '/' + scripture::text_folder::verses_record)).split('\n');
    QCOMPARE(record.last(), QString()); // every line ends with its "\n"
    const QStringList written = record.first(record.size() - 1);
    QCOMPARE(written.mid(0, 2), lines.mid(0, 2));
    // A line given up to its last tab is a run of verses whose length the
    // numbering's tables decide.
    for (const QString &line : lines.mid(2)) {
        const bool found = std::any_of(written.cbegin(), written.cend(), [&](const QString &w) {
            return line.endsWith('\t') ? w.startsWith(line) : w == line;
        });
        QVERIFY2(found, qPrintable(line + " missing in:\n" + written.join('\n').left(2000)));
    }
    if (lines.size() == 2)
        QCOMPARE(written.size(), 2);
    // The book files keep the text's own numbers.
    if (module == "Hebrew")
        QVERIFY(read(out + "/malachi.txt").contains("3:19 Malachi 3:19.\n"));
}

// No window is opened here, so the tests run without a display.
QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
