// Texts side by side: the window beside the main one, on fixture folders: the
// open text (every book), a second that has one verse more in John 3 and
// lacks Romans 16:25-27, and a Hebrew text of one book, Malachi, which
// numbers Malachi 4 as Malachi 3:19-24 (as its record of verse numbers
// says). The rows follow what the main window shows, cells are found
// through each text's numbering, copy gives a line a text, a click opens the
// verse in the main window, and the main window keeps the keyboard.

#include "app/state.h"
#include "platform/gui_internal.h"
#include "platform/marks.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "side_by_side/side_view.h"
#include "support/app_harness.h"
#include "text_home.h"
#include "windows/main_window.h"
#include "windows/side_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <csignal>

using namespace harness;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Chapters 1 and 2 of John long enough to scroll past, and three verses of
// chapter 3.
QByteArray open_john()
{
    QByteArray text;
    for (int c = 1; c <= 2; ++c)
        for (int v = 1; v <= 60; ++v)
            text += QByteArray::number(c) + ':' + QByteArray::number(v) + " Verse " + QByteArray::number(v)
                    + " of chapter " + QByteArray::number(c) + ".\n";
    return text + "3:15 That whosoever believeth.\n3:16 For God so loved the world.\n3:17 For God sent not his Son.\n";
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A text folder holding `books` (file, text), with the record of its books
// and, when given, of its verse numbers.
void write_text(const QString &folder, const QList<QPair<QString, QByteArray>> &books, const QByteArray &verses = {})
{
    QVERIFY(QDir().mkpath(folder));
    QByteArray whole, record;
    for (const QString &file : BibleFileNames::files()) {
        for (const auto &[name, text] : books) {
            if (name == file) {
                write_file(folder + '/' + name, text);
                whole += text;
                record += name.toUtf8() + '\n';
            }
        }
    }
    write_file(folder + '/' + scripture::text_folder::whole_text, whole);
    write_file(folder + '/' + scripture::text_folder::books_record, record);
    if (!verses.isEmpty())
        write_file(folder + '/' + scripture::text_folder::verses_record, verses);
}

launcher::Entry entry(const QString &name, const QString &abbreviation, const QString &description,
                      const QString &folder)
{
    launcher::Entry e;
    e.name = name;
    e.abbreviation = abbreviation;
    e.description = description;
    e.installed = e.imported = true;
    e.folder = folder;
    return e;
}

QStringList row_texts(QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// Every row as the table shows it, its cells joined by " | ".
QStringList rows_of(platform::Window *side)
{
    auto *table = qobject_cast<QTableView *>(widget(side, side_window::keys::rows));
    QStringList rows;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        rows << row_texts(table->model(), r).join(QStringLiteral(" | "));
    return rows;
}

QTableView *table_of(platform::Window *side)
{
    return qobject_cast<QTableView *>(widget(side, side_window::keys::rows));
}

// How many pixels of the cell, as painted, have `colour`; and how far from
// the cell's left and right edges its darkest ink stands.
struct Ink {
    int coloured = 0;
    int from_left = -1;
    int from_right = -1;
};

Ink ink_of(QTableView *table, int row, int column, const QColor &colour)
{
    const QImage image = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(row, column));
    Ink ink;
    int left = cell.right(), right = cell.left();
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == colour)
                ++ink.coloured;
            if (qGray(pixel.rgb()) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (right >= left) {
        ink.from_left = left - cell.left();
        ink.from_right = cell.right() - right;
    }
    return ink;
}

// Whether the result area's menu offers "texts side by side" enabled, as
// the menu shows; none when no menu showed.
std::optional<bool> item_offered(platform::Window *main)
{
    struct Watcher : QObject {
        std::optional<bool> enabled;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (auto *menu = qobject_cast<QMenu *>(o); menu && e->type() == QEvent::Show) {
                for (QAction *a : menu->actions())
                    if (a->text() == main_window::menu_items::side_by_side)
                        enabled = a->isEnabled();
            }
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    choose_menu_item(widget(main, main_window::keys::result), QString());
    qApp->removeEventFilter(&watcher);
    return watcher.enabled;
}

} // namespace

class SideBySide : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_of_a_chapter_follow_the_main_window();
    void shifted_verses_and_a_right_to_left_column();
    void rows_of_a_verse_and_of_hits();
    void rows_of_a_book_follow_its_scroll();
    void copy_takes_the_rows_selected();
    void a_row_opens_its_verse_in_the_main_window();
    void the_first_choice_and_a_choice_remembered();
    void the_item_follows_a_listing_that_answers_late_data();
    void the_item_follows_a_listing_that_answers_late();
    void a_listing_under_way_ends_with_it();

private:
    platform::Window *start_with_texts();
    platform::Window *open_side(platform::Window *main);

    std::unique_ptr<Folder> folder;
    std::unique_ptr<QTemporaryDir> texts;
    QList<launcher::Entry> entries;
};

