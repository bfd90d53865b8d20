// The one way into the text files: names without regard to case and never
// outside the folder, universal line breaks, UTF-8 checked, lines keeping "\n";
// only regular files within the size limit read, only a file of our own
// written, and the system's words when it refuses.

#include "platform/core/textfile.h"
#include "scripture/core/text_folder_files.h"
#include "support/folder.h"
#include "support/hostile_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

// The program's two files of its own folder, which the rules below guard.
using scripture::text_folder::results_file;
using scripture::text_folder::whole_text;
using Kind = platform::Fault::Kind;

class TextFile : public QObject {
    Q_OBJECT

    // A folder of its own for each test function.
    std::optional<fixture::Folder> folder;

    void put(const QString &name, const QByteArray &bytes) { folder->write(name, bytes); }

private slots:
    void init() { folder.emplace(); }
    void cleanup() { folder.reset(); }

    void line_breaks_read_alike_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("1:1 a\n1:2 b\n") << QStringList{"1:1 a\n", "1:2 b\n"};
        QTest::newRow("CR LF") << QByteArray("1:1 a\r\n1:2 b\r\n") << QStringList{"1:1 a\n", "1:2 b\n"};
        QTest::newRow("CR") << QByteArray("1:1 a\r1:2 b\r") << QStringList{"1:1 a\n", "1:2 b\n"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\n") << QStringList{"a\n", "b\n", "c\n"};
        QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << QStringList{"a\n", "\n", "b"};
        QTest::newRow("last line without break") << QByteArray("a\nb") << QStringList{"a\n", "b"};
        QTest::newRow("blank lines kept") << QByteArray("\n\na\n") << QStringList{"\n", "\n", "a\n"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8 text") << QByteArray("1:1 \xce\xa3\xe1\xbd\xb2\n") << QStringList{"1:1 Σὲ\n"};
    }
    void line_breaks_read_alike()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        put("book.txt", bytes);
        const std::optional<QStringList> read = platform::textfile::read_lines("book.txt");
        QVERIFY(read);
        QCOMPARE(*read, lines);
        QCOMPARE(platform::textfile::read_all("book.txt")->size(), lines.join(QString()).size());
    }

    // A file is read in pieces; what a piece boundary cuts (a character of
    // several bytes, a CR LF) reads as it would whole, and a file that ends
    // inside a character is no UTF-8 text, wherever that end falls.
    void pieces_read_as_the_whole_data()
    {
        QTest::addColumn<QByteArray>("around"); // put so that its middle straddles a piece's end
        QTest::addColumn<QString>("expected");  // what it reads as; empty: not UTF-8 text
        QTest::newRow("two bytes") << QByteArray("a\xc3\xa9z") << QString::fromUtf8("a\xc3\xa9z");
        QTest::newRow("three bytes") << QByteArray("a\xe2\x80\x99z") << QString::fromUtf8("a\xe2\x80\x99z");
        QTest::newRow("four bytes") << QByteArray("a\xf0\x9f\x98\x80z") << QString::fromUtf8("a\xf0\x9f\x98\x80z");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("cut off at the end") << QByteArray("a\xe2\x80") << QString();
        QTest::newRow("a lone continuation byte") << QByteArray("a\x80z") << QString();
    }
    void pieces_read_as_the_whole()
    {
        QFETCH(QByteArray, around);
        QFETCH(QString, expected);
        for (const qsizetype at : {65536 - 1, 65536 - 2, 65536 - 3, 2 * 65536 - 2}) {
            const QByteArray before(at, 'x');
            put("book.txt", before + around);
            platform::Fault why;
            const std::optional<QString> read = platform::textfile::read_all("book.txt", &why);
            if (expected.isEmpty()) {
                QVERIFY(!read);
                QCOMPARE(why.kind, Kind::not_utf8);
                QCOMPARE(why.file, QStringLiteral("book.txt"));
            } else {
                QVERIFY2(read, qPrintable(why.words()));
                QVERIFY(*read == QString::fromLatin1(before) + expected);
            }
        }
    }

