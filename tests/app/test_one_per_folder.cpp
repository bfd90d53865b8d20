// One folder, one program, as separate processes show it: the built program
// in a text folder, with the environment a test gives it, or where a popup
// is to be answered, this test started again as a child that runs the
// program's own start (app::run). Where
// the claim is kept (the user's runtime folder, and what is passed over),
// what a later start does when the program there cannot be reached, and
// that the claim's names go when the program ends, also when many start
// while it ends.

#include "app/loop.h"
#include "platform/core/folder_claim.h"
#include "platform/gui.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace harness;

namespace {

// ---- the child's part: the program ----------------------------------------

// The program's start, as main() makes it, in VERSALOOM_CHILD_FOLDER. Every
// popup is answered with OK and told on standard output. With
// VERSALOOM_CHILD=close the main window is closed once it shows, and the
// program ends by its own loop.
int child(int argc, char **argv)
{
    platform::folder_claim::pass_over_unusable_runtime_folder(); // as main() does
    platform::Toolkit toolkit(argc, argv);
    QDir::setCurrent(qEnvironmentVariable("VERSALOOM_CHILD_FOLDER"));
    struct PopupWatch : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *dialog = qobject_cast<QDialog *>(o);
            if (dialog && dialog->isModal() && e->type() == QEvent::Show) {
                const QLabel *label = dialog->findChild<QLabel *>();
                std::printf("popup %s\n", qPrintable(label ? label->text().replace(u'\n', u' ') : QString()));
                std::fflush(stdout);
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QTimer closer;
    if (qEnvironmentVariable("VERSALOOM_CHILD") == u"close") {
        QObject::connect(&closer, &QTimer::timeout, [] {
            for (QWidget *w : windows_titled(QStringLiteral("Versaloom")))
                w->close();
        });
        closer.start(20);
    }
    return app::run();
}

// ---- the test's part -------------------------------------------------------

// A program started in `folder`, with these variables set (an empty value:
// unset): the built program itself, or with `mode` "hold" or "close" this
// test as its child.
std::unique_ptr<QProcess> start_program(const QString &folder, const QMap<QString, QString> &variables,
                                        const QString &mode = QStringLiteral("program"))
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VERSALOOM_CHILD", mode);
    env.insert("VERSALOOM_CHILD_FOLDER", folder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Ended by a signal, it has no exit at which to check for leaks.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process->setProcessEnvironment(env);
    process->setChildProcessModifier([] {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
    });
    if (mode == u"program") {
        process->setWorkingDirectory(folder);
        process->start(QStringLiteral(VERSALOOM_PROGRAM), {});
    } else {
        process->start(QCoreApplication::applicationFilePath(), {});
    }
    process->waitForStarted();
    return process;
}

// Every entry under `root`, links not followed, with a file's bytes.
QMap<QString, QByteArray> entries_under(const QString &root)
{
    QMap<QString, QByteArray> seen;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray what = info.isSymLink() ? "link" : info.isDir() ? "folder" : "file ";
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                what += file.readAll();
        }
        seen.insert(QDir(root).relativeFilePath(path), what);
    }
    return seen;
}

