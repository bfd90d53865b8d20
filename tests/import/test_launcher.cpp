// versaloom-start's decisions and windows, driven as a user drives them, on
// small SWORD libraries that make_module builds: the real importer imports
// from them into a home of the test's own. The program itself is not
// started here (main execs it); what the launcher would open is checked,
// with the folders and the choice file on disk. Two launchers at once run
// as the built program beside a stand-in for versaloom.
#include "launch.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "text_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names of a text folder's files, with the "/" that joins them to it.
const QString genesis = '/' + BibleFileNames::files().value(0);
const QString exodus = '/' + BibleFileNames::files().value(1);
const QString whole_text = '/' + scripture::text_folder::whole_text;
const QString results_file = '/' + scripture::text_folder::results_file;

// A missing or unreadable file gives the same empty bytes as an empty one. The polling checks
// below rely on this: they read notes that a script has yet to write, and simply see nothing so
// far.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders as needed and replaces what the file held. The file is closed on
// return, so a script written this way is complete before it is run; it still needs its execute
// permission.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Tells whether a folder is still the same one: an import that puts a new folder in the old one's
// place changes the number, even if the bytes are equal. A link counts as itself, and 0 means that
// nothing is there.
ino_t inode(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file and folder under `dir`, with the files' bytes.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keyed by relative path and kept sorted by the map, so two snapshots compare equal whatever
    // order the file system lists its entries in. Times and inodes are not part of it; tests that
    // care compare `inode` as well.
    QMap<QString, QByteArray> all;
    // Hidden and System bring in dot files, FIFOs and dangling links, so that a temporary file
    // left behind shows up as a difference. Links to folders are not entered.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder gets a marker for its bytes, so that even an empty one, made or removed, makes
        // the snapshots differ.
        all.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : read(path));
    }
    return all;
}

// What a window showed when it came up.
struct Shown {
    QString title;
    QStringList rows; // a row's columns joined by " | "
    // Stays -1 for a window without a list, and for a list in which no row is current.
    int current = -1;
    bool list_has_focus = false;
    QString text; // of a message box, or the label of the import's window
    QString details; // of a message box: its "Show Details..." part
    // The frame and the screen are filled in for message boxes alone; other windows leave them
    // null.
    QRect frame;
    QRect screen;
};

// Watches for the launcher's windows while it runs (they are modal, so the
// test acts from a timer): notes each as it appears and answers it. A choice
// window gets the keys in `keys`; a message box is closed with its button.
class Watcher : public QObject {
public:
    // In the order the windows appeared, a choice window and the import after it being two
    // entries. Tests clear it between starts, so as to look at the windows of one start.
    QList<Shown> shown;
    // Used up by one window: a test that starts the launcher twice and wants other keys than
    // Return the second time sets them again.
    QList<int> keys; // for the next choice window; Return when empty
    std::function<void(QWidget *)> on_other; // called with each window that is neither

    Watcher()
    {
        connect(&timer_, &QTimer::timeout, this, &Watcher::poll);
        // The timer also fires in the event loop that a modal window runs, which is how `poll`
        // gets its turn while the test itself is still inside the launcher's call.
        timer_.start(10);
    }
    QStringList titles() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t << s.title;
        return t;
    }
    // Gives the first window with the title, or null. The pointer goes into `shown`, so it must
    // not be used after the list is cleared or has grown. For a later window of the same title,
    // tests index the list.
    const Shown *find(const QString &title) const
    {
        for (const Shown &s : shown)
            if (s.title == title)
                return &s;
        return nullptr;
    }

private:
    void poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // A window not visible yet is passed over without a mark, so that a later tick still
            // finds it.
            if (!w->isVisible() || w->property("vl_seen").toBool())
                continue;
            // The mark sits on the window object, so the ticks that follow neither note nor answer
            // it again, while a new window with the same title is noted afresh.
            w->setProperty("vl_seen", true);
            Shown s;
            s.title = w->windowTitle();
            // The order of the three cases matters. A tree widget makes it a choice window; a
            // message box must be caught next, since it holds labels too and would otherwise pass
            // for an import window and stay unanswered.
            if (auto *list = w->findChild<QTreeWidget *>()) {
                for (int r = 0; r < list->topLevelItemCount(); ++r) {
                    QStringList columns;
                    for (int c = 0; c < list->columnCount(); ++c)
                        columns << list->topLevelItem(r)->text(c);
                    // An empty column still gets its separators: a module without an abbreviation
                    // reads "John with two books more |  | grc | Apocrypha".
                    s.rows << columns.join(QStringLiteral(" | "));
                }
                s.current = list->indexOfTopLevelItem(list->currentItem());
                s.list_has_focus = w->focusWidget() == list;
                // Noted before any key is sent, since the keys change the current row and then
                // close the window.
                shown << s;
                // The keys are copied and cleared first, so that the next choice window gets a
                // plain Return unless the test sets new ones.
                const QList<int> pressed = keys.isEmpty() ? QList<int>{Qt::Key_Return} : keys;
                keys.clear();
                for (int key : pressed)
                    QTest::keyClick(w->focusWidget(), Qt::Key(key));
            } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
                s.text = box->text();
                s.details = box->detailedText();
                s.frame = box->frameGeometry();
                s.screen = box->screen()->availableGeometry();
                shown << s;
                // Closing the box lets the launcher go on; without it the call under test would
                // not return.
                box->buttons().first()->click();
            } else {
                // The import's or the wait's window: nothing to answer.
                if (auto *label = w->findChild<QLabel *>())
                    s.text = label->text();
                // The window is in `shown` before `on_other` runs, so a callback that acts on it
                // finds it already noted.
                shown << s;
                if (on_other)
                    on_other(w);
            }
        }
    }
    QTimer timer_;
};

// The fields are the module's name, abbreviation, language, version and description, joined by
// colons. The name is also that of the folder the text is imported into, here Kay.
const QString kjv_spec = QStringLiteral("Kay:KJV:en:1.0:King James Version");
const QString second_spec = QStringLiteral("Second:SEC:es:2.0:Segundo texto");
// The "-" stands for no Version entry, so such a module can be told from a newer one by its files'
// time alone.
const QString third_spec = QStringLiteral("Third:THD:de:-:Dritter Text");

} // namespace

