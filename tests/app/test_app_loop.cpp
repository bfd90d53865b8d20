// Start-up, the main window, the loop turn and its dispatch, "clear" and
// "home", driven through the real widgets.

#include "app/home.h"
#include "app/state.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include "app/loop.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <sys/stat.h>

using namespace harness;
using scripture::text_folder::results_file;
using scripture::text_folder::whole_text;

namespace {

// Every entry under `root` and the folder itself, as the system keeps them:
// name, kind and mode, size, time of the last change, and a file's bytes or a
// link's target. Equal listings mean nothing was made, removed, written or
// touched, not even for a moment (the folder's own time would show that).
QStringList listing(const QString &root)
{
    // Describes one entry in one line. lstat looks at a link itself and not at what it points to,
    // so a link to nowhere gets a proper line too. The change time is listed beside the
    // modification time because a program can set the latter back, but not the former.
    const auto entry = [&](const QString &path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return QStringLiteral("%1: cannot be looked at").arg(path);
        // The mode is written in octal and includes the kind of entry: a plain file its owner may
        // write and others may read shows as 100644. The access time is left out, since reading
        // the files for this listing may itself change it.
        QString line = QStringLiteral("%1 mode %2 size %3 changed %4.%5 modified %6.%7")
                           .arg(QDir(root).relativeFilePath(path))
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_size)
                           .arg(st.st_ctim.tv_sec)
                           .arg(st.st_ctim.tv_nsec)
                           .arg(st.st_mtim.tv_sec)
                           .arg(st.st_mtim.tv_nsec);
        if (S_ISLNK(st.st_mode)) {
            // The target is taken from the link and need not exist.
            line += " -> " + QFile::symLinkTarget(path);
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            // Hex keeps a file's content on one line and free of any decoding, so that two files
            // differ in the listing whenever one byte differs.
            line += file.open(QIODevice::ReadOnly) ? " holding " + QString::fromLatin1(file.readAll().toHex())
                                                   : QStringLiteral(" unreadable");
        }
        return line;
    };
    // The folder itself comes first, because the iterator below gives only what lies inside it.
    QStringList lines{entry(root)};
    // Hidden brings in names such as ".bashrc", and System the links that lead nowhere, which
    // would otherwise be passed over. Links to folders are not followed, so nothing outside `root`
    // is listed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        lines << entry(it.next());
    // The iterator promises no order, so the lines are sorted to make two listings comparable.
    lines.sort();
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests, in the order written here. A slot whose name ends in
// "_data" is not a test but fills the table for the slot of the same name, which then runs once a
// row and fetches the columns by name. Each test makes a Folder of its own, so what one writes or
// spoils there does not reach the next.
class AppLoop : public QObject {
    Q_OBJECT

private slots:
    // Checks what the user finds before doing anything: a maximised window with its icon, the
    // whole text in the result area, and no event waiting that would make the first turn of the
    // loop do something unasked.
    void startup_state()
    {
        Folder folder;
        write_small_bible(folder);
        // Old content is put there first, so that finding the file empty after the start shows
        // that the start emptied it.
        folder.write(results_file, "left over from an earlier run\n");
        platform::Window *w = start();
        QVERIFY(w);
        QWidget *top = platform::widget_of(w);

        QCOMPARE(top->windowTitle(), QStringLiteral("Versaloom"));
        QVERIFY(top->isMaximized());
        QVERIFY(!top->windowIcon().isNull());
        QCOMPARE(folder.read(results_file), QByteArray());

        QComboBox *books = selector(w, main_window::keys::books);
        QCOMPARE(books->count(), 66);
        QCOMPARE(books->currentText(), QStringLiteral("Genesis"));
        // The last of 66 books has index 65; together with the first, it shows that the list is
        // whole and in order.
        QCOMPARE(books->itemText(65), QStringLiteral("Revelation"));
        // "Genesis" is shown but was not chosen, so there are no chapters or verses to offer yet.
        QCOMPARE(selector(w, main_window::keys::chapters)->count(), 0);
        QCOMPARE(selector(w, main_window::keys::verses)->count(), 0);
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("No search results yet"));
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QString::fromUtf8(folder.read(whole_text)));
        QVERIFY(!platform::event_pending()); // the preset "Genesis" raised no book event
        QVERIFY(!app::state().combo);
    }

    // The second row puts 524288 good bytes before the fault. The byte 0xEE opens a three-byte
    // UTF-8 sequence, and the "a" after it cannot continue one. The literal is split there because
    // a hex escape takes in all the hex digits that follow it: unsplit, "\xeeah" would be read as
    // the escape "\xeea" and an "h".
    void a_whole_text_that_cannot_be_read_leaves_the_window_empty_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << QByteArray() << "is not a regular file: it is a folder";
        // Its fault lies past the first screen, which would be shown at once.
        QTest::newRow("not UTF-8, far in") << "bytes"
                                           << QByteArray(512 * 1024, 'a') + "\n1:1 Obad\xee"
                                                                            "ah.\n"
                                           << "is not UTF-8";
    }

    // The window opens all the same, with every book to choose, and a popup
    // over it names the file and the fault.
    void a_whole_text_that_cannot_be_read_leaves_the_window_empty()
    {
        QFETCH(QString, setup);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder);
        // The good file has to go first: a folder cannot be made under a name that is taken.
        QVERIFY(QFile::remove(folder.file_path(whole_text)));
        if (setup == u"folder")
            QVERIFY(QDir(folder.path()).mkdir(whole_text));
        else
            folder.write(whole_text, bytes);

        // Stands ready before start(), because the popup comes up during the start and not in a
        // later turn.
        PopupAnswerer answers;
        platform::Window *w = start();
        QVERIFY(w);
        QCOMPARE(answers.popups().size(), 1);
        const QString popup = answers.popups().last().text;
        QVERIFY2(popup.startsWith(u"The whole text cannot be shown: \"Bible.txt\""), qPrintable(popup));
        QVERIFY2(popup.contains(reason), qPrintable(popup));
        // The popup stood over the main window, so the window was already there when the fault was
        // told.
        QCOMPARE(answers.popups().last().under, QStringList{QStringLiteral("Versaloom")});
        QWidget *top = platform::widget_of(w);
        QVERIFY(top->isVisible());
        QVERIFY(top->isMaximized());
        // Not even the readable part before the fault may be shown: a text cut short could pass
        // for the whole one.
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QString());
        QCOMPARE(selector(w, main_window::keys::books)->count(), 66);
    }

    // The result area and the count field are compared as well as the box, since "clear" must
    // leave what was found or read in place.
    void clear_empties_the_search_box_only()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        QTest::keyClicks(box, "heaven");
        // The events of typing are used up here, so that the turn after the click handles the
        // click and not a keystroke.
        QVERIFY(settle() > 0); // typing raises events that change nothing
        QCOMPARE(box->text(), QStringLiteral("heaven"));
        const QString before = area(w, main_window::keys::result)->toPlainText();

        QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(box->text(), QString());
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), before);
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("No search results yet"));
    }

    void home_reads_the_whole_text_afresh()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        // Written after the start, so that only a new read of the file can bring this text into
        // the result area. It also has a Windows line end and no line end at its close: the first
        // is shown as a plain line break, and none is added for the second.
        folder.write(whole_text, "changed while running\r\nsecond line");
        QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QStringLiteral("changed while running\nsecond line"));
        QCOMPARE(folder.read(results_file), QByteArray());
    }

    // Closing raises an event like any other input. The turn that handles it returns false, which
    // ends the loop, and by then no window of that title is left.
    void closing_the_main_window_ends_the_loop()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        platform::widget_of(w)->close();
        QVERIFY(platform::event_pending());
        QCOMPARE(turn(), false);
        QVERIFY(windows_titled("Versaloom").isEmpty());
    }

    // The rows put the keyboard on elements that might use Return for themselves: a focused button
    // could be pressed by it, and a selector or text area could keep it.
    void return_anywhere_in_the_main_window_starts_a_search_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("search box") << main_window::keys::search_box;
        QTest::newRow("result area") << main_window::keys::result;
        QTest::newRow("book selector") << main_window::keys::books;
        QTest::newRow("clear button") << main_window::keys::clear;
    }
    void return_anywhere_in_the_main_window_starts_a_search()
    {
        QFETCH(QString, focus);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QWidget *target = widget(w, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(platform::event_pending());
        // The event is taken from the queue by hand and not through turn(), so that it can be
        // looked at without a search being run.
        const platform::Event event = platform::wait_for_event();
        QCOMPARE(event.event, std::optional<QString>(main_window::keys::search));
        QCOMPARE(event.window, w);
        // One key press makes one event; a second one here would mean that the focused element had
        // reacted as well.
        QVERIFY(!platform::event_pending());
    }

    // An event carries the values of the window's elements and not only that of the one that
    // raised it, so a handler can read the search box, the selectors and the count field from the
    // record alone.
    void event_record_carries_the_values_by_key()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QTest::keyClicks(line(w, main_window::keys::search_box), "ab");
        // Uses up the two events of typing "ab"; otherwise the first of them, and not the click,
        // would be the event taken below.
        settle();
        QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::search)), Qt::LeftButton);
        const platform::Event event = platform::wait_for_event();
        QCOMPARE(event.event, std::optional<QString>(main_window::keys::search));
        QCOMPARE(event.value(main_window::keys::search_box).toString(), QStringLiteral("ab"));
        QCOMPARE(event.value(main_window::keys::count).toString(), QStringLiteral("No search results yet"));
        QCOMPARE(event.value(main_window::keys::books).toString(), QStringLiteral("Genesis"));
        // A selector without choices gives an empty string and not a missing or made-up chapter.
        QCOMPARE(event.value(main_window::keys::chapters).toString(), QString());
    }

    // An empty choice opens the menu, returns its items and closes it with none picked. The
    // comparison is of whole lists, so an item added, dropped or moved in the layout fails here
    // until the list is brought in line.
    void right_click_menus()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QCOMPARE(choose_menu_item(widget(w, main_window::keys::search_box), QString()),
                 (QStringList{"copy", "paste", "search range", "go to"}));
        QCOMPARE(choose_menu_item(widget(w, main_window::keys::result), QString()),
                 (QStringList{"copy", "show in chapter", "original word", "back to the hits", "texts side by side",
                              "hits by book",
                              "next chapter", "previous chapter"}));
        // These elements have no menu of their own, and none of the toolkit's may show either. The
        // key is printed on failure, since the loop alone would not tell which element it was.
        for (const QString &key : {main_window::keys::count, main_window::keys::books, main_window::keys::clear, main_window::keys::home, main_window::keys::search, main_window::keys::intro})
            QVERIFY2(choose_menu_item(widget(w, key), QString()).isEmpty(), qPrintable(key));
        QVERIFY(!platform::event_pending()); // a menu closed without a choice reports nothing
    }

    void the_user_cannot_change_the_count_field_or_the_result_area()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *count = line(w, main_window::keys::count);
        QPlainTextEdit *result = area(w, main_window::keys::result);
        const QString before = result->toPlainText();
        // The keys go straight to the widgets, so it is the widgets that must turn them away, not
        // the lack of keyboard focus.
        QTest::keyClicks(count, "typed");
        QTest::keyClicks(result, "typed");
        QTest::keyClick(result, Qt::Key_Delete);
        QCOMPARE(count->text(), QStringLiteral("No search results yet"));
        QCOMPARE(result->toPlainText(), before);
        // ...but the result area's text can be selected.
        result->setFocus();
        // Ctrl+Home puts the cursor at the start, and two steps right with Shift held then select
        // exactly the first two characters. A disabled widget would keep its text too, but would
        // fail here.
        QTest::keyClick(result, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(result, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(result, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(result->textCursor().selectedText(), before.left(2));
    }

    // How each element looks: its tooltip; its size (a selector: the rows its
    // open list shows, as height; the image button: its icon); its font (in
    // points, or of fixed pitch); its colours by palette role. An empty or
    // invalid value is not checked.
    void elements_look_as_laid_out_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("fixed_pitch");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("button");

        // A QColor made without a value is invalid, as is a QSize without one; the checks below
        // pass over both.
        const QColor none;
        const QColor grey("lightgrey");
        const QColor black("black");
        const QColor silver("silver");
        // One row an element: key, tooltip, size, points, fixed pitch, and the
        // Base, Text and Button colours.
        // clang-format off
        QTest::newRow("intro")    << main_window::keys::intro    << "enter search keywords to search entire bible"                       << QSize()       << 0 << false << none << none  << none;
        QTest::newRow("clear")    << main_window::keys::clear    << "clear search bar"                                                   << QSize()       << 0 << false << none << none  << none;
        QTest::newRow("home")     << main_window::keys::home     << "home"                                                               << QSize(46, 43) << 0 << false << none << none  << none;
        QTest::newRow("search")   << main_window::keys::search   << "search keyword"                                                     << QSize()       << 0 << false << none << none  << none;
        // The count field has no tooltip in the layout. Its grey lies on the Base role, the ground
        // of an entry field, while a selector's silver lies on the Button role.
        QTest::newRow("count")    << main_window::keys::count    << QString()                                                            << QSize()       << 5 << false << grey << black << none;
        // For a selector only the height counts; the width of 0 merely keeps the QSize valid.
        QTest::newRow("books")    << main_window::keys::books    << "choose book of Bible to be displayed"                               << QSize(0, 10)  << 0 << false << none << none  << silver;
        QTest::newRow("chapters") << main_window::keys::chapters << "choose chapter from selected book at left to be displayed"          << QSize(0, 7)   << 0 << false << none << none  << silver;
        QTest::newRow("verses")   << main_window::keys::verses   << "choose verse from chapter of book selected at left to be displayed" << QSize(0, 7)   << 0 << false << none << none  << silver;
        QTest::newRow("result")   << main_window::keys::result   << QString()                                                            << QSize()       << 0 << true  << none << none  << none;
        // clang-format on
    }
    void elements_look_as_laid_out()
    {
        QFETCH(QString, key);
        QFETCH(QString, tooltip);
        QFETCH(QSize, size);
        QFETCH(int, points);
        QFETCH(bool, fixed_pitch);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QColor, button);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QWidget *element = widget(w, key);

        if (!tooltip.isEmpty())
            QCOMPARE(element->toolTip(), tooltip);
        // The widget's class decides what the size column means: the longest open list for a
        // selector, the icon's size for the image button.
        if (auto *box = qobject_cast<QComboBox *>(element)) {
            QCOMPARE(box->maxVisibleItems(), size.height());
            QVERIFY(!box->isEditable()); // chosen from, never typed in
        } else if (auto *image = qobject_cast<QToolButton *>(element)) {
            QCOMPARE(image->iconSize(), size);
            QVERIFY(image->text().isEmpty()); // the image alone
        } else {
            // A size entered for any other element would be compared with nothing, so the row
            // fails instead of seeming to be checked.
            QVERIFY2(!size.isValid(), "a size is given for an element that has none to check");
        }
        // Zero stands for "not checked" here, as an invalid colour does below.
        if (points)
            QCOMPARE(element->font().pointSize(), points);
        // The first half asks for the font as requested, the second for the font the system found
        // for it. Either will do, because the family named in the layout need not be installed
        // where the test runs.
        if (fixed_pitch)
            QVERIFY(element->font().fixedPitch() || QFontInfo(element->font()).fixedPitch());
        const QList<QPair<QPalette::ColorRole, QColor>> colours = {
            {QPalette::Base, base}, {QPalette::Text, text}, {QPalette::Button, button}};
        for (const auto &[role, colour] : colours) {
            // A row gives colours only for the roles its element sets; the others come from the
            // desktop's theme and may be anything.
            if (colour.isValid())
                QCOMPARE(element->palette().color(role), colour);
        }
    }

    // A rectangle's bottom() is its last row of pixels, top + height - 1, so the strict comparison
    // still lets the two touch: a box from 10 with height 30 ends at 39, and an area starting at
    // 40 passes.
    void the_first_row_stands_above_the_result_area()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QVERIFY(widget(w, main_window::keys::search_box)->geometry().bottom()
                < widget(w, main_window::keys::result)->geometry().top());
        QVERIFY(widget(w, main_window::keys::search_box)->x() < widget(w, main_window::keys::verses)->x());
    }

    // Two kinds of event are handed to dispatch directly: a real one from typing, which has no
    // handler, and an invented name with no values at all. In both cases dispatch must return
    // true, so that the loop goes on.
    void events_without_a_handler_change_nothing()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QTest::keyClicks(line(w, main_window::keys::search_box), "x");
        QVERIFY(platform::event_pending());
        const platform::Event typed = platform::wait_for_event();
        QCOMPARE(typed.event, std::optional<QString>(main_window::keys::search_box));
        QVERIFY(app::dispatch(typed));
        const platform::Event made_up{w, QStringLiteral("no such event"), {}};
        QVERIFY(app::dispatch(made_up));
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("x"));
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QString::fromUtf8(folder.read(whole_text)));
        // The search still covers the full list of book files: an unknown event has not narrowed
        // the range.
        QCOMPARE(app::state().files, BibleFileNames::files());
    }

    // In the second row the byte 0xE9 is "é" in Latin-1, but in UTF-8 it opens a sequence that the
    // line end after it breaks off.
    void whole_text_failures_are_reported_and_the_program_goes_on_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: Bible.txt is a folder
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("reason");
        // Missing at start-up, the folder is no text folder (see below): here
        // it goes while the program runs.
        QTest::newRow("missing") << QByteArray() << false << "is missing";
        QTest::newRow("not UTF-8") << QByteArray("Genesis\n1:1 caf\xe9\n") << true << "is not UTF-8 text";
        QTest::newRow("a folder") << QByteArray() << true << "is a folder";
    }
    void whole_text_failures_are_reported_and_the_program_goes_on()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, present);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder);
        // Turns the good file into the row's fault: without `present` it is only removed, with
        // empty bytes a folder takes its place, and otherwise the bytes are written under its
        // name.
        const auto spoil = [&] {
            QFile::remove(folder.file_path(whole_text));
            if (present && bytes.isEmpty())
                QDir(folder.path()).mkdir(whole_text);
            else if (present)
                folder.write(whole_text, bytes);
        };
        // A fault in a file that is present is there from the start; the missing file is taken
        // away only once the window is open.
        if (present)
            spoil();

        PopupAnswerer answer;
        platform::Window *w = start();
        QVERIFY(w);
        const QString shown = area(w, main_window::keys::result)->toPlainText();
        if (present) {
            QCOMPARE(answer.popups().size(), 1);
            const QString text = answer.popups().first().text;
            // The message has to name the file, its folder and the cause, so that the user can
            // find what to mend.
            QVERIFY2(text.contains(whole_text) && text.contains(folder.path()) && text.contains(reason),
                     qPrintable(text));
            QCOMPARE(shown, QString());
        } else {
            QVERIFY(answer.popups().isEmpty());
            spoil();
        }

        // The home button tells (again) and keeps what the area shows.
        QTest::keyClicks(line(w, main_window::keys::search_box), "kept");
        settle();
        QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        // With the file spoiled before the start there are two popups, one from the start and one
        // from the home button. With the file missing only later, `!present` counts as 1 and 2 - 1
        // leaves the home button's alone.
        QCOMPARE(answer.popups().size(), 2 - !present);
        const QString text = answer.popups().last().text;
        QVERIFY2(text.contains(whole_text) && text.contains(folder.path()) && text.contains(reason), qPrintable(text));
        // A failed read must not empty the area: it keeps the whole text in the row where the
        // start went well, and stays empty in the others.
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), shown);
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("kept"));

        // Once the file is good again, home shows it.
        if (present && bytes.isEmpty())
            QDir(folder.path()).rmdir(whole_text);
        // Where a folder stood under this name it has been removed just before, since a file
        // cannot be written in its place.
        folder.write(whole_text, "Genesis\n1:1 back\n");
        QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QStringLiteral("Genesis\n1:1 back\n"));
        // The count has not moved since the failed read, so the good read raised no popup.
        QCOMPARE(answer.popups().size(), 2 - !present);
    }

    // A file of no bytes is still readable text, so it is shown as it is and not reported, unlike
    // the faults above, which also leave the area empty.
    void an_empty_whole_text_gives_an_empty_result_area()
    {
        Folder folder;
        write_small_bible(folder);
        folder.write(whole_text, "");
        PopupAnswerer answer;
        platform::Window *w = start();
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QString());
        QVERIFY(answer.popups().isEmpty());
    }

    // The rows go from nothing to lose to files that look most like the program's own: a results
    // file with content, and all the books without "Bible.txt".
    void a_folder_without_the_whole_text_is_left_as_it_was_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("an empty folder") << "empty";
        QTest::newRow("a home folder") << "home";
        // Not the program's own: a start elsewhere must not empty it.
        QTest::newRow("a results file of someone else's") << "results";
        QTest::newRow("the book files alone") << "books";
    }

    // A start in a folder that holds no "Bible.txt", such as a home folder
    // from a terminal, writes nothing there, says how to open a text and
    // ends with status 1.
    void a_folder_without_the_whole_text_is_left_as_it_was()
    {
        QFETCH(QString, setup);
        Folder folder;
        if (setup == u"home") {
            folder.write(".bashrc", "alias ll='ls -l'\n");
            folder.write("notes.txt", "1:1 not a book\n");
            QVERIFY(folder.make_folder("Documents"));
            folder.write("Documents/letter.txt", "Dear all,\n");
            // One link leads to a folder and one to nowhere, so that links too are seen to be left
            // alone.
            QVERIFY(QFile::link("Documents", folder.file_path("docs")));
            QVERIFY(QFile::link("nowhere", folder.file_path("dangling")));
        } else if (setup == u"results") {
            folder.write(results_file, "the hits I kept\n");
        } else if (setup == u"books") {
            write_small_bible(folder);
            QVERIFY(QFile::remove(folder.file_path(whole_text)));
        }
        // Taken once the setup is complete, because the setup's own writes change the folder's
        // times.
        const QStringList before = listing(folder.path());
        // Nor does it leave the claim on the folder in the runtime folder.
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // The folder has to be known, or the two listings compared at the end would not be of it.
        QVERIFY(!runtime.isEmpty());
        const QStringList runtime_before = listing(runtime);

        PopupAnswerer answer;
        // Should a window open all the same, it is closed, so that the loop
        // ends and the status and the folder show it rather than a wait.
        QTimer closer;
        // Looks again at every tick, because a window could open at any time after run() has
        // begun; run() itself does not return while its loop goes on.
        QObject::connect(&closer, &QTimer::timeout, [] {
            for (QWidget *top : windows_titled("Versaloom"))
                top->close();
        });
        closer.start(50);
        // run() is called in place of start(), because the exit status is part of what is checked.
        QCOMPARE(app::run(), 1);
        closer.stop();

        QCOMPARE(answer.popups().size(), 1);
        const QString text = answer.popups().first().text;
        // The message is compared with the path as the system gives it, which can differ from the
        // one the folder was made under when a link lies on the way.
        QVERIFY2(text.startsWith(QStringLiteral("Versaloom cannot start: there is no \"Bible.txt\" in the folder \"%1\"")
                                     .arg(QDir::currentPath())),
                 qPrintable(text));
        QVERIFY2(text.contains(u"versaloom-start") && text.contains(u"\"versaloom-import --out DIR\""),
                 qPrintable(text));
        // No titles: the popup stood alone, with no main window opened beneath it.
        QCOMPARE(answer.popups().first().under, QStringList());
        QVERIFY(windows_titled("Versaloom").isEmpty());
        // The listings hold times as well as content, so a file made and removed again during the
        // start would show in the folder's own line.
        QCOMPARE(listing(folder.path()), before);
        QCOMPARE(listing(runtime), runtime_before);
    }

    // A folder under the results file's name cannot be opened for writing, even by a user whom no
    // permissions stop. The text itself is good here, so the refusal comes from the results file
    // alone.
    void a_folder_that_cannot_hold_the_results_file_stops_start_up()
    {
        Folder folder;
        write_small_bible(folder);
        QDir(folder.path()).mkdir(results_file);
        PopupAnswerer answer;
        QCOMPARE(app::run(), 1);
        QCOMPARE(answer.popups().size(), 1);
        QVERIFY2(answer.popups().first().text.contains(results_file), qPrintable(answer.popups().first().text));
        QVERIFY(windows_titled("Versaloom").isEmpty());
    }

    // Each turn of the loop tries to empty the results file, so a lasting fault would be met again
    // at each key typed. The test types one sentence in four parts while the file is spoiled, left
    // so, mended and spoiled again, and expects one notice for each unbroken run of failures and
    // the full sentence in the box.
    void a_results_file_that_cannot_be_emptied_is_told_once_and_takes_no_keys()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QWidget *top = platform::widget_of(w);
        QLineEdit *box = line(w, main_window::keys::search_box);
        box->setFocus();
        // A folder in its place: it cannot be emptied, whoever runs the test.
        const auto stick = [&] {
            // A failed check in one of these lambdas marks the test as failed but returns from the
            // lambda only, so the steps after the call still run.
            QFile::remove(folder.file_path(results_file));
            QVERIFY(QDir(folder.path()).mkdir(results_file));
        };
        const auto unstick = [&] { QVERIFY(QDir(folder.path()).rmdir(results_file)); };
        // The user types on, one loop turn a key, through whatever window
        // has the keyboard.
        const auto type_on = [&](const char *text) {
            for (const char *c = text; *c; ++c) {
                press(*c);
                QVERIFY(turn());
            }
        };
        const auto notices = [] {
            QList<QDialog *> shown;
            // The application lists its hidden top-level widgets too, so only visible dialogs
            // count as notices.
            for (QWidget *top_level : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(top_level); dialog && dialog->isVisible())
                    shown.append(dialog);
            }
            return shown;
        };

        // A modal popup would hold the turn until answered, and take the keys:
        // such a one is counted and closed.
        struct ModalWatch : QObject {
            int seen = 0;
            // Installed on the application, so it sees the events of all its objects. For anything
            // but a dialog the cast gives null and the event goes by.
            bool eventFilter(QObject *o, QEvent *e) override
            {
                auto *dialog = qobject_cast<QDialog *>(o);
                if (e->type() == QEvent::Show && dialog && dialog->isModal()) {
                    ++seen;
                    // Queued, so that the dialog is closed once its own event loop runs and not in
                    // the middle of being shown.
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                }
                // False lets the event go on to its receiver; the filter only watches.
                return false;
            }
        } modal;
        qApp->installEventFilter(&modal);

        stick();
        type_on("in the");
        // Six keys made six turns and six failed attempts, but one notice.
        QCOMPARE(notices().size(), 1);
        QDialog *first = notices().first();
        QVERIFY2(first->findChild<QLabel *>()->text().contains(results_file),
                 qPrintable(first->findChild<QLabel *>()->text()));
        QVERIFY(first->findChild<QPushButton *>("OK"));
        QVERIFY(!first->isModal());
        // The notice is on the screen, yet the main window is still the active one, which is why
        // the next keys reach the search box.
        QCOMPARE(QApplication::activeWindow(), top);
        // Told, but not again while it stays so.
        type_on(" begin");
        // The same dialog and not merely the same number: six more failures have neither replaced
        // the notice nor added another.
        QCOMPARE(notices(), QList<QDialog *>{first});

        // Emptying works again, then fails anew: told again.
        QTest::mouseClick(first->findChild<QPushButton *>("OK"), Qt::LeftButton);
        // The notice is dismissed while the fault lasts, and no turn has run since, so nothing has
        // brought up a new one.
        QVERIFY(notices().isEmpty());
        unstick();
        // The four turns in which emptying succeeds end the run of failures; without them the next
        // failure would count as already told.
        type_on("ning");
        QCOMPARE(folder.read(results_file), QByteArray());
        QVERIFY(notices().isEmpty());
        stick();
        type_on(" God");
        // The fault is the same as before, but it is a new one after the success in between.
        QCOMPARE(notices().size(), 1);

        qApp->removeEventFilter(&modal);
        // Checked apart from the text: a modal popup that the filter closed quickly enough might
        // not have cost a key.
        QCOMPARE(modal.seen, 0);
        QCOMPARE(box->text(), QStringLiteral("in the beginning God")); // not one key lost
        QVERIFY(!windows_titled("Versaloom").isEmpty());               // the program goes on
    }

    // A folder's name may hold anything; popups show it as the characters
    // it is made of. Read as markup, "<b>" would vanish into bold type and
    // "<img>" would load the picture from the folder, pushing the OK button
    // off the screen.
    void popups_show_markup_in_a_folder_name_as_written_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modal"); // a message the user answers, or a notice
        QTest::newRow("bold, in a message") << "a<b>bold</b>z" << true;
        QTest::newRow("bold, in a notice") << "a<b>bold</b>z" << false;
        QTest::newRow("an image, in a message") << "x<img src=big.png>" << true;
        QTest::newRow("an image, in a notice") << "x<img src=big.png>" << false;
    }
    void popups_show_markup_in_a_folder_name_as_written()
    {
        QFETCH(QString, name);
        QFETCH(bool, modal);
        Folder folder;
        // The slash in "a<b>bold</b>z" parts the name into "a<b>bold<" and, inside it, "b>z"; the
        // path as a whole still reads as markup.
        QVERIFY(QDir(folder.path()).mkpath(name)); // "</b>" makes two folders of it
        const QString inside = folder.file_path(name);
        // The program takes the current folder for its text folder, so this is the name that the
        // popups have to show.
        QVERIFY(QDir::setCurrent(inside));
        // Large enough that a popup which loaded it would outgrow the screen and fail the check of
        // its size.
        QImage big(3000, 3000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(inside + "/big.png"));
        if (!modal) {
            QFile whole(inside + "/Bible.txt");
            // Opening for writing is enough to make the file, and an empty "Bible.txt" is all the
            // start needs. In the message rows there is none, and the start is refused.
            QVERIFY(whole.open(QIODevice::WriteOnly));
        }

        // What the popup shows: its text as a screen reader reads it, and
        // whether the popup, OK button and all, fits on the screen.
        struct Seen {
            QString read;
            bool fits = false;
        };
        const auto look = [](QDialog *dialog) {
            Seen seen;
            QLabel *label = dialog->findChild<QLabel *>();
            // The accessible name of a label holding rich text has the tags taken out, so a path
            // read as markup would come back here without its "<b>".
            seen.read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            // Brings the dialog to the size its content asks for, since at the moment it is shown
            // its layout need not be settled.
            dialog->adjustSize();
            const QSize room = dialog->screen()->availableGeometry().size();
            seen.fits = dialog->width() <= room.width() && dialog->height() <= room.height();
            return seen;
        };
        QList<Seen> seen;
        struct Watch : QObject {
            std::function<void(QDialog *)> on_show;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // Only modal dialogs are looked at here; a notice does not hold the program up and
                // is found after the turn, by the loop further down. No popup is thus counted
                // twice.
                if (auto *dialog = qobject_cast<QDialog *>(o); dialog && e->type() == QEvent::Show && dialog->isModal())
                    on_show(dialog);
                return false;
            }
        } watch;
        watch.on_show = [&](QDialog *dialog) {
            seen.append(look(dialog));
            // Queued for after the show, so that start() can go on once the message has been
            // looked at.
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        };
        qApp->installEventFilter(&watch);

        // A folder without Bible.txt is no text folder, told at start-up; a
        // results file that cannot be emptied, in a notice at the next turn.
        platform::Window *w = start();
        // There is a window exactly in the notice rows: without "Bible.txt" the start gives none.
        QCOMPARE(w != nullptr, !modal);
        if (!modal) {
            // The start has left a file under this name, and it has to go before a folder can take
            // its place.
            QFile::remove(inside + "/bibleSearchResult.txt");
            QVERIFY(QDir(inside).mkdir(results_file));
            // Any key will do: it makes one event, and the turn for it tries to empty the file and
            // fails.
            press('x');
            QVERIFY(turn());
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                    seen.append(look(dialog));
            }
        }
        qApp->removeEventFilter(&watch);

        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().fits, "the popup is larger than the screen");
        // The path is looked for with its quotes on both sides, so a name cut short or changed at
        // either end does not pass.
        QVERIFY2(seen.first().read.contains("\"" + inside + "\""), qPrintable(seen.first().read));
    }

    // The system names no folder once it is removed: the messages name it by
    // the path the program started in, and say what became of it.
    void a_removed_folder_is_named_by_its_path_data()
    {
        QTest::addColumn<bool>("made_again");
        QTest::addColumn<QString>("became");
        QTest::newRow("removed") << false << "which was removed after the program started in it";
        QTest::newRow("removed and made again")
            << true << "which was removed and replaced by another folder of that name after the program started in it";
    }
    void a_removed_folder_is_named_by_its_path()
    {
        QFETCH(bool, made_again);
        QFETCH(QString, became);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        // The folder is removed while it is still the program's current one.
        QVERIFY(QDir(folder.path()).removeRecursively());
        if (made_again) {
            // The new folder has the same path, but the running program's current folder is still
            // the removed one. So the good files written here are out of reach of its relative
            // names, and the same two messages come up as without them.
            QVERIFY(QDir().mkpath(folder.path()));
            write_small_bible(folder);
        }

        // The loop cannot empty its file there, then the book cannot be read.
        PopupAnswerer answer;
        choose(selector(w, main_window::keys::books), "Exodus");
        QVERIFY(turn());
        QStringList texts;
        for (const Popup &p : answer.popups())
            texts.append(p.text);
        // One message for the results file and one for the book, both from the same turn.
        QCOMPARE(texts.size(), 2);
        for (const QString &file : {results_file, fixture::book_file(QStringLiteral("Exodus"))}) {
            // The three values are filled in with one call, so a "%" followed by a digit in a path
            // is not taken for a place to fill.
            const QString named = QStringLiteral("\"%1\" in the folder \"%2\", %3,").arg(file, folder.path(), became);
            QVERIFY2(texts.filter(named, Qt::CaseInsensitive).size() == 1, qPrintable(texts.join("\n")));
        }
        // An empty pair of quotes would be the name of a folder whose path the system could no
        // longer tell.
        QVERIFY2(texts.filter("\"\"").isEmpty(), qPrintable(texts.join("\n")));
    }

    // The icon file holds the icon at several sizes, and the window has
    // each of them as drawn in the file, for the window manager to pick from.
    void the_window_has_the_icon_at_every_size_of_its_file()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        const QIcon shown = platform::widget_of(w)->windowIcon();
        QImageReader file(platform::icon_path());
        QList<QSize> sizes;
        // The first image is read before any jump, and the loop ends when there is no next one, so
        // no size is left out.
        do {
            const QImage drawn = file.read();
            QVERIFY2(!drawn.isNull(), qPrintable(file.errorString()));
            sizes.append(drawn.size());
            // Both sides are brought to the same pixel format, because images in different formats
            // compare as unequal even where they look alike.
            QCOMPARE(shown.pixmap(drawn.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                     drawn.convertToFormat(QImage::Format_ARGB32));
        } while (file.jumpToNextImage());
        // With a single size in the file the test would say nothing about the others.
        QVERIFY(sizes.size() > 1);
        // Compares the order as well, and shows that the window has no size which the file lacks.
        QCOMPARE(shown.availableSizes(), sizes);
    }

    void a_missing_icon_leaves_windows_without_one()
    {
        // The path is one setting for the whole run and not part of a window, so it is kept here
        // and put back for whatever starts a window later.
        const QString installed = platform::icon_path();
        platform::set_icon_path(QStringLiteral("/nonexistent/blackbible.ico"));
        {
            // The inner block ends the life of the folder before the icon's path is put back.
            Folder folder;
            write_small_bible(folder);
            platform::Window *w = start();
            QVERIFY(platform::widget_of(w)->windowIcon().isNull());
            QCOMPARE(selector(w, main_window::keys::books)->count(), 66);
            QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QString::fromUtf8(folder.read(whole_text)));
        }
        platform::set_icon_path(installed);
    }
};

// Supplies main(), which makes the QApplication the widgets need and runs the slots of AppLoop.
// The include after it brings in the code generated for Q_OBJECT, needed here because the class is
// declared in a source file and not in a header.
QTEST_MAIN(AppLoop)
#include "test_app_loop.moc"