void SideBySide::init()
{
    folder = std::make_unique<Folder>();
    texts = std::make_unique<QTemporaryDir>();
    write_small_bible(*folder,
                      {{book_file("John"), open_john()},
                       {book_file("Romans"), "16:24 The grace of our Lord.\n16:25 Now to him that is of power.\n"
                                             "16:26 But now is made manifest.\n16:27 To God only wise.\n"},
                       {book_file("Malachi"), "3:17 And they shall be mine.\n3:18 Then shall ye return.\n"
                                              "4:1 For, behold, the day cometh.\n4:2 But unto you that fear.\n"}});
    text_home::Record record;
    record.module = QStringLiteral("Open");
    record.abbreviation = QStringLiteral("OPN");
    record.description = QStringLiteral("Open Text");
    folder->write(text_home::record_name, text_home::format_record(record));

    const QString more = texts->filePath(QStringLiteral("More"));
    write_text(more, {{book_file("John"), "3:15 That whosoever believeth in him.\n3:16 For God so greatly loved.\n"
                                          "3:17 God sent his Son.\n3:18 He that believeth.\n"},
                      {book_file("Romans"), "16:24 Grace be with you all.\n"},
                      {book_file("Malachi"), "3:17 Mine.\n3:18 Return.\n4:1 The day comes.\n4:2 To you.\n"}});
    const QString hebrew = texts->filePath(QStringLiteral("Heb"));
    write_text(hebrew,
               {{book_file("Malachi"), u("3:17 וְהָיוּ לִי\n3:18 וְשַׁבְתֶּם וּרְאִיתֶם\n"
                                         "3:19 כִּי־הִנֵּה הַיּוֹם בָּא\n3:20 וְזָרְחָה לָכֶם\n")
                                           .toUtf8()}},
               "versaloom-verses 1\nversification Leningrad\nmalachi.txt\t3:19\t4:1\t6\n");
    entries = {entry("Open", "OPN", "Open Text", folder->path()), entry("More", "MOR", "More Verses", more),
               entry("Heb", "HEB", "Hebrew Numbers", hebrew)};
}

void SideBySide::cleanup()
{
    folder.reset();
    texts.reset();
}

platform::Window *SideBySide::start_with_texts()
{
    platform::Window *main = start();
    app::state().side.list = [this](QList<launcher::Entry> *listed, QString *) {
        *listed = entries;
        return true;
    };
    return main;
}

platform::Window *SideBySide::open_side(platform::Window *main)
{
    const QStringList offered =
        choose_menu_item(widget(main, main_window::keys::result), main_window::menu_items::side_by_side);
    if (!offered.contains(main_window::menu_items::side_by_side) || !turn())
        return nullptr;
    platform::Window *side = app::state().side.window;
    if (side) {
        // The window manager gives the main window the keyboard back once
        // the reader goes on there (after the new window's own activation,
        // which the offscreen platform queues).
        QApplication::processEvents();
        activate(platform::widget_of(main));
    }
    return side;
}

