// What would end the program in the middle of writing its scratch file: a
// file-size limit that the chapter or the hits run into, and the signals a
// user or the system sends to end it. Each case runs the real program in a
// child process of its own (this test binary, started again), since a limit
// or a signal applies to a whole process: a limit that kills its process
// must not take the test run with it.

#include "scripture/core/text_folder_files.h"
#include "app/loop.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace harness;

namespace {

const QString scratch = scripture::text_folder::results_file;

// A Genesis whose chapter 1 has `lines` verses, each holding "the".
QByteArray long_genesis(int lines, const QByteArray &text)
{
    QByteArray book;
    for (int verse = 1; verse <= lines; ++verse)
        book += "1:" + QByteArray::number(verse) + ' ' + text + '\n';
    book += "2:1 The end.\n";
    return book;
}

qint64 scratch_size()
{
    return QFileInfo(scratch).size();
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// ---- the child's part ----------------------------------------------------

// Starts the program in the folder named by the environment, lets the user
// search for "the" or choose chapter 1 of Genesis, and reports on stdout each
// popup with the scratch file's size while it waits, then the size at the
// next wait. With VERSALOOM_CHILD_HOLD it stays after the handler, the file as
// the handler left it, until a signal ends it.
int child(int argc, char **argv)
{
    QApplication application(argc, argv);
    QDir::setCurrent(qEnvironmentVariable("VERSALOOM_CHILD_FOLDER"));
    const QString action = qEnvironmentVariable("VERSALOOM_CHILD");

    struct PopupWatch : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *dialog = qobject_cast<QDialog *>(o);
            if (dialog && dialog->isModal() && e->type() == QEvent::Show) {
                const QString text = dialog->findChild<QLabel *>()->text().replace(u'\n', u' ');
                say(QStringLiteral("popup %1 %2").arg(scratch_size()).arg(text));
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            }
            return false;
        }
    } watch;
    application.installEventFilter(&watch);

    platform::Window *w = start();
    if (!w)
        return 2;
    if (action == u"search") {
        QLineEdit *box = line(w, main_window::keys::search_box);
        QTest::keyClicks(box, "the");
        settle();
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        choose(selector(w, main_window::keys::books), QStringLiteral("Genesis"));
        app::turn();
        choose(selector(w, main_window::keys::chapters), QStringLiteral("1"));
    }
    say(QStringLiteral("handling"));
    app::turn();
    say(QStringLiteral("handled %1").arg(scratch_size()));
    if (qEnvironmentVariableIsSet("VERSALOOM_CHILD_HOLD")) {
        for (;;)
            ::pause();
    }
    act_at_wait([w] {
        say(QStringLiteral("waiting %1").arg(scratch_size()));
        platform::widget_of(w)->close();
    });
    return 0;
}

// ---- the test's part -----------------------------------------------------

// The child, started with `setup` run in it before the program (a limit to
// set, signals put back to their defaults, whatever the test run was given).
void start_child(QProcess &process, const Folder &folder, const QString &action, const std::function<void()> &setup,
                 bool hold = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VERSALOOM_CHILD", action);
    env.insert("VERSALOOM_CHILD_FOLDER", folder.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (hold) {
        env.insert("VERSALOOM_CHILD_HOLD", "1");
        // Ended by a signal, it has no exit at which to check for leaks.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setChildProcessModifier([setup] {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGXFSZ, SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
        setup();
    });
    process.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(process.waitForStarted());
}

} // namespace

class LimitsAndSignals : public QObject {
    Q_OBJECT

private slots:
    // A quota or `ulimit -f` that the chapter or the hits run into: the
    // system refuses the write, the user is told so, and the file is empty
    // while the popup waits and at the next wait. Nothing kills the program.
    void a_file_size_limit_is_told_and_kills_nothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("told");
        QTest::newRow("a search") << "search"
                                  << "The search results cannot be shown: ";
        QTest::newRow("a chapter") << "chapter"
                                   << "Chapter 1 of \"Genesis\" cannot be shown: ";
    }
    void a_file_size_limit_is_told_and_kills_nothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, told);
        Folder folder;
        // About 180 KB of chapter or of hits, over a limit of 64 KiB.
        write_small_bible(folder, {{"genesis.txt", long_genesis(2000, "the verse that goes on and on, long "
                                                                      "enough to fill a line of text")}});
        QProcess process;
        start_child(process, folder, action, [] {
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        QVERIFY(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(
            process.exitStatus() == QProcess::NormalExit,
            qPrintable(
                QStringLiteral("the program was killed by signal %1; it said:\n%2").arg(process.exitCode()).arg(out)));
        QCOMPARE(process.exitCode(), 0);
        const QStringList said = out.split(u'\n', Qt::SkipEmptyParts);
        const QStringList popups = said.filter(QRegularExpression("^popup "));
        QCOMPARE(popups.size(), 1);
        QVERIFY2(popups.first().startsWith("popup 0 " + told) && popups.first().contains(scratch)
                     && popups.first().contains("File too large"),
                 qPrintable(popups.first()));
        QVERIFY2(said.contains("waiting 0"), qPrintable(out));
        QCOMPARE(folder.read(scratch), QByteArray());
    }

    // Ended by a signal while a search appends its hits (or just after),
    // the program ends as that signal ends it, and leaves its file empty.
    void an_ending_signal_leaves_the_file_empty_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("linked"); // the file made a second name of a book before the signal
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM, the file a hard link to a book") << int(SIGTERM) << true;
    }
    void an_ending_signal_leaves_the_file_empty()
    {
        QFETCH(int, signal);
        QFETCH(bool, linked);
        Folder folder;
        // Sixty thousand hits: appended one by one, they take a while.
        const QByteArray genesis = long_genesis(60000, "the");
        write_small_bible(folder, {{"genesis.txt", genesis}});
        QProcess process;
        start_child(
            process, folder, "search", [] {}, true);
        // The signal goes as soon as the first hits are in the file.
        const QString file = folder.file_path(scratch);
        const QDeadlineTimer deadline(120000);
        while (QFileInfo(file).size() == 0 && process.state() == QProcess::Running && !deadline.hasExpired())
            ::usleep(500);
        QVERIFY2(QFileInfo(file).size() > 0, "the search wrote no hits");
        if (linked) {
            // Whatever the program does then, it writes through the name
            // only while it is its own, and the book stays whole.
            const QString link = folder.file_path("link");
            QVERIFY(::link(QFile::encodeName(folder.file_path("genesis.txt")).constData(),
                           QFile::encodeName(link).constData())
                    == 0);
            QVERIFY(::rename(QFile::encodeName(link).constData(), QFile::encodeName(file).constData()) == 0);
        }
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal); // the signal, not a crash of its own
        if (linked) {
            QCOMPARE(folder.read("genesis.txt"), genesis);
            return;
        }
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).size(), 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VERSALOOM_CHILD"))
        return child(argc, argv);
    QApplication application(argc, argv);
    LimitsAndSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_limits_and_signals.moc"