// QtTest runs the slots as declared, each between `init` and `cleanup`, and once for each row
// where a slot of the same name ending in _data gives rows. Tests therefore share nothing on disk,
// and the order of the slots carries no meaning.
class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void one_module_asks_nothing();
    void several_modules_ask_kjv_first();
    void choose_again();
    void cancel_changes_nothing();
    void module_updated_data();
    void module_updated();
    void older_rules_imported_again_data();
    void older_rules_imported_again();
    void choice_window_names_extent();
    void failed_update_keeps_old_text();
    void failed_update_with_a_long_report();
    void a_held_return_does_not_cancel_the_import_data();
    void a_held_return_does_not_cancel_the_import();
    void update_waits_while_text_is_open();
    void update_waits_for_a_program_started_by_hand();
    void removed_module_still_opens();
    void bad_remembered_choice_data();
    void bad_remembered_choice();
    void unwritable_choice_folder();
    void half_made_folder_imported_anew();
    void legacy_folder_taken_over();
    void choice_window_fits_small_screen();
    void two_launchers_at_once();
    void modules_told_apart_by_letter_case();
    void folder_of_a_module_alike_in_case_is_kept();
    void lists_past_confs_that_are_no_files();
    void importer_ends_with_a_killed_launcher();
    void next_start_waits_for_an_orphaned_importer();
    void program_starts_with_valid_standard_descriptors();

private:
    // The built launcher in a folder of its own, beside a stand-in for the
    // program (`program`, a shell script's body) and the importer run
    // through a script that does `before` first. Gives the launcher's path.
    QString bin(const QString &program, const QString &before);

    // Makes (or makes anew) modules in the library; see make_module.
    void modules(const QStringList &specs);
    // With `choose` set the launcher shows the choice window even though a good choice is
    // remembered; without it, it asks when it has no usable choice and more than one text to
    // offer.
    launcher::Outcome launch(bool choose = false);
    // An empty name gives the folder that holds all the texts, with a "/" at its end; tests use it
    // to look for anything left beside them.
    QString folder(const QString &module) const { return home_->filePath(".local/share/versaloom/" + module); }
    // Holds one module name and a newline, such as "Second\n"; empty when nothing has been
    // remembered.
    QString choice() const { return QString::fromUtf8(read(home_->filePath(".config/versaloom/chosen-text"))); }

    std::unique_ptr<QTemporaryDir> home_;
    QString library_;
    std::unique_ptr<Watcher> watcher_;
};

// Runs before each test and each data row, so every one begins with an empty home: no text, no
// choice and no library until `modules` makes one.
void TestLauncher::init()
{
    // The folders under HOME are used, as without XDG settings.
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    // Set in this process's own environment, so the importers, scripts and built launchers started
    // from here inherit it and work in the same home.
    qputenv("HOME", QFile::encodeName(home_->path()));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    library_ = home_->filePath(QStringLiteral("library"));
    qputenv("SWORD_PATH", QFile::encodeName(library_));
    watcher_ = std::make_unique<Watcher>();
}

void TestLauncher::cleanup()
{
    // One test points this at a folder of its own that is gone when the test ends, and `init` does
    // not reset it; later tests must not inherit it.
    qunsetenv("XDG_RUNTIME_DIR");
    // The watcher goes before the home, so that no callback runs on folders already removed.
    watcher_.reset();
    home_.reset();
}

// Waits for the tool to end, so the library is complete on return. A name given again replaces the
// module, which is how tests install a new version. A failed check here leaves this helper, not
// the test that called it, but the test still counts as failed.
void TestLauncher::modules(const QStringList &specs)
{
    QCOMPARE(
        QProcess::execute(QStringLiteral(VL_MAKE_MODULE), QStringList{library_, QStringLiteral("--bible")} + specs), 0);
}

launcher::Outcome TestLauncher::launch(bool choose)
{
    // The program's path leads nowhere on purpose: the tests look at the outcome and do not run
    // it. The importer is the real one, run as a process of its own.
    return launcher::launch({QStringLiteral("/nonexistent/versaloom"), QStringLiteral(VL_IMPORTER)}, choose);
}

void TestLauncher::one_module_asks_nothing()
{
    modules({second_spec});
    {
        // The outcome lives within these braces, so that it is destroyed before the next start.
        // Other tests do the same wherever they start the launcher more than once.
        const launcher::Outcome o = launch();
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    // The import's window alone: with a single module there is nothing to choose.
    QCOMPARE(watcher_->titles(), QStringList{"Versaloom: first start"});
    // The modules' verses are made from their name and version, so this one line proves which
    // module, and which version of it, the folder holds.
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    QVERIFY(QFileInfo(folder("Second") + whole_text).isFile());
    QCOMPARE(choice(), QStringLiteral("Second\n"));

    // The next start needs no window at all.
    const launcher::Outcome quick = launcher::quick_open();
    QCOMPARE(quick.kind, launcher::Outcome::open);
    QCOMPARE(quick.folder, folder("Second"));
}

void TestLauncher::several_modules_ask_kjv_first()
{
    modules({second_spec, kjv_spec, third_spec});
    // Here quit is no error: the quick way can name no folder to open without asking or importing,
    // so the full launch has to follow.
    QCOMPARE(launcher::quick_open().kind, launcher::Outcome::quit); // nothing chosen yet
    // The first row is current when the window opens, so one Down reaches the second, Segundo
    // texto.
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    const Shown *window = watcher_->find(launcher::choice_window_title);
    QVERIFY(window);
    // By module name, as the importer lists them.
    QCOMPARE(window->rows, (QStringList{"King James Version | KJV | en | Kay | whole Bible",
                                        "Segundo texto | SEC | es | Second | whole Bible",
                                        "Dritter Text | THD | de | Third | whole Bible"}));
    QCOMPARE(window->current, 0);
    QVERIFY(window->list_has_focus);
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    QCOMPARE(choice(), QStringLiteral("Second\n"));
    // Being listed does not import a text; just the chosen one gets a folder.
    QVERIFY(!QFileInfo::exists(folder("Kay")));

    // Later starts open it without asking or importing, the quick way too.
    const ino_t before = inode(folder("Second"));
    // `window` points into this list and must not be used from here on.
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(watcher_->titles(), QStringList());
    // The same inode as before: the folder was opened as it was, not replaced by an equal one.
    QCOMPARE(inode(folder("Second")), before);
    QCOMPARE(launcher::quick_open().folder, folder("Second"));
}

void TestLauncher::choose_again()
{
    // Three starts follow: Kay by default, then Second, then Kay again. The last shows that going
    // back to a text imported earlier costs no new import.
    modules({kjv_spec, second_spec});
    {
        const launcher::Outcome o = launch(); // Return: the King James text
        QCOMPARE(o.folder, folder("Kay"));
    }
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("Second"));
    }
    // Two starts with two windows each: both texts are new to the home when chosen, so both
    // choices lead to an import.
    QCOMPARE(watcher_->titles(), (QStringList{launcher::choice_window_title, "Versaloom: first start",
                                              launcher::choice_window_title, "Versaloom: first start"}));
    // Index 2 is the second start's choice window. `find` would give the first start's, which has
    // the same title.
    const Shown *window = &watcher_->shown[2];
    QCOMPARE(window->rows, (QStringList{"King James Version | KJV | en | Kay | whole Bible; imported",
                                        "Segundo texto | SEC | es | Second | whole Bible"}));
    QCOMPARE(window->current, 0); // the text chosen before
    QCOMPARE(choice(), QStringLiteral("Second\n"));

    // Back to the first: imported before, so opened as it is.
    const ino_t kay = inode(folder("Kay"));
    watcher_->shown.clear();
    // Second is current now, at row 1, so Up leads back to row 0. A plain Return would open Second
    // again.
    watcher_->keys = {Qt::Key_Up, Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("Kay"));
    }
    QCOMPARE(watcher_->titles(), QStringList{launcher::choice_window_title});
    QCOMPARE(watcher_->shown[0].current, 1);
    QVERIFY(watcher_->shown[0].rows[1].endsWith(" | whole Bible; imported"));
    // The inode shows that the folder was left alone, which the missing import window alone would
    // not prove.
    QCOMPARE(inode(folder("Kay")), kay);
    QCOMPARE(choice(), QStringLiteral("Kay\n"));
}