// Both other texts chosen (remembered from before), a chapter of John: its
// verses, the Hebrew text saying once that it has no John; then Romans 16,
// where the second text lacks 25-27. The main window keeps the keyboard.
void SideBySide::rows_of_a_chapter_follow_the_main_window()
{
    QDir().mkpath(folder->settings());
    write_file(folder->settings() + "/side-by-side", "More\nHeb\n");
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "John"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "3"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    QCOMPARE(platform::widget_of(side)->windowTitle(), QStringLiteral("texts side by side"));
    auto *table = table_of(side);
    QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Open Text (OPN)"));
    QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("More Verses (MOR)"));
    QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Hebrew Numbers (HEB)"));
    QCOMPARE(rows_of(side), (QStringList{
                                " |  |  | John is not in this text.",
                                "John 3:15 | That whosoever believeth. | That whosoever believeth in him. | ",
                                "John 3:16 | For God so loved the world. | For God so greatly loved. | ",
                                "John 3:17 | For God sent not his Son. | God sent his Son. | ",
                            }));

    // While it follows, the side window never takes the keyboard: the reader
    // goes to Romans 16 from the keyboard alone, and the keys typed after go
    // on into the search box.
    struct Watcher : QObject {
        QWidget *side = nullptr;
        int taken = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->window() == side && (e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn))
                ++taken;
            return false;
        }
    } watcher;
    watcher.side = platform::widget_of(side);
    qApp->installEventFilter(&watcher);
    QVERIFY(pick(*folder, main, main_window::keys::books, "Romans"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "16"));
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.taken, 0);
    QCOMPARE(rows_of(side), (QStringList{
                                " |  |  | Romans is not in this text.",
                                "Romans 16:24 | The grace of our Lord. | Grace be with you all. | ",
                                "Romans 16:25 | Now to him that is of power. | \u2014 | ",
                                "Romans 16:26 | But now is made manifest. | \u2014 | ",
                                "Romans 16:27 | To God only wise. | \u2014 | ",
                            }));
    // The verse that is not there is a quiet one: drawn in the muted colour,
    // no darker than the theme's disabled text.
    const Ink missing = ink_of(table, 2, 2, QColor());
    const Ink present = ink_of(table, 1, 2, QColor());
    QVERIFY(present.from_left >= 0);
    QCOMPARE(missing.from_left, -1);
}

// Malachi 4 in the open text: the Hebrew text's cells are its 3:19 and
// 3:20, with their own numbers, laid out from the right.
void SideBySide::shifted_verses_and_a_right_to_left_column()
{
    QDir().mkpath(folder->settings());
    write_file(folder->settings() + "/side-by-side", "More\nHeb\n");
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "Malachi"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "4"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    QCOMPARE(rows_of(side), (QStringList{
                                u("Malachi 4:1 | For, behold, the day cometh. | The day comes. | 3:19 כִּי־הִנֵּה הַיּוֹם בָּא"),
                                u("Malachi 4:2 | But unto you that fear. | To you. | 3:20 וְזָרְחָה לָכֶם"),
                            }));
    auto *table = table_of(side);
    table->resize(900, 400);
    QApplication::processEvents();
    const Ink hebrew = ink_of(table, 0, 3, QColor()), english = ink_of(table, 0, 2, QColor());
    QVERIFY2(hebrew.from_right >= 0 && hebrew.from_right < hebrew.from_left,
             qPrintable(QStringLiteral("%1 %2").arg(hebrew.from_left).arg(hebrew.from_right)));
    QVERIFY(english.from_left >= 0 && english.from_left < english.from_right);

    // Chapter 3: the Hebrew 3:19 and 3:20 are no verses of it.
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "3"));
    QCOMPARE(rows_of(side), (QStringList{
                                u("Malachi 3:17 | And they shall be mine. | Mine. | וְהָיוּ לִי"),
                                u("Malachi 3:18 | Then shall ye return. | Return. | וְשַׁבְתֶּם וּרְאִיתֶם"),
                            }));
}

