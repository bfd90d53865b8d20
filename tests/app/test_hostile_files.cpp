// A folder that holds files that are no text, met at every place the program
// reads or writes: FIFOs, sockets, devices behind links, folders, files too
// large to be text, and a results file that is another file's name. Each is
// reported with the file and the cause, the program goes on waiting, and no
// text file changes by a byte.

#include "app/home.h"
#include "app/loop.h"
#include "platform/core/textfile.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "support/hostile_files.h"
#include "windows/main_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

using namespace harness;

namespace {

using scripture::text_folder::results_file;

// Each kind of bad file, and what a message about it must say. The text
// kinds replace the file the place reads: Bible.txt at start-up and home,
// genesis.txt (Genesis is the first book and in every search) elsewhere.
const QMap<QString, QString> causes = {
    {"FIFO", "is not a regular file: it is a FIFO"},
    {"link to /dev/zero", "is not a regular file: it is a character device"},
    {"folder", "is not a regular file: it is a folder"},
    {"socket", "is not a regular file: it is a socket"},
    {"oversized", QStringLiteral("is %1 bytes long").arg(platform::textfile::max_text_bytes + 1)},
    {"results file a symbolic link to Bible.txt", "is a symbolic link"},
    {"results file a hard link of genesis.txt", "has 2 names (hard links)"},
    {"results file a symbolic link under another case", "is a symbolic link"},
};

const QStringList places = {"start-up", "home", "book choice", "chapter choice", "verse choice", "search"};

bool is_results_kind(const QString &kind)
{
    return kind.startsWith(u"results file");
}

// Makes the bad entry; gives the name a message must carry.
QString make(const Folder &folder, const QString &kind, const QString &text_file)
{
    const QString at = folder.file_path(text_file);
    if (kind.startsWith(u"results file")) {
        QFile::remove(folder.file_path(results_file));
        if (kind.contains(u"hard link")) {
            hostile::make_hard_link(folder.file_path(book_file("Genesis")), folder.file_path(results_file));
        } else if (kind.contains(u"another case")) {
            hostile::make_symlink(folder.file_path(scripture::text_folder::whole_text),
                                  folder.file_path("BIBLESEARCHRESULT.TXT"));
            return QStringLiteral("BIBLESEARCHRESULT.TXT");
        } else {
            hostile::make_symlink(folder.file_path(scripture::text_folder::whole_text), folder.file_path(results_file));
        }
        return results_file;
    }
    QFile::remove(at);
    if (kind == u"FIFO")
        hostile::make_fifo(at);
    else if (kind == u"link to /dev/zero")
        hostile::make_symlink("/dev/zero", at);
    else if (kind == u"folder")
        QDir(folder.path()).mkdir(text_file);
    else if (kind == u"socket")
        hostile::make_socket(at);
    else if (kind == u"oversized")
        hostile::make_sparse(at, platform::textfile::max_text_bytes + 1);
    return text_file;
}

// The bytes of every text file of the folder but `except`, each of which
// must be a regular file.
QMap<QString, QByteArray> text_files(const Folder &folder, const QString &except = {})
{
    QMap<QString, QByteArray> files;
    QStringList names = BibleFileNames::files();
    names.append(scripture::text_folder::whole_text);
    for (const QString &name : names) {
        if (name != except)
            files.insert(name, hostile::kind(folder.file_path(name)) == u"regular" ? folder.read(name) : "not regular");
    }
    return files;
}

} // namespace