void TestLauncher::cancel_changes_nothing()
{
    modules({kjv_spec, second_spec});
    // Covers the whole home: library, texts and settings. Even an empty settings folder made
    // before the user has answered would show up.
    const QMap<QString, QByteArray> before = snapshot(home_->path());
    // Down comes first, to show that moving through the rows decides nothing until Return.
    watcher_->keys = {Qt::Key_Down, Qt::Key_Escape};
    const launcher::Outcome o = launch();
    QCOMPARE(o.kind, launcher::Outcome::quit);
    // Cancelling is the user's decision, not a failure, so the exit status is 0.
    QCOMPARE(o.status, 0);
    QCOMPARE(watcher_->titles(), QStringList{launcher::choice_window_title});
    QCOMPARE(snapshot(home_->path()), before);
}

void TestLauncher::module_updated_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QByteArray>("verse");
    // Here the version goes from 2.0 to 2.1. In the second row both specs are the same, so the
    // files' time is all that differs.
    QTest::newRow("its Version entry") << second_spec << "Second:SEC:es:2.1:Segundo texto"
                                       << QByteArray("1:1 Text of Second, version 2.1.\n");
    QTest::newRow("its files' time, without a Version entry")
        << "Second:SEC:es:-:Segundo texto"
        << "Second:SEC:es:-:Segundo texto" << QByteArray("1:1 Text of Second, version -.\n");
}

void TestLauncher::module_updated()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QByteArray, verse);
    modules({first});
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    const ino_t before = inode(folder("Second"));
    QCOMPARE(launcher::quick_open().folder, folder("Second"));

    // The module is replaced in the library; the imported folder knows nothing of it until the
    // next start compares the two.
    modules({then});
    // Made anew at once, the files could carry the same time as before.
    const QString data = library_ + "/modules/texts/rawtext/Second/";
    // The new time, in 2001, is older than the one noted at the import. Any difference has to
    // count, not just a later time, since a package may carry files with old dates.
    for (const QString &name : QDir(data).entryList(QDir::Files)) {
        QFile file(data + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
    }
    // A text that is out of date must not open the quick way, as updating it takes an import and
    // its window.
    QCOMPARE(launcher::quick_open().kind, launcher::Outcome::quit);
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(watcher_->titles(), QStringList{"Versaloom: updating a Bible text"});
    // The new text comes as a new folder in the place of the old one, not as files written into
    // it.
    QVERIFY(inode(folder("Second")) != before);
    QCOMPARE(read(folder("Second") + genesis), verse);
    // Nothing is left beside it, and the quick start works again.
    QCOMPARE(QDir(folder("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Second"});
    QCOMPARE(launcher::quick_open().folder, folder("Second"));
}

void TestLauncher::older_rules_imported_again_data()
{
    QTest::addColumn<QByteArray>("rules"); // the record's line for them
    // This replaces the number in the record, so the row needs `rendering_rules` to be above 1;
    // otherwise nothing would change.
    QTest::newRow("older rules") << QByteArray("Rules=1\n");
    // Replacing the line with nothing removes it, and the record then says nothing about its
    // rules.
    QTest::newRow("a record from before the rules were noted") << QByteArray();
}

void TestLauncher::older_rules_imported_again()
{
    QFETCH(QByteArray, rules);
    modules({second_spec});
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    const QString record = folder("Second") + '/' + text_home::record_name;
    QByteArray bytes = read(record);
    const QByteArray now = "Rules=" + QByteArray::number(text_home::rendering_rules) + '\n';
    // Guards the replacement below: if the record's format changed, nothing would be replaced and
    // the test would be checking an untouched folder.
    QVERIFY(bytes.contains(now));
    QVERIFY(write(record, bytes.replace(now, rules)));
    const ino_t before = inode(folder("Second"));

    // The module is as it was; the folder is imported again all the same.
    QCOMPARE(launcher::quick_open().kind, launcher::Outcome::quit);
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(watcher_->titles(), QStringList{"Versaloom: updating a Bible text"});
    // The reason given is the rules, not a new version of the module, and the text goes by its
    // description and its module name.
    QVERIFY2(watcher_->shown[0].text.startsWith(
                 "Versaloom now reads Segundo texto (Second) more faithfully than when it was imported.\n"),
             qPrintable(watcher_->shown[0].text));
    QVERIFY(inode(folder("Second")) != before);
    text_home::Record r;
    // The new record carries the present rules; without that, each start would import the text
    // again.
    QVERIFY(text_home::read_record(folder("Second"), &r));
    QCOMPARE(r.rules, text_home::rendering_rules);
    QCOMPARE(launcher::quick_open().folder, folder("Second"));
}

void TestLauncher::choice_window_names_extent()
{
    // Greek and Hebrew texts of one testament, one of a book and two books
    // beyond the catalogue, and one of such books alone, which has nothing
    // to read and is not offered.
    QCOMPARE(QProcess::execute(QStringLiteral(VL_MAKE_MODULE), {library_, QStringLiteral("--osis")}), 0);
    watcher_->keys = {Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("Apocrypha"));
    }
    // Taking the entry with value(0) gives an empty one if no window came up, so the check then
    // fails instead of reading past the list. The text with one book counts what it holds and
    // names the two books left out.
    QCOMPARE(watcher_->shown.value(0).rows,
             (QStringList{"John with two books more |  | grc | Apocrypha | 1 book; its 2 deuterocanonical books are "
                          "not shown",
                          "Greek New Testament | GNT | grc | GreekNT | New Testament",
                          "Hebrew Old Testament | HOT | he | HebrewOT | Old Testament"}));
    // The record names the one file imported, so the two books beyond the catalogue left no trace
    // in the folder's list of books.
    QCOMPARE(read(folder("Apocrypha") + '/' + scripture::text_folder::books_record), QByteArray("john.txt\n"));

    // Imported and then removed, a text still says what it holds.
    watcher_->shown.clear();
    // Apocrypha, chosen just before, is current at row 0; Down leads to GreekNT.
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("GreekNT"));
    }
    // Without its .conf file a module no longer exists for the library, although its data files
    // stay there. The imported folders are not touched.
    for (const QString name : {"Apocrypha", "GreekNT"})
        QVERIFY(QFile::remove(library_ + "/mods.d/" + name + ".conf"));
    watcher_->shown.clear();
    watcher_->keys = {Qt::Key_Escape};
    QCOMPARE(launch(true).kind, launcher::Outcome::quit);
    // Installed modules come first, then the texts that exist only as folders, each group in order
    // of module name. What those hold must now come from the folder, since no module can be asked.
    QCOMPARE(watcher_->shown.value(0).rows,
             (QStringList{"Hebrew Old Testament | HOT | he | HebrewOT | Old Testament",
                          "John with two books more |  | grc | Apocrypha | 1 book; its 2 deuterocanonical books are "
                          "not shown; imported; module no longer installed",
                          "Greek New Testament | GNT | grc | GreekNT | New Testament; imported; module no longer "
                          "installed"}));
}

