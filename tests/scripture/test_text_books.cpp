// The books a text holds, as its folder's record names them: a sound record
// gives its books, no record gives the whole catalogue, and a record that
// cannot be read or is not in its form is a fault that names the file and
// leaves the whole catalogue.

#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_books.h"
#include "scripture/core/text_folder_files.h"
#include "support/folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using scripture::text_folder::books_record;
using Kind = platform::Fault::Kind;

namespace {

// Builds a record in its plain form: one catalogue file name per line, each ended by a line feed.
// An empty list gives no bytes at all.
QByteArray lines_of(const QStringList &files)
{
    QByteArray bytes;
    for (const QString &file : files)
        bytes += file.toUtf8() + '\n';
    return bytes;
}

// Must stay above the two lists below: objects at namespace scope in one file are initialized in
// order of definition, and both are cut from this one.
const QStringList catalogue = BibleFileNames::files();
// mid(39) starts at index 39 and first(39) ends at index 38, so the two lists share no book and
// together make up the catalogue.
const QStringList new_testament = catalogue.mid(39);
const QStringList old_testament = catalogue.first(39);

} // namespace

class TextBooks : public QObject {
    Q_OBJECT

private slots:
    void sound_records_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("books");
        QTest::newRow("the New Testament") << lines_of(new_testament) << new_testament;
        QTest::newRow("the Old Testament") << lines_of(old_testament) << old_testament;
        QTest::newRow("the whole catalogue") << lines_of(catalogue) << catalogue;
        // Gaps between books are allowed; only their order has to follow the catalogue.
        QTest::newRow("books apart in the catalogue")
            << QByteArray("psalms.txt\nproverbs.txt\nmatthew.txt\nrevelation.txt\n")
            << QStringList{"psalms.txt", "proverbs.txt", "matthew.txt", "revelation.txt"};
        QTest::newRow("one book") << QByteArray("jude.txt\n") << QStringList{"jude.txt"};
        QTest::newRow("the last line without its line end")
            << QByteArray("mark.txt\njohn.txt") << QStringList{"mark.txt", "john.txt"};
        // The carriage return belongs to the line end, not to the name, or "mark.txt\r" would
        // match no book.
        QTest::newRow("CR LF line ends") << QByteArray("mark.txt\r\njohn.txt\r\n")
                                         << QStringList{"mark.txt", "john.txt"};
    }
    void sound_records()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, books);
        // text_books() takes no path and looks in the current folder, so the fixture has to be set
        // up before the call and outlive it.
        fixture::Folder folder;
        folder.write(books_record, record);
        const scripture::TextBooks got = scripture::text_books();
        // The fault is checked before the books, because a faulty record also yields a full list:
        // for the whole catalogue's row the list alone would not show a failure.
        QVERIFY(!got.fault);
        QCOMPARE(got.files, books);
        // What the importer writes reads back as the same books.
        QCOMPARE(scripture::parse_books_record(scripture::books_record_text(books)), books);
    }

    void no_record_is_the_whole_catalogue()
    {
        fixture::Folder folder;
        const scripture::TextBooks got = scripture::text_books();
        // A folder without a record is an ordinary case, not a fault, although its list is the
        // same one that a faulty record leaves.
        QVERIFY(!got.fault);
        QCOMPARE(got.files, catalogue);
    }

    void faulty_records_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<Kind>("reason");
        // Lines count from 1; 0 means that the fault concerns the record as a whole, such as its
        // size or encoding.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("name");  // the line's
        QTest::addColumn<QString>("other"); // the book before it
        QTest::newRow("empty") << QByteArray() << Kind::record_names_no_book << 0 << QString() << QString();
        QTest::newRow("only a line end") << QByteArray("\n") << Kind::record_empty_line << 1 << QString() << QString();
        QTest::newRow("a blank line among the books")
            << QByteArray("mark.txt\n\njohn.txt\n") << Kind::record_empty_line << 2 << QString() << QString();
        QTest::newRow("a name not in the catalogue")
            << QByteArray("mark.txt\ntobit.txt\n") << Kind::record_unknown_book << 2 << "tobit.txt" << QString();
        QTest::newRow("a display name") << QByteArray("Mark\n") << Kind::record_unknown_book << 1 << "Mark"
                                        << QString();
        QTest::newRow("another letter case")
            << QByteArray("Mark.txt\n") << Kind::record_unknown_book << 1 << "Mark.txt" << QString();
        // Names are matched exactly, with no trimming and no change of letter case, and the fault
        // keeps the trailing space in the name it reports.
        QTest::newRow("a space after the name")
            << QByteArray("mark.txt \n") << Kind::record_unknown_book << 1 << "mark.txt " << QString();
        QTest::newRow("out of order") << QByteArray("john.txt\nmark.txt\n") << Kind::record_out_of_order << 2
                                      << "mark.txt"
                                      << "john.txt";
        // A repeat has a kind of its own, apart from wrong order, and leaves other empty since
        // both names are the same.
        QTest::newRow("twice") << QByteArray("mark.txt\nmark.txt\n") << Kind::record_book_twice << 2 << "mark.txt"
                               << QString();
        // The byte 0xFF can't occur in UTF-8, so decoding fails before any line is looked at and
        // the line stays 0.
        QTest::newRow("not UTF-8") << QByteArray("mark\xff.txt\n") << Kind::not_utf8 << 0 << QString() << QString();
        QTest::newRow("too large") << QByteArray(5000, 'x') << Kind::too_large << 0 << QString() << QString();
    }
    void faulty_records()
    {
        QFETCH(QByteArray, record);
        QFETCH(Kind, reason);
        QFETCH(int, line);
        QFETCH(QString, name);
        QFETCH(QString, other);
        fixture::Folder folder;
        folder.write(books_record, record);
        const scripture::TextBooks got = scripture::text_books();
        QVERIFY(got.fault);
        QCOMPARE(got.fault->kind, reason);
        QCOMPARE(got.fault->file, books_record);
        QCOMPARE(got.fault->folder, QDir::currentPath());
        QCOMPARE(got.fault->line, line);
        QCOMPARE(got.fault->name, name);
        QCOMPARE(got.fault->other, other);
        if (reason == Kind::too_large) {
            QCOMPARE(got.fault->subject, platform::Fault::Subject::books_record);
            // Tied to the 5000 bytes of the "too large" row: change both together, and keep the
            // row above max_books_record_bytes.
            QCOMPARE(got.fault->size, 5000);
            QCOMPARE(got.fault->limit, scripture::max_books_record_bytes);
        }
        // Whatever the fault, the books before the bad line are not kept; the list falls back to
        // the full catalogue.
        QCOMPARE(got.files, catalogue);
    }

    void records_that_are_no_regular_file_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Kind>("reason");
        QTest::newRow("a folder") << "folder" << Kind::not_regular;
        QTest::newRow("a FIFO") << "fifo" << Kind::not_regular;
        // The link itself exists, so this must not pass for a folder without a record, which would
        // be no fault.
        QTest::newRow("a link to nothing") << "dangling" << Kind::dangling_link;
    }
    void records_that_are_no_regular_file()
    {
        QFETCH(QString, kind);
        QFETCH(Kind, reason);
        fixture::Folder folder;
        // mkfifo and symlink take a path in the file system's own encoding, which encodeName
        // gives.
        const QByteArray path = QFile::encodeName(folder.file_path(books_record));
        if (kind == u"folder")
            QVERIFY(folder.make_folder(books_record));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QCOMPARE(::symlink("nowhere", path.constData()), 0);
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a plain open would hang the test instead of failing it.
        const scripture::TextBooks got = scripture::text_books(); // a FIFO must not be waited on
        QVERIFY(got.fault);
        QCOMPARE(got.fault->kind, reason);
        QCOMPARE(got.fault->file, books_record);
        QCOMPARE(got.files, catalogue);
    }

    void a_link_to_a_sound_record_is_read()
    {
        fixture::Folder folder;
        folder.write(QStringLiteral("books"), lines_of(new_testament));
        // A relative link target is resolved from the folder that holds the link, so "books" is
        // the file written just above.
        QCOMPARE(::symlink("books", QFile::encodeName(folder.file_path(books_record)).constData()), 0);
        const scripture::TextBooks got = scripture::text_books();
        QVERIFY(!got.fault);
        QCOMPARE(got.files, new_testament);
    }
};

// Runs the tests without creating an application object, so nothing here may depend on one, such
// as an event loop.
QTEST_APPLESS_MAIN(TextBooks)
#include "test_text_books.moc"