// The claim's names in `runtime` (made here by the rule the README states,
// not by the program's code): what is there of them.
QStringList claims_in(const QString &runtime)
{
    return QDir(runtime).entryList({"versaloom-*"}, QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
}

QString claim_stem(const QString &runtime, const QString &folder)
{
    struct stat st {};
    ::stat(QFile::encodeName(folder).constData(), &st);
    return QStringLiteral("%1/versaloom-%2-%3").arg(runtime).arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

bool make_private_folder(const QString &path)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

QString user_name()
{
    const passwd *user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
}

// Ends a program that holds its folder, by `signal`, and waits for its end.
void end_by(QProcess &program, int signal)
{
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(30000));
}

// A second start: it must end by itself; its status.
int second_start(QProcess &program)
{
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

} // namespace

class OnePerFolder : public QObject {
    Q_OBJECT

private slots:
    // A runtime folder that is not an absolute path to a folder of the
    // user's own with mode 0700 is passed over, as if unset: the claim goes
    // to "runtime-USER" in the temporary folder, nothing is made in the text
    // folder or the folder named, and a second start still finds the
    // program. As it ends (here by SIGTERM), its claim goes.
    void an_unusable_runtime_folder_is_passed_over_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("a relative path") << "run";
        QTest::newRow("a relative path to a folder of the text folder") << "inside";
        QTest::newRow("a folder others may enter") << "open";
        QTest::newRow("a file") << "file";
        QTest::newRow("another user's folder") << "others";
    }
    void an_unusable_runtime_folder_is_passed_over()
    {
        QFETCH(QString, given);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        Folder folder;
        write_small_bible(folder);
        QString value = given;
        if (given == u"inside") {
            QVERIFY(make_private_folder(folder.file_path("inside")));
        } else if (given == u"open") {
            value = elsewhere.filePath("open");
            QVERIFY(QDir().mkpath(value) && ::chmod(QFile::encodeName(value).constData(), 0755) == 0);
        } else if (given == u"file") {
            value = elsewhere.filePath("file");
            QFile file(value);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (given == u"others") {
            const passwd *other = ::getpwnam("nobody");
            if (::geteuid() != 0 || !other)
                QSKIP("a folder of another user is made only by root, for the user nobody");
            value = elsewhere.filePath("others");
            QVERIFY(make_private_folder(value));
            QVERIFY(::chown(QFile::encodeName(value).constData(), other->pw_uid, other->pw_gid) == 0);
        }
        const QString temporary = elsewhere.filePath("tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QString fallback = temporary + "/runtime-" + user_name();
        const QMap<QString, QString> env{{"XDG_RUNTIME_DIR", value}, {"TMPDIR", temporary}};
        const QMap<QString, QByteArray> text_before = entries_under(folder.path());
        const QMap<QString, QByteArray> given_before = entries_under(QDir(folder.path()).absoluteFilePath(value));

        const std::unique_ptr<QProcess> program = start_program(folder.path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(claims_in(fallback).size(), 2, 30000);
        QVERIFY(program->state() == QProcess::Running);
        const std::unique_ptr<QProcess> second = start_program(folder.path(), env);
        QCOMPARE(second_start(*second), 0);
        QCOMPARE(second->readAllStandardOutput(), QByteArray()); // no popup
        QVERIFY(program->state() == QProcess::Running);

        end_by(*program, SIGTERM);
        QVERIFY2(program->readAllStandardError().contains("XDG_RUNTIME_DIR"), "the value passed over is not told");
        QCOMPARE(claims_in(fallback), QStringList());
        QMap<QString, QByteArray> text_after = entries_under(folder.path());
        QCOMPARE(text_after.take(scripture::text_folder::results_file), QByteArray("file "));
        QCOMPARE(text_after, text_before);
        QCOMPARE(entries_under(QDir(folder.path()).absoluteFilePath(value)), given_before);
    }

    // The claim's lock and socket go when the program ends, however it ends
    // by its own choice or a signal: no pair is left behind in the runtime
    // folder, and the next start in the folder claims it afresh.
    void the_claim_goes_when_the_program_ends_data()
    {
        QTest::addColumn<int>("signal"); // 0: the main window is closed
        QTest::newRow("the main window closed") << 0;
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void the_claim_goes_when_the_program_ends()
    {
        QFETCH(int, signal);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid() && make_private_folder(runtime.path()));
        Folder folder;
        write_small_bible(folder);
        const QMap<QString, QString> env{{"XDG_RUNTIME_DIR", runtime.path()}};
        const QString stem = QFileInfo(claim_stem(runtime.path(), folder.path())).fileName();

        const std::unique_ptr<QProcess> program =
            start_program(folder.path(), env, signal ? QStringLiteral("program") : QStringLiteral("close"));
        if (signal) {
            QTRY_COMPARE_WITH_TIMEOUT(claims_in(runtime.path()), QStringList({stem + ".lock", stem + ".socket"}),
                                      30000);
            end_by(*program, signal);
        } else {
            QCOMPARE(second_start(*program), 0);
        }
        QCOMPARE(claims_in(runtime.path()), QStringList());
        QCOMPARE(folder.read(scripture::text_folder::results_file), QByteArray());
    }

    // Many starts while the program there ends: one of them takes the
    // folder, every other one reaches it and ends with status 0; never two
    // run in one folder. Then, with that one ended, nothing is left.
    void starts_while_the_program_ends_leave_one()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid() && make_private_folder(runtime.path()));
        Folder folder;
        write_small_bible(folder);
        const QMap<QString, QString> env{{"XDG_RUNTIME_DIR", runtime.path()}};
        const std::unique_ptr<QProcess> first = start_program(folder.path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(claims_in(runtime.path()).size(), 2, 30000);

        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 6; ++i) {
            starts.push_back(start_program(folder.path(), env));
            if (i == 1)
                ::kill(pid_t(first->processId()), SIGTERM);
        }
        QVERIFY(first->waitForFinished(30000));
        // Those that end end by themselves; the one left holds the folder
        // and would run on for good.
        const QDeadlineTimer deadline(60000);
        auto ended = [&starts] {
            int count = 0;
            for (const auto &s : starts)
                count += s->state() == QProcess::NotRunning;
            return count;
        };
        while (ended() < int(starts.size()) - 1 && !deadline.hasExpired())
            QTest::qWait(50);
        QCOMPARE(ended(), int(starts.size()) - 1);
        QProcess *holder = nullptr;
        for (const auto &s : starts) {
            if (s->state() == QProcess::NotRunning) {
                QCOMPARE(s->exitStatus(), QProcess::NormalExit);
                QCOMPARE(s->exitCode(), 0);
                QCOMPARE(s->readAllStandardOutput(), QByteArray());
            } else {
                holder = s.get();
            }
        }
        QVERIFY(holder);
        QCOMPARE(claims_in(runtime.path()).size(), 2);
        end_by(*holder, SIGTERM);
        QCOMPARE(claims_in(runtime.path()), QStringList());
    }

    // A program that cannot be reached (a folder of the user's stands where
    // its socket would be): a second start says so and ends with status 1,
    // rather than ending as though the program had come to the front. The
    // folder in the socket's place is left as it is.
    void a_program_that_cannot_be_reached_is_told()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid() && make_private_folder(runtime.path()));
        Folder folder;
        write_small_bible(folder);
        const QString socket = claim_stem(runtime.path(), folder.path()) + ".socket";
        QVERIFY(QDir().mkdir(socket));
        {
            QFile kept(socket + "/kept.txt");
            QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("mine\n") == 5);
        }
        const QMap<QString, QString> env{{"XDG_RUNTIME_DIR", runtime.path()}};
        const std::unique_ptr<QProcess> program = start_program(folder.path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(claims_in(runtime.path()).size(), 2, 30000);

        const std::unique_ptr<QProcess> second = start_program(folder.path(), env, QStringLiteral("hold"));
        QCOMPARE(second_start(*second), 1);
        const QString told = QString::fromLocal8Bit(second->readAllStandardOutput());
        QVERIFY2(told.startsWith("popup Another Versaloom runs in the folder \"" + folder.path() + "\"")
                     && told.contains("cannot be asked to come to the front") && told.count("popup ") == 1,
                 qPrintable(told));
        QVERIFY(program->state() == QProcess::Running);

        end_by(*program, SIGTERM);
        QCOMPARE(claims_in(runtime.path()), QStringList({QFileInfo(socket).fileName()}));
        QCOMPARE(entries_under(socket), (QMap<QString, QByteArray>{{"kept.txt", "file mine\n"}}));
    }

    // A runtime folder whose path is too long for a socket's address: the
    // program there is reached all the same, and the second start ends
    // with status 0 and says nothing.
    void a_long_runtime_path_is_reached()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString runtime = root.path() + "/" + QString(100, u'r') + "/" + QString(60, u'u');
        QVERIFY(make_private_folder(runtime));
        Folder folder;
        write_small_bible(folder);
        QVERIFY(QFile::encodeName(claim_stem(runtime, folder.path()) + ".socket").size() > 108);
        const QString stem = QFileInfo(claim_stem(runtime, folder.path())).fileName();
        const QMap<QString, QString> env{{"XDG_RUNTIME_DIR", runtime}};
        const std::unique_ptr<QProcess> program = start_program(folder.path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(claims_in(runtime), QStringList({stem + ".lock", stem + ".socket"}), 30000);

        const std::unique_ptr<QProcess> second = start_program(folder.path(), env);
        QCOMPARE(second_start(*second), 0);
        QCOMPARE(second->readAllStandardOutput(), QByteArray());
        const QByteArray said = second->readAllStandardError();
        QVERIFY2(!said.contains("did not answer"), said.constData());
        end_by(*program, SIGTERM);
        QCOMPARE(claims_in(runtime), QStringList());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VERSALOOM_CHILD"))
        return child(argc, argv);
    QApplication application(argc, argv);
    OnePerFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_one_per_folder.moc"