void TestLauncher::failed_update_keeps_old_text()
{
    modules({second_spec});
    {
        const launcher::Outcome o = launch();
    }
    // Taken after the good import, as the state that the failed update has to leave behind.
    const QMap<QString, QByteArray> before = snapshot(folder("Second"));
    // A new version whose data holds no text: its import fails.
    QVERIFY(write(library_ + "/mods.d/Second.conf",
                  read(library_ + "/mods.d/Second.conf").replace("Version=2.0", "Version=3.0")));
    // Each data file is emptied but not removed, so the module is still listed and its import
    // starts and then finds no verses.
    for (const QString &name : QDir(library_ + "/modules/texts/rawtext/Second").entryList(QDir::Files))
        QVERIFY(write(library_ + "/modules/texts/rawtext/Second/" + name, QByteArray()));
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        // A failed update is no failed start: the text from version 2.0 opens, and a message
        // explains why it is not newer.
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    const Shown *message = watcher_->find("Versaloom: the text is not updated");
    QVERIFY(message);
    QVERIFY2(message->text.contains("Second holds none of the 66 books of the catalogue")
                 && message->text.contains("imported before"),
             qPrintable(message->text));
    // Not one byte may differ, the record included: it must not claim version 3.0 for a text that
    // still holds 2.0.
    QCOMPARE(snapshot(folder("Second")), before);
}

