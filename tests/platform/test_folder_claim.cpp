// The claim on a folder: one holder at a time, also while a holder ends and
// removes the lock's name as another start takes it.

#include "platform/core/folder_claim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inode_of_name(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

ino_t inode_of(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

} // namespace

class FolderClaim : public QObject {
    Q_OBJECT

private slots:
    // A start opens the lock's file while its holder still holds it; the
    // holder ends (its names removed, then the lock let go) before the start
    // locks what it opened. That file has no name any more, and another
    // start would make a new one: so the lock taken is on the name's file,
    // and a third start finds it held.
    void a_holder_that_ends_while_a_start_takes_the_lock_leaves_one_holder()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray lock = QFile::encodeName(runtime.filePath("versaloom-1-2.lock"));
        const QByteArray socket = QFile::encodeName(runtime.filePath("versaloom-1-2.socket"));
        const int holder = platform::folder_claim::take(lock);
        QVERIFY(holder >= 0);
        QFile made(QFile::decodeName(socket));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();

        bool ended = false;
        const int start = platform::folder_claim::take(lock, [&] {
            if (!ended) {
                ended = true;
                platform::folder_claim::give_up(holder, lock.constData(), socket.constData());
            }
        });
        QVERIFY(ended);
        QVERIFY(start >= 0);
        QVERIFY(inode_of_name(lock) != 0);
        QCOMPARE(inode_of(start), inode_of_name(lock));
        QVERIFY(!QFile::exists(QFile::decodeName(socket)));

        errno = 0;
        QCOMPARE(platform::folder_claim::take(lock), -1);
        QCOMPARE(errno, EWOULDBLOCK);

        platform::folder_claim::give_up(start, lock.constData(), nullptr);
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(FolderClaim)

#include "test_folder_claim.moc"