class HostileFiles : public QObject {
    Q_OBJECT

private slots:
    void each_bad_file_at_each_place_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("place");
        for (auto it = causes.cbegin(); it != causes.cend(); ++it) {
            for (const QString &place : places)
                QTest::addRow("%s at %s", qPrintable(it.key()), qPrintable(place)) << it.key() << place;
        }
    }
    void each_bad_file_at_each_place()
    {
        QFETCH(QString, kind);
        QFETCH(QString, place);
        // Before these files were refused, a FIFO held the program for good
        // and /dev/zero read on until memory ran out.
        const hostile::HangGuard guard(60, QTest::currentDataTag());

        Folder folder;
        write_small_bible(folder);
        const QMap<QString, QByteArray> before = text_files(folder);
        const bool whole_text = place == u"start-up" || place == u"home";
        const QString text_file = whole_text ? scripture::text_folder::whole_text : book_file("Genesis");
        PopupAnswerer answers;

        if (place == u"start-up") {
            const QString named = make(folder, kind, text_file);
            if (is_results_kind(kind)) {
                // The program refuses to start rather than write through it.
                // Should it start all the same, its window is closed, so the
                // loop ends and the status shows it instead of a wait.
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, [] {
                    for (QWidget *top : windows_titled("Versaloom"))
                        top->close();
                });
                closer.start(50);
                QCOMPARE(app::run(), 1);
                QCOMPARE(answers.popups().size(), 1);
                const QString text = answers.popups().first().text;
                QVERIFY2(text.startsWith(u"Versaloom cannot start") && text.contains(u'"' + named + u'"')
                             && text.contains(causes[kind]),
                         qPrintable(text));
                QVERIFY(windows_titled("Versaloom").isEmpty());
            } else {
                platform::Window *w = start();
                QVERIFY(w);
                QCOMPARE(answers.popups().size(), 1);
                const QString text = answers.popups().first().text;
                QVERIFY2(text.contains(u'"' + scripture::text_folder::whole_text + u'"') && text.contains(folder.path())
                             && text.contains(causes[kind]),
                         qPrintable(text));
                QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton);
                QVERIFY(turn()); // the program goes on waiting for the next event
            }
        } else {
            platform::Window *w = start();
            QVERIFY(w);
            QComboBox *books = selector(w, main_window::keys::books);
            if (place == u"chapter choice" || place == u"verse choice") {
                choose(books, "Genesis");
                QVERIFY(turn());
            }
            if (place == u"verse choice") {
                choose(selector(w, main_window::keys::chapters), "1");
                QVERIFY(turn());
            }
            QVERIFY(answers.popups().isEmpty());

            const QString named = make(folder, kind, text_file);
            if (place == u"home") {
                QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
            } else if (place == u"book choice") {
                choose(books, "Genesis");
            } else if (place == u"chapter choice") {
                choose(selector(w, main_window::keys::chapters), "1");
            } else if (place == u"verse choice") {
                choose(selector(w, main_window::keys::verses), "1");
            } else {
                QTest::keyClicks(line(w, main_window::keys::search_box), "verse");
                settle();
                QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::search)), Qt::LeftButton);
            }
            QVERIFY(turn());

            // Some message of this turn names the file, the folder and the
            // cause (a bad results file is also reported by the loop, which
            // cannot empty it).
            QStringList seen;
            bool told = false;
            for (const Popup &p : answers.popups()) {
                seen.append(p.text);
                told = told
                       || (p.text.contains(u'"' + named + u'"', Qt::CaseInsensitive) && p.text.contains(folder.path())
                           && p.text.contains(causes[kind]));
            }
            QVERIFY2(told, qPrintable(seen.join(u'\n')));

            QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton);
            QVERIFY(turn());
            QVERIFY(!windows_titled("Versaloom").isEmpty());
        }

        // Every text file is as it was, bar the one the row replaced.
        const QString replaced = is_results_kind(kind) ? QString() : text_file;
        QMap<QString, QByteArray> expected = before;
        expected.remove(replaced);
        QCOMPARE(text_files(folder, replaced), expected);
        if (is_results_kind(kind)) {
            const QString entry =
                kind.contains(u"another case") ? QStringLiteral("BIBLESEARCHRESULT.TXT") : results_file;
            QCOMPARE(hostile::kind(folder.file_path(entry)),
                     kind.contains(u"hard link") ? QStringLiteral("regular") : QStringLiteral("link"));
        }
    }
};

QTEST_MAIN(HostileFiles)
#include "test_hostile_files.moc"