void TestLauncher::failed_update_with_a_long_report()
{
    modules({second_spec});
    {
        const launcher::Outcome o = launch();
    }
    // The higher version makes the folder out of date, so an import is tried. The data can stay as
    // it is, as the importer below fails whatever the module holds.
    QVERIFY(write(library_ + "/mods.d/Second.conf",
                  read(library_ + "/mods.d/Second.conf").replace("Version=2.0", "Version=3.0")));
    // An importer that lists as the real one does, and fails its import
    // with some thirty thousand lines, as the module library can.
    const QString importer = home_->filePath("importer");
    // The list has to be the real one, or the launcher would not learn of the new version. All
    // else goes to the error output: 30000 numbered lines, then the one that gives the reason.
    QVERIFY(write(importer, "#!/bin/sh\n"
                            "[ \"$1\" = --list ] && exec " VL_IMPORTER " \"$@\"\n"
                            "seq -f 'library complaint %g' 30000 >&2\n"
                            "echo 'versaloom-import: the module holds no text' >&2\n"
                            "exit 1\n"));
    // `write` makes a plain file; without the execute permission the launcher could not start the
    // script.
    QVERIFY(QFile::setPermissions(importer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launcher::launch({QStringLiteral("/nonexistent/versaloom"), importer}, false);
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    const Shown *message = watcher_->find("Versaloom: the text is not updated");
    QVERIFY(message);
    // Puts the numbers into the failure message: a box of 700 by 500 at 10,20 on a screen of 800
    // by 600 reads "700x500+10+20 on 800x600".
    const auto where = [&] {
        return QStringLiteral("%1x%2+%3+%4 on %5x%6")
            .arg(message->frame.width())
            .arg(message->frame.height())
            .arg(message->frame.x())
            .arg(message->frame.y())
            .arg(message->screen.width())
            .arg(message->screen.height());
    };
    // Lying within the test's own screen is not enough, as that may be large; the box must also
    // fit one of 800 by 600.
    QVERIFY2(message->screen.contains(message->frame) && message->frame.height() <= 600
                 && message->frame.width() <= 800,
             qPrintable(where()));
    // The end of the report, in the window; all of it, in its details.
    QVERIFY2(message->text.contains("the module holds no text") && message->text.contains("imported before")
                 && message->text.contains("library complaint 29999") && !message->text.contains("complaint 100\n"),
             qPrintable(message->text.left(2000)));
    // Fewer than 30 line breaks out of some 30000 lines: the window holds the tail of the report
    // alone.
    QVERIFY(message->text.count(u'\n') < 30);
    // The newline after the 1 keeps "complaint 10" and the like from matching, so this finds the
    // very first line, and the second part the last.
    QVERIFY(message->details.contains("library complaint 1\n") && message->details.contains("library complaint 30000"));
}

void TestLauncher::a_held_return_does_not_cancel_the_import_data()
{
    QTest::addColumn<bool>("repeated"); // the keyboard's repeats of a key held down before
    QTest::addColumn<bool>("opens");
    // The window comes up while the key is still down, and the keyboard's repeats then land on its
    // Cancel button. They must not count as pressing it.
    QTest::newRow("a Return held down at the choice window") << true << true;
    QTest::newRow("a Return pressed in the import window") << false << false;
}

void TestLauncher::a_held_return_does_not_cancel_the_import()
{
    QFETCH(bool, repeated);
    QFETCH(bool, opens);
    modules({second_spec});
    // An importer that waits for the test's word before it imports, so that
    // its window is surely there while the keys come.
    const QString go = home_->filePath("go");
    const QString importer = home_->filePath("importer");
    // Listing goes straight on. An import first waits until the file `go` exists, looking every
    // 0.02 seconds, and then becomes the real importer.
    QVERIFY(write(importer, "#!/bin/sh\n"
                            "[ \"$1\" = --list ] || while [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.02; done\n"
                            "exec " VL_IMPORTER " \"$@\"\n"));
    QVERIFY(QFile::setPermissions(importer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Keeps the keys to one window and afterwards proves that the import window did come up;
    // without it the row that expects the text to open could pass with no key sent.
    bool pressed = false;
    watcher_->on_other = [&](QWidget *w) {
        if (pressed)
            return;
        pressed = true;
        // The keys go where the keyboard is: the window's one button, Cancel.
        QWidget *focus = w->focusWidget() ? w->focusWidget() : w->findChild<QPushButton *>();
        if (!focus) {
            // The importer must be released even here: failing leaves just this callback, and the
            // launcher would go on waiting for an importer that waits for `go`.
            write(go, "go\n");
            QFAIL("the import window has no button");
        }
        for (int i = 0; i < (repeated ? 5 : 1); ++i) {
            // Built by hand so as to set the last argument, the flag that marks a keyboard's
            // repeat. `sendEvent` delivers it at once, so the button has dealt with it before the
            // next line runs.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeated);
            QApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeated);
            QApplication::sendEvent(focus, &release);
        }
        // Given after the last key, so the import cannot have ended before the keys arrived.
        write(go, "go\n");
    };
    const launcher::Outcome o = launcher::launch({QStringLiteral("/nonexistent/versaloom"), importer}, false);
    QVERIFY(pressed);
    QCOMPARE(watcher_->titles(), QStringList{"Versaloom: first start"});
    // Repeats are ignored and the text opens; one real press of Return on Cancel ends the import,
    // and the outcome says so.
    QCOMPARE(o.kind, opens ? launcher::Outcome::open : launcher::Outcome::failed);
    if (opens)
        QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    else
        QVERIFY2(o.message.contains("cancelled"), qPrintable(o.message));
}

void TestLauncher::update_waits_while_text_is_open()
{
    modules({second_spec});
    {
        const launcher::Outcome o = launch();
    }
    const ino_t before = inode(folder("Second"));
    // Makes an update due, so that the lock below is the one thing that holds it back.
    modules({"Second:SEC:es:2.1:Segundo texto"});
    // A program reads the folder: the lock the launcher hands it.
    const int program = launcher::hold_in_use(folder("Second"));
    // A negative value would mean that no lock is held, and the rest would then prove nothing.
    QVERIFY(program >= 0);
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        // The old text opens as it is, with no window and no waiting: a folder that is being read
        // is not replaced.
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(watcher_->titles(), QStringList());
    QCOMPARE(inode(folder("Second")), before);
    ::close(program);
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    // The start after the lock is closed brings the update, so it was put off and not forgotten.
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.1.\n"));
}

// A program started in the folder by hand, not by the launcher, holds no
// lock the launcher handed it, but the claim every program holds on its
// folder: the update waits for it just the same, and comes at the first
// start after it ended.
void TestLauncher::update_waits_for_a_program_started_by_hand()
{
    // A runtime folder of the test's own, so that the claim looked for below can come from no
    // other program the user has running.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    // Has to be set before the first start: the launcher in this process and the program started
    // below must look for claims in the same place.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    modules({second_spec});
    {
        const launcher::Outcome o = launch();
    }
    const ino_t before = inode(folder("Second"));
    modules({"Second:SEC:es:2.1:Segundo texto"});

    QProcess program;
    // The program gets no argument; the folder it is started in is the text it reads.
    program.setWorkingDirectory(folder("Second"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The real program opens a window; this lets it run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0"); // ended by a signal
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VL_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // Its claim, named as the README says: by the folder's device and inode.
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(folder("Second")).constData(), &st) == 0);
    const QString claim = QStringLiteral("%1/versaloom-%2-%3.socket")
                              .arg(runtime.path())
                              .arg(quint64(st.st_dev))
                              .arg(quint64(st.st_ino));
    // The claim appears some time after the process starts. Launching before it is there would
    // find the folder free and update it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(claim), 30000);
    // Taken while the program runs, so that whatever it may have written by now is not held
    // against the launcher.
    const QMap<QString, QByteArray> files = snapshot(folder("Second"));

    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(watcher_->titles(), QStringList());
    QCOMPARE(inode(folder("Second")), before);
    QCOMPARE(snapshot(folder("Second")), files);
    // Had the program ended by itself, the launcher would have had nothing to wait for, and the
    // checks above would mean little.
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    // Waits for the real end, as a program still shutting down could hold its claim and put the
    // update off once more.
    QVERIFY(program.waitForFinished(30000));
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.1.\n"));
}

void TestLauncher::removed_module_still_opens()
{
    modules({kjv_spec, second_spec});
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    {
        const launcher::Outcome o = launch();
    }
    // Uninstalls the chosen module, while its imported text and the remembered choice stay.
    QVERIFY(QFile::remove(library_ + "/mods.d/Second.conf"));
    const QMap<QString, QByteArray> before = snapshot(folder("Second"));
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Second"));
    }
    // No window at all: without a module there is nothing to update from, which is no reason to
    // bother the user.
    QCOMPARE(watcher_->titles(), QStringList());
    QCOMPARE(snapshot(folder("Second")), before);

    watcher_->keys = {Qt::Key_Escape};
    const launcher::Outcome o = launch(true);
    QCOMPARE(o.kind, launcher::Outcome::quit);
    QCOMPARE(watcher_->shown.value(0).rows, (QStringList{"King James Version | KJV | en | Kay | whole Bible",
                                                         "Segundo texto | SEC | es | Second | whole Bible; imported; "
                                                         "module no longer installed"}));
}

void TestLauncher::bad_remembered_choice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "empty";
    QTest::newRow("not UTF-8") << "garbled";
    QTest::newRow("two lines") << "two lines";
    // Taken as a folder name, "../Second" would lead out of the folder of texts, so it must not be
    // used.
    QTest::newRow("a path") << "path";
    // The first line is a good name, followed by 1048576 newlines: the file is refused as a whole,
    // not read up to its first line.
    QTest::newRow("too large") << "large";
    QTest::newRow("a module that is gone") << "gone";
    // The target holds a good name, and still the link is not followed, for reading or for
    // writing.
    QTest::newRow("a link to a good choice") << "link";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder (unreadable as a file)") << "folder";
}

void TestLauncher::bad_remembered_choice()
{
    QFETCH(QString, kind);
    modules({second_spec}); // one text: only the bad choice makes it ask
    const QString file = home_->filePath(".config/versaloom/chosen-text");
    // The link and the FIFO are not made by `write`, which would make this folder, so it is made
    // here for all kinds.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray path = QFile::encodeName(file);
    if (kind == "empty")
        QVERIFY(write(file, ""));
    else if (kind == "garbled")
        QVERIFY(write(file, "Sec\xff\xfe"
                            "ond\n"));
    else if (kind == "two lines")
        QVERIFY(write(file, "Second\nSecond\n"));
    else if (kind == "path")
        QVERIFY(write(file, "../Second\n"));
    else if (kind == "large")
        QVERIFY(write(file, "Second\n" + QByteArray(1 << 20, '\n')));
    else if (kind == "gone")
        QVERIFY(write(file, "Gone\n"));
    else if (kind == "link")
        QVERIFY(write(home_->filePath("good"), "Second\n") && QFile::link(home_->filePath("good"), file));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(file + "/Second"));

    // Must also return: opening a FIFO for reading the plain way would wait for a writer that does
    // not come.
    QCOMPARE(launcher::quick_open().kind, launcher::Outcome::quit);
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    // There is one module, yet the window comes up: a damaged choice makes the launcher ask again
    // instead of guessing.
    QCOMPARE(watcher_->titles().value(0), launcher::choice_window_title);
    if (kind == "folder") {
        // Nothing is thrown away to remember the choice.
        QVERIFY(QFileInfo(file + "/Second").isDir());
        return;
    }
    // The choice is a plain file again, and the link's target untouched.
    QVERIFY(!QFileInfo(file).isSymLink() && QFileInfo(file).isFile());
    QCOMPARE(choice(), QStringLiteral("Second\n"));
    if (kind == "link")
        QCOMPARE(read(home_->filePath("good")), QByteArray("Second\n"));
}