// One verse chosen: that verse. A search: its hits, the found words marked
// in the open text's column only.
void SideBySide::rows_of_a_verse_and_of_hits()
{
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "John"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "3"));
    QVERIFY(pick(*folder, main, main_window::keys::verses, "2"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    // The first time, the first other text in the launcher's order.
    QCOMPARE(rows_of(side), (QStringList{"John 3:16 | For God so loved the world. | For God so greatly loved."}));

    QVERIFY(search(main, QStringLiteral("loved")));
    QCOMPARE(rows_of(side), (QStringList{"John 3:16 | For God so loved the world. | For God so greatly loved."}));
    auto *table = table_of(side);
    const QColor mark = platform::internal::mark_background();
    QVERIFY(ink_of(table, 0, 1, mark).coloured > 0);
    QCOMPARE(ink_of(table, 0, 2, mark).coloured, 0);
    QCOMPARE(ink_of(table, 0, 0, mark).coloured, 0);
    QCOMPARE(QApplication::activeWindow(), platform::widget_of(main));
}

// The whole book: the chapter at the top of the result area's view, and
// the next as the reader scrolls to it.
void SideBySide::rows_of_a_book_follow_its_scroll()
{
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "John"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    QStringList rows = rows_of(side);
    QCOMPARE(rows.size(), 60);
    QCOMPARE(rows[0], QStringLiteral("John 1:1 | Verse 1 of chapter 1. | \u2014"));

    // Scrolled until a line of chapter 2 stands at the top.
    QPlainTextEdit *result = area(main, main_window::keys::result);
    QVERIFY(act(*folder, [&] { result->verticalScrollBar()->setValue(70); }));
    rows = rows_of(side);
    QCOMPARE(rows.size(), 60);
    QCOMPARE(rows[0], QStringLiteral("John 2:1 | Verse 1 of chapter 2. | \u2014"));
    QCOMPARE(QApplication::activeWindow(), platform::widget_of(main));

    // The whole text again: its first chapter, of a book the second text
    // lacks.
    QVERIFY(act(*folder, [&] {
        QTest::mouseClick(qobject_cast<QAbstractButton *>(widget(main, main_window::keys::home)), Qt::LeftButton);
    }));
    rows = rows_of(side);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral(" |  | Genesis is not in this text."));
    QCOMPARE(rows[1], QStringLiteral("Genesis 1:1 | Book 1 chapter one, first verse. | "));
}

// Rows selected, then "copy" by its key: a line a text for each.
void SideBySide::copy_takes_the_rows_selected()
{
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "John"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "3"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    auto *table = table_of(side);
    activate(platform::widget_of(side));
    table->setFocus();
    table->selectionModel()->clear();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table->visualRect(table->model()->index(2, 1)).center());
    settle();
    QVERIFY(act(*folder, [] { press(Qt::Key_C, Qt::ControlModifier); }));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("John 3:16 OPN For God so loved the world.\nJohn 3:16 MOR For God so greatly loved.\n"
                            "John 3:17 OPN For God sent not his Son.\nJohn 3:17 MOR God sent his Son."));
}

// A click on a row: the main window shows the verse's chapter with the
// verse selected; from the hits, as "show in chapter" does.
void SideBySide::a_row_opens_its_verse_in_the_main_window()
{
    platform::Window *main = start_with_texts();
    QVERIFY(search(main, QStringLiteral("God")));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    auto *table = table_of(side);
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("John 3:17"));
    QVERIFY(act(*folder, [&] {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 1)).center());
    }));
    QPlainTextEdit *result = area(main, main_window::keys::result);
    QVERIFY(result->toPlainText().startsWith(QStringLiteral("3:15 That whosoever believeth.\n")));
    QCOMPARE(result->textCursor().selectedText(), QStringLiteral("3:17 For God sent not his Son.\u2028"));
    // The rows follow to the chapter, and "back to the hits" is offered.
    QCOMPARE(rows_of(side).size(), 3);
    QVERIFY(choose_menu_item(result, QString()).contains(main_window::menu_items::back_to_the_hits));
}

