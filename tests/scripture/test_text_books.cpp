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

namespace {

QByteArray lines_of(const QStringList &files)
{
    QByteArray bytes;
    for (const QString &file : files)
        bytes += file.toUtf8() + '\n';
    return bytes;
}

const QStringList catalogue = BibleFileNames::files();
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
        QTest::newRow("books apart in the catalogue")
            << QByteArray("psalms.txt\nproverbs.txt\nmatthew.txt\nrevelation.txt\n")
            << QStringList{"psalms.txt", "proverbs.txt", "matthew.txt", "revelation.txt"};
        QTest::newRow("one book") << QByteArray("jude.txt\n") << QStringList{"jude.txt"};
        QTest::newRow("the last line without its line end")
            << QByteArray("mark.txt\njohn.txt") << QStringList{"mark.txt", "john.txt"};
        QTest::newRow("CR LF line ends") << QByteArray("mark.txt\r\njohn.txt\r\n")
                                         << QStringList{"mark.txt", "john.txt"};
    }
    void sound_records()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, books);
        fixture::Folder folder;
        folder.write(books_record, record);
        const scripture::TextBooks got = scripture::text_books();
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.files, books);
        // What the importer writes reads back as the same books.
        QCOMPARE(scripture::parse_books_record(scripture::books_record_text(books)), books);
    }

    void no_record_is_the_whole_catalogue()
    {
        fixture::Folder folder;
        const scripture::TextBooks got = scripture::text_books();
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.files, catalogue);
    }

    void faulty_records_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "names no book";
        QTest::newRow("only a line end") << QByteArray("\n") << "has an empty line 1";
        QTest::newRow("a blank line among the books") << QByteArray("mark.txt\n\njohn.txt\n") << "has an empty line 2";
        QTest::newRow("a name not in the catalogue")
            << QByteArray("mark.txt\ntobit.txt\n") << "names \"tobit.txt\" on line 2, which is no book file";
        QTest::newRow("a display name") << QByteArray("Mark\n") << "names \"Mark\" on line 1";
        QTest::newRow("another letter case") << QByteArray("Mark.txt\n") << "names \"Mark.txt\" on line 1";
        QTest::newRow("a space after the name") << QByteArray("mark.txt \n") << "names \"mark.txt \" on line 1";
        QTest::newRow("out of order")
            << QByteArray("john.txt\nmark.txt\n")
            << "names \"mark.txt\" on line 2 after \"john.txt\", which comes after it in the catalogue";
        QTest::newRow("twice") << QByteArray("mark.txt\nmark.txt\n") << "names \"mark.txt\" twice (line 2)";
        QTest::newRow("not UTF-8") << QByteArray("mark\xff.txt\n") << "UTF-8";
        QTest::newRow("too large") << QByteArray(5000, 'x') << "is 5000 bytes, larger than";
    }
    void faulty_records()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, reason);
        fixture::Folder folder;
        folder.write(books_record, record);
        const scripture::TextBooks got = scripture::text_books();
        QVERIFY2(got.fault.contains(reason), qPrintable(got.fault));
        QVERIFY2(got.fault.contains(QStringLiteral("\"%1\"").arg(books_record)), qPrintable(got.fault));
        QVERIFY2(got.fault.contains(folder.path()), qPrintable(got.fault));
        QCOMPARE(got.files, catalogue);
    }

    void records_that_are_no_regular_file_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "not a regular file";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a link to nothing") << "dangling"
                                           << "symbolic link to a file that is missing";
    }
    void records_that_are_no_regular_file()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        fixture::Folder folder;
        const QByteArray path = QFile::encodeName(folder.file_path(books_record));
        if (kind == u"folder")
            QVERIFY(folder.make_folder(books_record));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QCOMPARE(::symlink("nowhere", path.constData()), 0);
        const scripture::TextBooks got = scripture::text_books(); // a FIFO must not be waited on
        QVERIFY2(got.fault.contains(reason), qPrintable(got.fault));
        QCOMPARE(got.files, catalogue);
    }

    void a_link_to_a_sound_record_is_read()
    {
        fixture::Folder folder;
        folder.write(QStringLiteral("books"), lines_of(new_testament));
        QCOMPARE(::symlink("books", QFile::encodeName(folder.file_path(books_record)).constData()), 0);
        const scripture::TextBooks got = scripture::text_books();
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.files, new_testament);
    }
};

QTEST_APPLESS_MAIN(TextBooks)
#include "test_text_books.moc"