void TestLauncher::unwritable_choice_folder()
{
    modules({kjv_spec, second_spec});
    // Root writes through any permission; a path through a file stops everyone.
    QVERIFY(write(home_->filePath("file"), "x"));
    // `file` is a plain file, so no folder can be made below it and the choice cannot be written.
    // `init` unsets this before the next test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath("file/config")));
    {
        const launcher::Outcome o = launch();
        // Not being able to remember the choice costs a message, not the text: it is imported and
        // opened all the same.
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Kay"));
    }
    const Shown *message = watcher_->find("Versaloom: the choice is not remembered");
    QVERIFY(message);
    QVERIFY2(message->text.contains("cannot remember this choice") && message->text.contains("file/config"),
             qPrintable(message->text));
    QVERIFY(QFileInfo(folder("Kay") + whole_text).isFile());
}

void TestLauncher::half_made_folder_imported_anew()
{
    modules({second_spec});
    // Two book files, but no whole text and no record: the folder must not pass for an imported
    // text merely because it exists.
    QVERIFY(write(folder("Second") + genesis, "1:1 half\n"));
    QVERIFY(write(folder("Second") + exodus, "1:1 half\n"));
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.kind, launcher::Outcome::open);
        QCOMPARE(o.folder, folder("Second"));
    }
    // Nothing of the half text survives: the first verse is the module's own, not the line written
    // above.
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    QVERIFY(QFileInfo(folder("Second") + whole_text).isFile());
    QCOMPARE(QDir(folder("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Second"});
}

void TestLauncher::legacy_folder_taken_over()
{
    modules({kjv_spec});
    // The older layout had one fixed folder. This one gets the whole text, one book and the
    // results file, but no record of a module or version.
    const QString legacy = folder("kjv");
    QVERIFY(write(legacy + genesis, "1:1 old\n"));
    QVERIFY(write(legacy + whole_text, "Genesis\n1:1 old\n"));
    QVERIFY(write(legacy + results_file, ""));
    // With no other text in the home, the old folder is the default; after the move the same call
    // gives Kay.
    QCOMPARE(text_home::default_text_folder(), legacy);
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Kay"));
    }
    // Moved to the module's own folder, then imported from its present
    // version, since the old folder says not which version it holds.
    QVERIFY(!QFileInfo::exists(legacy));
    QCOMPARE(read(folder("Kay") + genesis), QByteArray("1:1 Text of Kay, version 1.0.\n"));
    QCOMPARE(text_home::default_text_folder(), folder("Kay"));

    // Without the module, the old folder still opens where it is.
    QVERIFY(write(legacy + whole_text, "Genesis\n1:1 old\n"));
    // Forgets the choice of Kay, so that the next start has to ask.
    QVERIFY(QFile::remove(home_->filePath(".config/versaloom/chosen-text")));
    QVERIFY(QFile::remove(library_ + "/mods.d/Kay.conf"));
    modules({second_spec});
    // Two Downs lead to the third row, the old folder itself.
    watcher_->keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return};
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, legacy);
    }
    // The old folder has no abbreviation or language to show, as nothing in it records them. Kay
    // is there from its import above, though its module is gone now.
    QCOMPARE(watcher_->shown.value(0).rows,
             (QStringList{"Segundo texto | SEC | es | Second | whole Bible",
                          "King James Version | KJV | en | Kay | whole Bible; imported; module no longer installed",
                          "King James Version |  |  | kjv | whole Bible; imported; module no longer installed"}));
    // It opens in place, neither moved nor imported again, since no module is there to take it
    // over.
    QCOMPARE(read(legacy + whole_text), QByteArray("Genesis\n1:1 old\n"));
}