    // Files read one after another into one string each read as on their
    // own, a shorter one after a longer too, in the memory of the first; a
    // file that cannot be read leaves the string empty.
    void one_string_takes_file_after_file()
    {
        put("long.txt", QByteArray(200000, 'x') + "\r\nend\r\n");
        put("short.txt", "1:1 caf\xc3\xa9\r\n1:2 b");
        put("latin1.txt", "caf\xe9\n");
        QString text;
        QVERIFY(platform::textfile::read_all_into("long.txt", text));
        QCOMPARE(text, QString(200000, u'x') + QStringLiteral("\nend\n"));
        const QChar *memory = text.constData();
        QVERIFY(platform::textfile::read_all_into("short.txt", text));
        QCOMPARE(text, QString::fromUtf8("1:1 caf\xc3\xa9\n1:2 b"));
        QCOMPARE(text.constData(), memory);
        platform::Fault why;
        QVERIFY(!platform::textfile::read_all_into("latin1.txt", text, &why));
        QCOMPARE(why.kind, Kind::not_utf8);
        QCOMPARE(why.file, QStringLiteral("latin1.txt"));
        QVERIFY(text.isEmpty());
        QVERIFY(!platform::textfile::read_all_into("missing.txt", text));
        QVERIFY(text.isEmpty());
        QVERIFY(platform::textfile::read_all_into("short.txt", text));
        QCOMPARE(text, QString::fromUtf8("1:1 caf\xc3\xa9\n1:2 b"));
    }

    void names_without_regard_to_case()
    {
        put("song_of_solomon.txt", "1:1 The song\n");
        QCOMPARE(platform::textfile::read_all("Song_Of_Solomon.txt"), std::optional<QString>("1:1 The song\n"));
        QCOMPARE(platform::textfile::read_all("SONG_OF_SOLOMON.TXT"), std::optional<QString>("1:1 The song\n"));
        // An exact match wins over a name that differs only in case.
        put("Song_Of_Solomon.txt", "exact\n");
        QCOMPARE(platform::textfile::read_all("Song_Of_Solomon.txt"), std::optional<QString>("exact\n"));
    }

