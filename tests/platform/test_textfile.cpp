// The one way into the text files: names without regard to case and never
// outside the folder, universal line breaks, UTF-8 checked, lines keeping "\n".

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TextFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString previous;

    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void init()
    {
        previous = QDir::currentPath();
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
    }
    void cleanup()
    {
        QDir::setCurrent(previous);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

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
        const std::optional<QStringList> read = textfile::read_lines("book.txt");
        QVERIFY(read);
        QCOMPARE(*read, lines);
        QCOMPARE(textfile::read_all("book.txt")->size(), lines.join(QString()).size());
    }

    void names_without_regard_to_case()
    {
        put("song_of_solomon.txt", "1:1 The song\n");
        QCOMPARE(textfile::read_all("Song_Of_Solomon.txt"), std::optional<QString>("1:1 The song\n"));
        QCOMPARE(textfile::read_all("SONG_OF_SOLOMON.TXT"), std::optional<QString>("1:1 The song\n"));
        // An exact match wins over a name that differs only in case.
        put("Song_Of_Solomon.txt", "exact\n");
        QCOMPARE(textfile::read_all("Song_Of_Solomon.txt"), std::optional<QString>("exact\n"));
    }

    void failures_name_the_file_and_the_reason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "genesis.txt" << "is missing";
        QTest::newRow("not UTF-8") << "latin1.txt" << "is not UTF-8 text";
        QTest::newRow("a folder") << "folder.txt" << "is a folder";
        QTest::newRow("path separator") << "../genesis.txt" << "is not a plain file name";
        QTest::newRow("absolute path") << "/etc/passwd" << "is not a plain file name";
        QTest::newRow("empty name") << "" << "is not a plain file name";
    }
    void failures_name_the_file_and_the_reason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        put("latin1.txt", "caf\xe9\n");
        QDir(dir.path()).mkdir("folder.txt");
        QString why;
        QVERIFY(!textfile::read_all(name, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QVERIFY2(why.contains(name.isEmpty() ? QStringLiteral("\"\"") : name), qPrintable(why));
        QVERIFY(!textfile::read_lines(name));
    }

    void write_and_append()
    {
        QVERIFY(textfile::write("out.txt", "first\n"));
        QVERIFY(textfile::append("out.txt", "second\n"));
        QVERIFY(textfile::append("out.txt", "Σ third"));
        QCOMPARE(textfile::read_all("out.txt"), std::optional<QString>("first\nsecond\nΣ third"));
        QVERIFY(textfile::write("out.txt", QString()));
        QFile f(dir.filePath("out.txt"));
        QCOMPARE(f.size(), 0);
        // Appending creates a missing file.
        QVERIFY(textfile::append("new.txt", "x"));
        QCOMPARE(textfile::read_all("new.txt"), std::optional<QString>("x"));
    }

    void writing_refuses_what_it_cannot_write()
    {
        QDir(dir.path()).mkdir("bibleSearchResult.txt");
        QString why;
        QVERIFY(!textfile::write("bibleSearchResult.txt", QString(), &why));
        QVERIFY2(why.contains("cannot be written"), qPrintable(why));
        QVERIFY(!textfile::write("sub/out.txt", "x", &why));
        QVERIFY(!QFile::exists(dir.filePath("sub/out.txt")));
    }
};

QTEST_GUILESS_MAIN(TextFile)
#include "test_textfile.moc"