void TestLauncher::choice_window_fits_small_screen()
{
    watcher_.reset(); // this test answers the window itself
    QList<launcher::Entry> entries;
    for (int i = 0; i < 40; ++i) {
        launcher::Entry e;
        e.name = QStringLiteral("module%1").arg(i);
        e.abbreviation = QStringLiteral("ABBREVIATION%1").arg(i);
        e.language = QStringLiteral("en");
        // About 43 characters, 8 times over: some 344 in all, far wider than the window may get.
        // The long column has to give way, not the status.
        e.description = QStringLiteral("A very long description of a Bible text, %1 ").arg(i).repeated(8);
        // Even rows count as not installed and so carry the longest status, the one measured
        // below.
        e.installed = i % 2;
        e.imported = true;
        entries << e;
    }
    // Filled in while the window is up and checked after it has closed, when the window can no
    // longer be measured.
    QRect frame, open;
    bool status_whole = false;
    // `ask` does not return until it is answered, so this is queued beforehand and runs once the
    // window's own event loop does.
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        frame = w->frameGeometry();
        // The status column reads whole, and within the list's view.
        auto *list = w->findChild<QTreeWidget *>();
        QVERIFY(list);
        const QString status = QStringLiteral("imported; module no longer installed");
        const int last = list->columnCount() - 1;
        // The last column must be wide enough for the text and 8 pixels more, and must end within
        // the view: one that starts at 500 and is 260 wide needs a view of at least 760.
        status_whole = list->headerItem()->text(last) == QStringLiteral("Status")
                       && list->columnWidth(last) >= list->fontMetrics().horizontalAdvance(status) + 8
                       && list->header()->sectionViewportPosition(last) + list->columnWidth(last)
                              <= list->viewport()->width();
        const auto buttons = w->findChildren<QPushButton *>();
        // Put into screen coordinates, to compare with the window's frame. If no button has this
        // text, the rectangle stays empty and the check below fails.
        for (QPushButton *b : buttons)
            if (b->text() == QLatin1String("open"))
                open = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        // End goes to the last row, 39 of rows 0 to 39, so the answer also shows that a row far
        // below the visible part can be chosen.
        QTest::keyClick(w->focusWidget(), Qt::Key_End);
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(launcher::ask(entries, 0), 39);
    QVERIFY2(
        frame.width() <= 800 && frame.height() <= 600,
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(!open.isEmpty() && frame.contains(open));
    QVERIFY(status_whole);
}

void TestLauncher::two_launchers_at_once()
{
    modules({second_spec});
    // The built launcher, beside a stand-in for the program that notes where
    // it was started, and an importer that waits for our word before it
    // imports (and notes each import).
    const QString bin = home_->filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(QStringLiteral(VL_LAUNCHER), bin + "/versaloom-start"));
    // Each start adds a line, so the number of lines tells how often the program ran. The folder
    // is noted with all links resolved.
    QVERIFY(write(bin + "/versaloom", "#!/bin/sh\npwd -P >>\"$HOME/started\"\n"));
    const QString gate = home_->filePath("go");
    // The case looks for "--out", the import; any other call goes straight to the real importer.
    // An import notes itself before it waits, so the note means that it is under way.
    QVERIFY(write(bin + "/versaloom-import",
                  QStringLiteral("#!/bin/sh\ncase \"$1\" in --out) echo import >>\"$HOME/imports\"\n"
                                 "  while [ ! -e '%1' ]; do sleep 0.05; done;;\nesac\nexec '%2' \"$@\"\n")
                      .arg(gate, QStringLiteral(VL_IMPORTER))
                      .toUtf8()));
    for (const char *name : {"versaloom-start", "versaloom", "versaloom-import"})
        QVERIFY(QFile::setPermissions(bin + '/' + QLatin1String(name),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess first, second;
    for (QProcess *p : {&first, &second}) {
        p->setProgram(bin + "/versaloom-start");
        p->setProcessChannelMode(QProcess::SeparateChannels);
    }
    first.start();
    // The first launcher is now held in the middle of its import. Starting the second one earlier
    // could let it get there first.
    QTRY_VERIFY_WITH_TIMEOUT(read(home_->filePath("imports")) == "import\n", 30000);
    second.start();
    QByteArray said;
    // The output can arrive in pieces and each read takes just what is new, so it is gathered
    // until the whole phrase is there.
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("waiting for it"), 30000);
    // Opened after the second launcher has said that it waits, so the two surely overlapped.
    QVERIFY(write(gate, ""));
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    // One line for two launchers: the second opened what the first had imported.
    QCOMPARE(read(home_->filePath("imports")), QByteArray("import\n"));
    // Resolved in the same way as the script's pwd -P, or a home reached through a link would make
    // equal folders look different.
    const QByteArray there = QFile::encodeName(QFileInfo(folder("Second")).canonicalFilePath()) + '\n';
    // The same folder twice, once for each launcher.
    QCOMPARE(read(home_->filePath("started")), there + there);
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
}

QString TestLauncher::bin(const QString &program, const QString &before)
{
    const QString dir = home_->filePath("bin");
    // Any step that fails gives an empty path, which the callers check. Copying refuses to
    // overwrite, so this works once in each test's home.
    if (!QDir().mkpath(dir) || !QFile::copy(QStringLiteral(VL_LAUNCHER), dir + "/versaloom-start")
        || !write(dir + "/versaloom", "#!/bin/sh\n" + program.toUtf8())
        || !write(
            dir + "/versaloom-import",
            QStringLiteral("#!/bin/sh\n%1\nexec '%2' \"$@\"\n").arg(before, QStringLiteral(VL_IMPORTER)).toUtf8()))
        return QString();
    for (const char *name : {"versaloom-start", "versaloom", "versaloom-import"})
        QFile::setPermissions(dir + '/' + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir + "/versaloom-start";
}

void TestLauncher::modules_told_apart_by_letter_case()
{
    // The two names differ in letter case alone, so this test needs a file system that tells case
    // apart.
    modules({"Twin:TW:en:1.0:Twin text", "TWIN:TW2:en:2.0:TWIN text"});
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return}; // the second row
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("Twin"));
    }
    QCOMPARE(watcher_->shown.value(0).rows,
             (QStringList{"TWIN text | TW2 | en | TWIN | whole Bible", "Twin text | TW | en | Twin | whole Bible"}));
    QCOMPARE(read(folder("Twin") + genesis), QByteArray("1:1 Text of Twin, version 1.0.\n"));
    // Twin, chosen just before, is current at row 1; Up leads to TWIN.
    watcher_->keys = {Qt::Key_Up, Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("TWIN"));
    }
    QCOMPARE(read(folder("TWIN") + genesis), QByteArray("1:1 Text of TWIN, version 2.0.\n"));
    // Importing TWIN has left the folder of Twin as it was.
    QCOMPARE(read(folder("Twin") + genesis), QByteArray("1:1 Text of Twin, version 1.0.\n"));

    // Each is current now: later starts open them without importing.
    const ino_t twin = inode(folder("Twin")), upper = inode(folder("TWIN"));
    watcher_->shown.clear();
    {
        const launcher::Outcome o = launch();
        QCOMPARE(o.folder, folder("TWIN"));
    }
    QCOMPARE(launcher::quick_open().folder, folder("TWIN"));
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    {
        const launcher::Outcome o = launch(true);
        QCOMPARE(o.folder, folder("Twin"));
    }
    // Of the two full starts since the list was cleared, the first showed no window and the second
    // just the choice: neither imported.
    QCOMPARE(watcher_->titles(), QStringList{launcher::choice_window_title});
    QCOMPARE(inode(folder("Twin")), twin);
    QCOMPARE(inode(folder("TWIN")), upper);
}

void TestLauncher::folder_of_a_module_alike_in_case_is_kept()
{
    modules({"Twin:TW:en:1.0:Twin text", "TWIN:TW2:en:2.0:TWIN text"});
    // Where the file system does not tell letter case apart, the folder of
    // Twin is that of TWIN: here it is made so by hand.
    QCOMPARE(QProcess::execute(QStringLiteral(VL_IMPORTER), {"--out", folder("Twin"), "--module", "TWIN"}), 0);
    // All the texts' folders, so that one made beside the disputed folder would show as well.
    const QMap<QString, QByteArray> before = snapshot(folder(""));
    // The second row is Twin, whose folder holds the text of TWIN.
    watcher_->keys = {Qt::Key_Down, Qt::Key_Return};
    const launcher::Outcome o = launch();
    // To overwrite the folder would destroy the text of another module, so the start fails and
    // says why.
    QCOMPARE(o.kind, launcher::Outcome::failed);
    QVERIFY2(o.message.contains(folder("Twin")) && o.message.contains("TWIN")
                 && o.message.contains("only in letter case"),
             qPrintable(o.message));
    QCOMPARE(snapshot(folder("")), before);
}