// No choice remembered: the first other text; a second checked in the
// window's choice is remembered in the launcher's configuration folder.
void SideBySide::the_first_choice_and_a_choice_remembered()
{
    platform::Window *main = start_with_texts();
    QVERIFY(pick(*folder, main, main_window::keys::books, "Malachi"));
    QVERIFY(pick(*folder, main, main_window::keys::chapters, "4"));
    platform::Window *side = open_side(main);
    QVERIFY(side);
    QCOMPARE(table_of(side)->model()->columnCount(), 3);
    auto *texts_button = qobject_cast<QToolButton *>(widget(side, side_window::keys::texts));
    QVERIFY(texts_button);
    activate(platform::widget_of(side));
    QStringList offered;
    QVERIFY(act(*folder, [&] {
        offered = choose_from_menu([&] { QTest::mouseClick(texts_button, Qt::LeftButton); },
                                   QStringLiteral("Hebrew Numbers (HEB)"));
    }));
    QCOMPARE(offered, (QStringList{"More Verses (MOR)", "Hebrew Numbers (HEB)"}));
    QCOMPARE(table_of(side)->model()->columnCount(), 4);
    QFile remembered(folder->settings() + "/side-by-side");
    QVERIFY(remembered.open(QIODevice::ReadOnly));
    QCOMPARE(remembered.readAll(), QByteArray("More\nHeb\n"));

    // With only the open text installed, the item is not offered.
    platform::close_all_windows();
    app::reset_state();
    platform::Window *alone = start();
    app::state().side.list = [this](QList<launcher::Entry> *listed, QString *) {
        *listed = {entries.first()};
        return true;
    };
    QCOMPARE(item_offered(alone), std::optional<bool>(false));
}

// The texts are listed by an importer that answers after the first screen:
// its list, its failure, or no importer at all. The listing starts once the
// main window is painted, without the menu; the menu, opened while it still
// runs, waits for its answer and offers the item as that answer says.
void SideBySide::the_item_follows_a_listing_that_answers_late_data()
{
    QTest::addColumn<QByteArray>("answer"); // the importer's script after its start; empty: no importer
    QTest::addColumn<bool>("offered");
    QTest::newRow("late list") << QByteArray("sleep 0.3\nprintf 'More\\tMOR\\ten\\t1.0\\tMore "
                                             "Verses\\t0\\t27\\t0\\n'\n")
                               << true;
    QTest::newRow("late failure") << QByteArray("sleep 0.3\necho 'no modules today' >&2\nexit 3\n") << false;
    QTest::newRow("nothing listed") << QByteArray("sleep 0.3\n") << false;
    QTest::newRow("no importer") << QByteArray() << false;
}

void SideBySide::the_item_follows_a_listing_that_answers_late()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, offered);
    const std::optional<QByteArray> data_home =
        qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    const auto put_back = qScopeGuard([&] {
        if (data_home)
            qputenv("XDG_DATA_HOME", *data_home);
        else
            qunsetenv("XDG_DATA_HOME");
    });
    qputenv("XDG_DATA_HOME", QFile::encodeName(texts->path()));
    const QString importer = texts->filePath(QStringLiteral("versaloom-import"));
    const QString started = texts->filePath(QStringLiteral("started"));
    if (!answer.isEmpty()) {
        write_file(importer, "#!/bin/sh\n: > '" + QFile::encodeName(started) + "'\n" + answer);
        QVERIFY(QFile::setPermissions(importer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    platform::Window *main = start();
    side_by_side::list_through(app::state().side, importer);
    if (!answer.isEmpty())
        QTRY_VERIFY(QFileInfo::exists(started));
    else
        until_painted(main);
    QCOMPARE(item_offered(main), std::optional<bool>(offered));
    // Asked once a run: the next menu says the same.
    QCOMPARE(item_offered(main), std::optional<bool>(offered));
}

// A listing under way when the program lets it go is stopped, not left to
// run on.
void SideBySide::a_listing_under_way_ends_with_it()
{
    const QString importer = texts->filePath(QStringLiteral("versaloom-import"));
    const QString pid_file = texts->filePath(QStringLiteral("pid"));
    write_file(importer, "#!/bin/sh\necho $$ > '" + QFile::encodeName(pid_file) + ".part'\nmv '"
                             + QFile::encodeName(pid_file) + ".part' '" + QFile::encodeName(pid_file)
                             + "'\nexec sleep 60\n");
    QVERIFY(QFile::setPermissions(importer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    start();
    side_by_side::list_through(app::state().side, importer);
    QTRY_VERIFY(QFileInfo::exists(pid_file));
    QFile file(pid_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), 0);
    platform::close_all_windows();
    app::reset_state();
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
}

QTEST_MAIN(SideBySide)
#include "test_side_by_side.moc"