    void failures_name_the_file_and_the_reason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("reason");
        QTest::newRow("missing") << "genesis.txt" << Kind::missing;
        QTest::newRow("not UTF-8") << "latin1.txt" << Kind::not_utf8;
        QTest::newRow("a folder") << "folder.txt" << Kind::not_regular;
        QTest::newRow("path separator") << "../genesis.txt" << Kind::not_plain_name;
        QTest::newRow("absolute path") << "/etc/passwd" << Kind::not_plain_name;
        QTest::newRow("empty name") << "" << Kind::not_plain_name;
    }
    void failures_name_the_file_and_the_reason()
    {
        QFETCH(QString, name);
        QFETCH(Kind, reason);
        put("latin1.txt", "caf\xe9\n");
        QVERIFY(folder->make_folder("folder.txt"));
        platform::Fault why;
        QVERIFY(!platform::textfile::read_all(name, &why));
        QCOMPARE(why.kind, reason);
        QCOMPARE(why.file, name);
        // A name refused outright was never looked for in the folder.
        QCOMPARE(why.folder, reason == Kind::not_plain_name ? QString() : QDir::currentPath());
        QVERIFY(!platform::textfile::read_lines(name));
    }

    void write_and_append()
    {
        QVERIFY(platform::textfile::write("out.txt", "first\n"));
        QVERIFY(platform::textfile::append("out.txt", "second\n"));
        QVERIFY(platform::textfile::append("out.txt", "Σ third"));
        QCOMPARE(platform::textfile::read_all("out.txt"), std::optional<QString>("first\nsecond\nΣ third"));
        QVERIFY(platform::textfile::write("out.txt", QString()));
        QFile f(folder->file_path("out.txt"));
        QCOMPARE(f.size(), 0);
        // Appending creates a missing file.
        QVERIFY(platform::textfile::append("new.txt", "x"));
        QCOMPARE(platform::textfile::read_all("new.txt"), std::optional<QString>("x"));
    }

    void writing_refuses_what_it_cannot_write()
    {
        platform::Fault why;
        QVERIFY(!platform::textfile::write("sub/out.txt", "x", &why));
        QCOMPARE(why.kind, Kind::not_plain_name);
        QCOMPARE(why.file, QStringLiteral("sub/out.txt"));
        QVERIFY(!QFile::exists(folder->file_path("sub/out.txt")));
        QVERIFY(!platform::textfile::appender_for("../out.txt", &why));
        QCOMPARE(why.kind, Kind::not_plain_name);
        QCOMPARE(why.file, QStringLiteral("../out.txt"));
    }

    // Only a regular file is read, and only up to the limit; whatever else the
    // name is, the reader says so at once instead of waiting or reading on.
    void reading_takes_regular_files_only_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Kind>("reason");
        QTest::addColumn<int>("type"); // what the entry is, for not_regular (S_IFMT bits)
        QTest::newRow("FIFO") << "fifo" << Kind::not_regular << int(S_IFIFO);
        QTest::newRow("link to /dev/zero") << "zero" << Kind::not_regular << int(S_IFCHR);
        QTest::newRow("socket") << "socket" << Kind::not_regular << int(S_IFSOCK);
        QTest::newRow("folder") << "folder" << Kind::not_regular << int(S_IFDIR);
        QTest::newRow("one byte over the limit") << "oversized" << Kind::too_large << 0;
        QTest::newRow("link to nothing") << "dangling" << Kind::dangling_link << 0;
        QTest::newRow("at the limit") << "at limit" << Kind::none << 0;
        QTest::newRow("link to a text file") << "link" << Kind::none << 0;
    }
    void reading_takes_regular_files_only()
    {
        QFETCH(QString, kind);
        QFETCH(Kind, reason);
        QFETCH(int, type);
        const QString book = folder->file_path("genesis.txt");
        put("exodus.txt", "1:1 Now these are the names.\n");
        if (kind == "fifo")
            QVERIFY(hostile::make_fifo(book));
        else if (kind == "zero")
            QVERIFY(hostile::make_symlink("/dev/zero", book));
        else if (kind == "socket")
            QVERIFY(hostile::make_socket(book));
        else if (kind == "folder")
            QVERIFY(folder->make_folder("genesis.txt"));
        else if (kind == "oversized")
            QVERIFY(hostile::make_sparse(book, platform::textfile::max_text_bytes + 1));
        else if (kind == "at limit")
            QVERIFY(hostile::make_sparse(book, platform::textfile::max_text_bytes));
        else if (kind == "dangling")
            QVERIFY(hostile::make_symlink(folder->file_path("nothing.txt"), book));
        else if (kind == "link")
            QVERIFY(hostile::make_symlink(folder->file_path("exodus.txt"), book));

        const hostile::HangGuard guard(20, QTest::currentDataTag());
        platform::Fault why;
        // The name as the book selector gives it, so the case-blind look-up
        // is on the road too.
        const std::optional<QString> text = platform::textfile::read_all("Genesis.txt", &why);
        QCOMPARE(why.kind, reason);
        if (reason == Kind::none) {
            QVERIFY2(text, qPrintable(why.words()));
            if (kind == "link")
                QCOMPARE(*text, QStringLiteral("1:1 Now these are the names.\n"));
            else
                QCOMPARE(text->size(), platform::textfile::max_text_bytes); // zero bytes, which are valid UTF-8
            return;
        }
        QVERIFY(!text);
        QCOMPARE(why.file, QStringLiteral("Genesis.txt"));
        QCOMPARE(why.found_as, QStringLiteral("genesis.txt"));
        if (reason == Kind::not_regular)
            QCOMPARE(int(why.mode & S_IFMT), type);
        if (reason == Kind::too_large) {
            QCOMPARE(why.size, platform::textfile::max_text_bytes + 1);
            QCOMPARE(why.limit, platform::textfile::max_text_bytes);
        }
    }

    // The program's own file is written only when it is nobody else's: not
    // through a link, not as a second name of a text file, not a FIFO or a
    // folder; and the case-blind look-up finds no way round that.
    void writing_takes_its_own_file_only_data()
    {
        QTest::addColumn<QString>("entry"); // the name the results file is found under
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Kind>("reason");
        QTest::addColumn<int>("type"); // what the entry is, for not_regular (S_IFMT bits)
        QTest::newRow("symbolic link") << results_file << "symlink" << Kind::link_refused << 0;
        QTest::newRow("symbolic link, other case") << "BIBLESEARCHRESULT.TXT"
                                                   << "symlink" << Kind::link_refused << 0;
        QTest::newRow("link to nothing") << results_file << "dangling" << Kind::link_refused << 0;
        QTest::newRow("hard link") << results_file << "hard link" << Kind::second_name << 0;
        QTest::newRow("hard link, other case") << "BibleSearchResult.TXT"
                                               << "hard link" << Kind::second_name << 0;
        QTest::newRow("FIFO") << results_file << "fifo" << Kind::not_regular << int(S_IFIFO);
        QTest::newRow("folder") << results_file << "folder" << Kind::not_regular << int(S_IFDIR);
    }
    void writing_takes_its_own_file_only()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(Kind, reason);
        QFETCH(int, type);
        const QByteArray bible = "Genesis\n1:1 In the beginning.\n";
        put(whole_text, bible);
        const QString at = folder->file_path(entry);
        if (kind == "symlink")
            QVERIFY(hostile::make_symlink(folder->file_path(whole_text), at));
        else if (kind == "dangling")
            QVERIFY(hostile::make_symlink(folder->file_path("made_through_the_link.txt"), at));
        else if (kind == "hard link")
            QVERIFY(hostile::make_hard_link(folder->file_path(whole_text), at));
        else if (kind == "fifo")
            QVERIFY(hostile::make_fifo(at));
        else if (kind == "folder")
            QVERIFY(folder->make_folder(entry));

        const hostile::HangGuard guard(20, QTest::currentDataTag());
        const QString name = results_file;
        for (const QString &how : QStringList{"write", "empty", "append", "appender"}) {
            platform::Fault why;
            bool written = false;
            if (how == u"write")
                written = platform::textfile::write(name, "hit\n", &why);
            else if (how == u"empty")
                written = platform::textfile::write(name, QString(), &why);
            else if (how == u"append")
                written = platform::textfile::append(name, "hit\n", &why);
            else
                written = platform::textfile::appender_for(name, &why).has_value();
            QVERIFY2(!written, qPrintable(how));
            QCOMPARE(why.kind, reason);
            QCOMPARE(why.file, name);
            QCOMPARE(why.found_as, entry);
            if (reason == Kind::second_name)
                QCOMPARE(why.count, 2);
            if (reason == Kind::not_regular)
                QCOMPARE(int(why.mode & S_IFMT), type);
            QCOMPARE(hostile::kind(at), kind == "symlink" || kind == "dangling" ? QStringLiteral("link")
                                        : kind == "hard link"                   ? QStringLiteral("regular")
                                                                                : QStringLiteral("other"));
        }
        // Nothing was made beside the two, through a link or otherwise.
        QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 2);
        QVERIFY(!QFile::exists(folder->file_path("made_through_the_link.txt")));
        QFile f(folder->file_path(whole_text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bible);
    }

    // Each append opens the name afresh and checks the file it opened, so
    // what is put in the file's place between two appends is not written.
    void each_append_checks_the_file_it_opens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Kind>("reason");
        QTest::newRow("symbolic link") << "symlink" << Kind::link_refused;
        QTest::newRow("hard link") << "hard link" << Kind::second_name;
        QTest::newRow("FIFO") << "fifo" << Kind::not_regular;
    }
    void each_append_checks_the_file_it_opens()
    {
        QFETCH(QString, kind);
        QFETCH(Kind, reason);
        const QByteArray bible = "Genesis\n1:1 In the beginning.\n";
        put(whole_text, bible);
        const QString name = results_file;
        const std::optional<platform::textfile::appender> scratch = platform::textfile::appender_for(name);
        QVERIFY(scratch);
        QVERIFY(platform::textfile::append(*scratch, "first hit\n"));
        QVERIFY(platform::textfile::append(*scratch, "second hit\n"));
        QCOMPARE(platform::textfile::read_all(name), std::optional<QString>("first hit\nsecond hit\n"));

        QVERIFY(QFile::remove(folder->file_path(name)));
        if (kind == "symlink")
            QVERIFY(hostile::make_symlink(folder->file_path(whole_text), folder->file_path(name)));
        else if (kind == "hard link")
            QVERIFY(hostile::make_hard_link(folder->file_path(whole_text), folder->file_path(name)));
        else
            QVERIFY(hostile::make_fifo(folder->file_path(name)));
        const hostile::HangGuard guard(20, QTest::currentDataTag());
        platform::Fault why;
        QVERIFY(!platform::textfile::append(*scratch, "third hit\n", &why));
        QCOMPARE(why.kind, reason);
        QCOMPARE(why.file, name);
        QFile f(folder->file_path(whole_text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bible);
    }

    // A write the system refuses is reported with the system's error: a
    // file grown past the process's size limit, and a full disk (a small
    // tmpfs of a mount namespace of its own, in a child process).
    void a_refused_write_gives_the_reason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("error");
        QTest::newRow("file size limit") << "limit" << EFBIG;
        QTest::newRow("disk full") << "full" << ENOSPC;
    }
    void a_refused_write_gives_the_reason()
    {
        QFETCH(QString, cause);
        QFETCH(int, error);
        const QString name = results_file;
        const auto refused_so = [&](const platform::Fault &why) {
            return why.kind == Kind::write_failed && why.error == error && why.file == name;
        };
        const QString big(100, u'x');
        if (cause == "limit") {
            platform::Fault why_write, why_append, why_appender;
            {
                const hostile::FileSizeLimit limit(150);
                QVERIFY(!platform::textfile::write(name, big + big, &why_write));
                QVERIFY(platform::textfile::write(name, big));
                QVERIFY(!platform::textfile::append(name, big, &why_append));
                const std::optional<platform::textfile::appender> scratch = platform::textfile::appender_for(name);
                QVERIFY(scratch);
                QVERIFY(!platform::textfile::append(*scratch, big, &why_appender));
            }
            for (const platform::Fault &why : {why_write, why_append, why_appender})
                QVERIFY2(refused_so(why), qPrintable(why.words()));
            return;
        }

        // The child reports by its exit status: 0 when the message was right,
        // 1 when it was not, 2 when no tmpfs could be had.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const QByteArray mount_point = QFile::encodeName(folder->file_path("full"));
            const QByteArray uid_map = "0 " + QByteArray::number(::getuid()) + " 1";
            const QByteArray gid_map = "0 " + QByteArray::number(::getgid()) + " 1";
            // Files are made only by a user the namespace maps.
            const auto put_proc = [](const char *file, const QByteArray &text) {
                const int fd = ::open(file, O_WRONLY);
                const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
                if (fd >= 0)
                    ::close(fd);
                return ok;
            };
            if (::mkdir(mount_point.constData(), 0755) != 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
                || !put_proc("/proc/self/setgroups", "deny") || !put_proc("/proc/self/uid_map", uid_map)
                || !put_proc("/proc/self/gid_map", gid_map)
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", mount_point.constData(), "tmpfs", 0, "size=16k") != 0
                || ::chdir(mount_point.constData()) != 0)
                ::_exit(2);
            const int filler = ::open("filler", O_WRONLY | O_CREAT, 0644);
            static char block[4096];
            while (::write(filler, block, sizeof block) > 0) {
            }
            ::close(filler);
            platform::Fault why;
            const bool refused = !platform::textfile::append(name, big, &why);
            if (!refused || !refused_so(why))
                qWarning("%s", qPrintable(why.words()));
            ::_exit(refused && refused_so(why) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            QSKIP("no mount namespace with a tmpfs of its own may be made here");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TextFile)
#include "test_textfile.moc"