void TestLauncher::lists_past_confs_that_are_no_files()
{
    modules({second_spec});
    // Reading a FIFO waits for a writer, and /dev/zero below has no end. If the listing read
    // either one, the launch would not return.
    QCOMPARE(::mkfifo(QFile::encodeName(library_ + "/mods.d/fifo.conf").constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", library_ + "/mods.d/zero.conf"));
    const launcher::Outcome o = launch();
    QCOMPARE(o.kind, launcher::Outcome::open);
    QCOMPARE(o.folder, folder("Second"));
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
}

void TestLauncher::importer_ends_with_a_killed_launcher()
{
    modules({second_spec});
    // An importer that notes its process and waits for our word (or for the
    // end of the test, should it fail).
    const QString gate = home_->filePath("go");
    // The number noted with $$ stays right after the exec, since that keeps the process. The loop
    // also ends once the folder bin is gone, so a failed test leaves no script waiting.
    const QString launcher =
        bin("pwd -P >>\"$HOME/started\"\n",
            QStringLiteral("case \"$1\" in --out) echo $$ >>\"$HOME/imports\"\n"
                           "  while [ ! -e '%1' ] && [ -d \"$HOME/bin\" ]; do sleep 0.05; done;;\nesac")
                .arg(gate));
    QVERIFY(!launcher.isEmpty());
    QProcess first;
    first.start(launcher);
    // Waits for the newline, not just for some bytes, so the number is whole when it is read.
    QTRY_VERIFY_WITH_TIMEOUT(read(home_->filePath("imports")).endsWith('\n'), 30000);
    const QByteArray importer = read(home_->filePath("imports")).trimmed();
    // A kill cannot be caught, so the launcher has no chance to stop its importer itself.
    first.kill();
    QVERIFY(first.waitForFinished());
    // Gone, or a zombie no one has reaped yet.
    const auto ended = [&] {
        // The state follows the process name in brackets: in "123 (sh) Z" the bracket closes at 7
        // and the state is at 9. The last bracket is sought because the name may hold one too. A
        // process that is gone has no such file, which reads as empty.
        const QByteArray stat = read("/proc/" + importer + "/stat");
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 20000);
    // The cut-off import has left no folder that a later start could take for a text.
    QVERIFY(!QFileInfo::exists(folder("Second")));

    // The next start imports as any first one.
    QVERIFY(write(gate, ""));
    QProcess second;
    second.start(launcher);
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    // One line: the killed launcher did not get as far as starting the program.
    QCOMPARE(read(home_->filePath("started")),
             QFile::encodeName(QFileInfo(folder("Second")).canonicalFilePath()) + '\n');
}

void TestLauncher::next_start_waits_for_an_orphaned_importer()
{
    modules({second_spec});
    // The first importer outlives its launcher (it takes no heed of the
    // signal that would end it), as one that is finishing its work does.
    const QString gate = home_->filePath("go");
    // The first import leaves a marker file and ignores the ending signal, which stays ignored in
    // the real importer after the exec. A later import finds the marker and can be ended as usual.
    const QString launcher =
        bin("pwd -P >>\"$HOME/started\"\n",
            QStringLiteral("case \"$1\" in --out) echo import >>\"$HOME/imports\"\n"
                           "  if [ ! -e \"$HOME/first\" ]; then : >\"$HOME/first\"; trap '' TERM; fi\n"
                           "  while [ ! -e '%1' ] && [ -d \"$HOME/bin\" ]; do sleep 0.05; done;;\nesac")
                .arg(gate));
    QVERIFY(!launcher.isEmpty());
    QProcess first;
    first.start(launcher);
    QTRY_VERIFY_WITH_TIMEOUT(read(home_->filePath("imports")) == "import\n", 30000);
    // The importer goes on without its launcher, still waiting at the gate and not done with the
    // folder.
    first.kill();
    QVERIFY(first.waitForFinished());

    QProcess second;
    second.start(launcher);
    QByteArray said;
    // Either it waits, or it imports beside the first.
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("waiting for it")
                                 || read(home_->filePath("imports")) != "import\n",
                             30000);
    // The wait above ends on either event; this decides that it was the right one.
    QVERIFY2(said.contains("waiting for it"), said.constData());
    QVERIFY(write(gate, ""));
    QVERIFY(second.waitForFinished(60000));
    // Gathers what was said after the last read, so the check below covers the whole output.
    said += second.readAllStandardError();
    QCOMPARE(second.exitCode(), 0);
    // Waiting must end in a normal start, not in a failed update with the old text opened.
    QVERIFY2(!said.contains("not updated"), said.constData());
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
    QCOMPARE(read(home_->filePath("started")),
             QFile::encodeName(QFileInfo(folder("Second")).canonicalFilePath()) + '\n');
}

void TestLauncher::program_starts_with_valid_standard_descriptors()
{
    modules({second_spec});
    // The stand-in notes what its descriptors 0, 1 and 2 are.
    // ($$ in a command substitution is still the script's own process.)
    const QString launcher = bin("a=$(readlink /proc/$$/fd/0 || echo closed)\n"
                                 "b=$(readlink /proc/$$/fd/1 || echo closed)\n"
                                 "c=$(readlink /proc/$$/fd/2 || echo closed)\n"
                                 "printf '%s\\n' \"$a\" \"$b\" \"$c\" >\"$HOME/descriptors\"\n",
                                 QString());
    QVERIFY(!launcher.isEmpty());
    for (int round = 0; round < 2; ++round) { // importing first, then the quick way
        QProcess p;
        // Runs in the new process just before the launcher starts, which so begins with
        // descriptors 0, 1 and 2 closed. Files opened next would get those numbers, and the
        // program's messages could end up in them.
        p.setChildProcessModifier([] {
            for (int fd = 0; fd <= 2; ++fd)
                ::close(fd);
        });
        p.start(launcher);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // All three must lead to /dev/null: being open is not enough, as they could be some other
        // file of the launcher's.
        QCOMPARE(read(home_->filePath("descriptors")), QByteArray("/dev/null\n/dev/null\n/dev/null\n"));
        // Removed so that the second round cannot pass on the first one's notes.
        QVERIFY(QFile::remove(home_->filePath("descriptors")));
    }
    QCOMPARE(read(folder("Second") + genesis), QByteArray("1:1 Text of Second, version 2.0.\n"));
}

// Makes the application object that the windows need and runs the slots. The generated file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
