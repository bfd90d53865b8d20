// The scratch file's read-back: what a handler wrote comes back, and
// anything else in its place (another program's writing) is refused.

#include "platform/core/textfile.h"
#include "scripture/core/results_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using scripture::results_file::name;
using Kind = platform::Fault::Kind;

class ResultsFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row. The scratch file's name is relative, so the write, the removal and
    // the read-back all land in the temporary folder and not where the test was started.
    void init() { QDir::setCurrent(dir.path()); }

    void read_back_gives_only_what_was_written_data()
    {
        QTest::addColumn<QByteArray>("another_writes"); // appended by another writer after ours
        QTest::addColumn<bool>("removed");
        QTest::addColumn<Kind>("reason"); // none: it comes back
        QTest::newRow("left alone") << QByteArray() << false << Kind::none;
        // Our own text is still intact at the front; the extra line alone must make the read-back
        // refuse the whole file, not return the matching part.
        QTest::newRow("another's hits appended")
            << QByteArray("Genesis\n1:1 not ours\n") << false << Kind::changed_meanwhile;
        QTest::newRow("removed") << QByteArray() << true << Kind::missing;
    }
    void read_back_gives_only_what_was_written()
    {
        QFETCH(QByteArray, another_writes);
        QFETCH(bool, removed);
        QFETCH(Kind, reason);
        const QString written = QStringLiteral("1:1 In the beginning\n1:2 And the earth\n");
        QVERIFY(platform::textfile::write(name, written));
        if (!another_writes.isEmpty()) {
            // The QFile closes at the end of this block, which flushes the appended bytes before
            // read_back looks at the file.
            QFile other(name);
            QVERIFY(other.open(QIODevice::Append));
            other.write(another_writes);
        }
        if (removed)
            QVERIFY(QFile::remove(name));

        platform::Fault why;
        const std::optional<QString> back = scripture::results_file::read_back(written, &why);
        QCOMPARE(why.kind, reason);
        if (reason == Kind::none) {
            // Comparing optionals makes an empty result a plain failure, with no dereference of
            // nothing.
            QCOMPARE(back, std::optional<QString>(written));
        } else {
            QVERIFY(!back);
            QCOMPARE(why.file, name);
            QCOMPARE(why.folder, QDir::currentPath());
        }
    }

private:
    // Lives as long as the test object, so the working folder exists for all rows; its destructor
    // removes it.
    QTemporaryDir dir;
};

QTEST_MAIN(ResultsFile)
#include "test_results_file.moc"
