// The scratch file's read-back: what a handler wrote comes back, and
// anything else in its place (another program's writing) is refused.

#include "platform/core/textfile.h"
#include "scripture/core/results_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using scripture::results_file::name;

// Writes known text to the results file, optionally tampers with the file, then checks whether
// read_back returns that text or refuses with a reason. Each data row picks the tampering, and an
// empty reason marks the row where the text must come back.
class ResultsFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each row, so a relative file name resolves inside the temporary
    // directory. The rows share that directory.
    void init() { QDir::setCurrent(dir.path()); }

    void read_back_gives_only_what_was_written_data()
    {
        QTest::addColumn<QByteArray>("another_writes"); // appended by another writer after ours
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("reason"); // empty: it comes back
        QTest::newRow("left alone") << QByteArray() << false << QString();
        QTest::newRow("another's hits appended")
            << QByteArray("Genesis\n1:1 not ours\n") << false << "did not give back what was written to it";
        QTest::newRow("removed") << QByteArray() << true << "is missing";
    }
    void read_back_gives_only_what_was_written()
    {
        QFETCH(QByteArray, another_writes);
        QFETCH(bool, removed);
        QFETCH(QString, reason);
        const QString written = QStringLiteral("1:1 In the beginning\n1:2 And the earth\n");
        QVERIFY(platform::textfile::write(name, written));
        if (!another_writes.isEmpty()) {
            QFile other(name);
            QVERIFY(other.open(QIODevice::Append));
            // Leaving this block destroys the QFile, which flushes and closes it, so the appended
            // bytes are in the file before read_back runs.
            other.write(another_writes);
        }
        if (removed)
            QVERIFY(QFile::remove(name));

        QString why;
        const std::optional<QString> back = scripture::results_file::read_back(written, &why);
        if (reason.isEmpty()) {
            // Comparing whole optionals makes an empty result a test failure rather than a
            // dereference of nothing.
            QCOMPARE(back, std::optional<QString>(written));
        } else {
            QVERIFY(!back);
            QVERIFY2(why.contains("\"" + name + "\"") && why.contains(reason), qPrintable(why));
        }
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(ResultsFile)
#include "test_results_file.moc"
