// "copy" and "paste" from the right-click menus, on the real clipboard of the
// platform, with text selected the way a user selects it.

#include "app/home.h"
#include "app/state.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using namespace harness;

namespace {

// Works the menus with simulated keys and mouse clicks, then compares the system clipboard, the
// search box and the result area with fixed texts. Each test fills a Folder, calls start() and
// keeps the window in `w`, makes a selection or loads the clipboard, and goes through a menu. The
// menu's effect is checked only after turn() has let the program handle the choice. The clipboard
// outlives a single test, so it is emptied before each one.
QString clipboard_text()
{
    return QGuiApplication::clipboard()->text();
}

// Selects `count` characters of the result area from the start of line
// `line`, with the keyboard.
void select_in_result(QPlainTextEdit *result, int line, int count, bool down_lines = false)
{
    result->setFocus();
    // Ctrl+Home makes the counting absolute: wherever the cursor was, and whatever was selected,
    // the steps below start from the first character.
    QTest::keyClick(result, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i)
        QTest::keyClick(result, Qt::Key_Down);
    QTest::keyClick(result, Qt::Key_Home);
    // Shift extends the selection from the line's start. A count of 7 takes seven characters; with
    // `down_lines`, a count of 2 takes two whole lines, the break after the second included.
    for (int i = 0; i < count; ++i)
        QTest::keyClick(result, down_lines ? Qt::Key_Down : Qt::Key_Right, Qt::ShiftModifier);
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Helpers such as menu() therefore stay outside the slots section.
class Clipboard : public QObject {
    Q_OBJECT

    platform::Window *w = nullptr;

    // Chooses `item` in the context menu of `element` and lets the program act on it. A failing
    // QVERIFY returns only from this helper: the failure is recorded, but the calling test runs
    // on.
    void menu(const QString &element, const QString &item)
    {
        choose_menu_item(widget(w, element), item);
        QVERIFY(turn());
    }

private slots:
    // QTest calls this before each row, so text left by an earlier row cannot pass for the result
    // of a copy.
    void init() { QGuiApplication::clipboard()->clear(); }

    void copy_without_a_selection_data()
    {
        QTest::addColumn<QString>("element");
        QTest::newRow("search box menu") << main_window::keys::search_box;
        QTest::newRow("result area menu") << main_window::keys::result;
    }
    void copy_without_a_selection()
    {
        QFETCH(QString, element);
        Folder folder;
        write_small_bible(folder);
        w = start();
        // Known text goes in first, so the check below shows that copy overwrites the clipboard
        // even when nothing is selected.
        QGuiApplication::clipboard()->setText("held before");
        // Made before the menu is used, so that a popup raised by the copy would be recorded; the
        // notice must reach the user through the clipboard alone.
        PopupAnswerer answer;
        menu(element, "copy");
        QCOMPARE(clipboard_text(), QStringLiteral("nothing on the clipboard!"));
        QVERIFY(answer.popups().isEmpty());
        // The notice is ordinary clipboard text, so a paste puts it in the box like any other.
        menu(main_window::keys::search_box, "paste");
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("nothing on the clipboard!"));
    }

    void copy_takes_the_one_current_selection_data()
    {
        QTest::addColumn<QString>("selected_in"); // "result", "box", "result then box", "box then result"
        QTest::addColumn<QString>("menu_of");
        QTest::addColumn<QString>("expected");
        // The menu's owner differs from the selection's owner in several rows: copy takes the
        // selection wherever it is, not the text of the element that was right-clicked.
        QTest::newRow("result area, from the search box's menu") << "result" << main_window::keys::search_box << "Genesis";
        QTest::newRow("result area, from its own menu") << "result" << main_window::keys::result << "Genesis";
        QTest::newRow("search box, from the result area's menu") << "box" << main_window::keys::result << "heaven";
        QTest::newRow("result then box: the box wins") << "result then box" << main_window::keys::result << "heaven";
        QTest::newRow("box then result: the result wins") << "box then result" << main_window::keys::search_box << "Genesis";
    }
    void copy_takes_the_one_current_selection()
    {
        QFETCH(QString, selected_in);
        QFETCH(QString, menu_of);
        QFETCH(QString, expected);
        Folder folder;
        write_small_bible(folder);
        w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        QTest::keyClicks(box, "the heaven");
        settle();
        // "the heaven" ends in a six-letter word, so End and six Shift+Left select exactly
        // "heaven".
        auto select_box = [&] {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End);
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        };
        // The area shows the whole text after start-up, and its first seven characters are
        // "Genesis".
        auto select_result = [&] { select_in_result(area(w, main_window::keys::result), 0, 7); };
        if (selected_in == "result")
            select_result();
        else if (selected_in == "box")
            select_box();
        else if (selected_in == "result then box") {
            // The order is what this row tests: the selection made last is the one copied. The
            // other branch reverses it.
            select_result();
            select_box();
        } else {
            select_box();
            select_result();
        }
        settle();
        const QString result_before = area(w, main_window::keys::result)->toPlainText();
        menu(menu_of, "copy");
        QCOMPARE(clipboard_text(), expected);
        // Copying changes nothing the user sees.
        QCOMPARE(box->text(), QStringLiteral("the heaven"));
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), result_before);
        // The count still has its start-up wording, which shows that "the heaven" was typed but
        // never searched for.
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("No search results yet"));
    }

    void a_selection_over_several_lines_keeps_its_line_breaks()
    {
        Folder folder;
        write_small_bible(folder);
        w = start();
        select_in_result(area(w, main_window::keys::result), 0, 2, true);
        menu(main_window::keys::result, "copy");
        QCOMPARE(clipboard_text(), QStringLiteral("Genesis\n1:1 Book 1 chapter one, first verse.\n"));
        menu(main_window::keys::search_box, "paste");
        QCOMPARE(line(w, main_window::keys::search_box)->text(), clipboard_text()); // passed on as it is
    }

    void a_triple_click_selects_the_line_under_the_pointer_data()
    {
        QTest::addColumn<QString>("shown"); // what the result area shows: "whole text", "search", "chapter"
        QTest::newRow("the whole text at start-up") << "whole text";
        QTest::newRow("the hits of a search") << "search";
        QTest::newRow("a chapter") << "chapter";
    }
    void a_triple_click_selects_the_line_under_the_pointer()
    {
        QFETCH(QString, shown);
        Folder folder;
        QByteArray genesis;
        // Sixty verses give each of the three views enough lines for the target to have neighbours
        // on both sides.
        for (int verse = 1; verse <= 60; ++verse)
            genesis += "1:" + QByteArray::number(verse) + " The words of verse " + QByteArray::number(verse) + ".\n";
        write_small_bible(folder, {{book_file("Genesis"), genesis}});
        w = start();
        if (shown == "search") {
            QVERIFY(search(w, "verse"));
            QVERIFY(keyword_search::multiple_results(app::state().latest).size() > 60);
        } else if (shown == "chapter") {
            choose(selector(w, main_window::keys::books), "Genesis");
            QVERIFY(turn());
            // Chapter 1 is chosen only after a turn has handled the choice of the book.
            choose(selector(w, main_window::keys::chapters), "1");
            QVERIFY(turn());
            QVERIFY(result_of(w).startsWith("1:1 The words of verse 1.\n1:2 "));
        }
        until_painted(w);

        // A line well inside a block of the area's text, neither its first
        // nor its last, and in view.
        QPlainTextEdit *result = area(w, main_window::keys::result);
        const QStringList lines = result_of(w).split(u'\n');
        constexpr int target = 21;
        const QString expected = lines[target] + u'\n';
        int position = 0;
        for (int i = 0; i < target; ++i)
            position += lines[i].size() + 1;
        // Two characters in, so that the pointer is inside the line and not on its edge.
        position += 2;
        const QTextBlock block = result->document()->findBlock(position);
        // The block must hold separators on both sides of the position. Qt's own triple-click
        // selects the whole block, so only a block of several lines can tell that from selecting
        // one line.
        QVERIFY(block.text().left(position - block.position()).contains(QChar::LineSeparator));
        QVERIFY(block.text().mid(position - block.position()).contains(QChar::LineSeparator));
        QTextCursor at(result->document());
        at.setPosition(position);
        // cursorRect() gives viewport coordinates, which is why the mouse events go to the
        // viewport and not to the area itself.
        const QPoint point = result->cursorRect(at).center();
        QVERIFY(result->viewport()->rect().contains(point));

        // A double-click still takes the word under the pointer...
        QTest::mouseDClick(result->viewport(), Qt::LeftButton, {}, point);
        const QString word = result->textCursor().selectedText();
        QVERIFY(!word.isEmpty());
        QVERIFY2(expected.contains(word) && !word.contains(u' ') && !word.contains(QChar::LineSeparator),
                 qPrintable(word));
        // ...a third click makes it the whole line, and dragging on from
        // there takes whole lines.
        QTest::mousePress(result->viewport(), Qt::LeftButton, {}, point);
        at.movePosition(QTextCursor::Down);
        QTest::mouseMove(result->viewport(), result->cursorRect(at).center());
        // selectedText() gives Unicode separators in place of '\n', so both kinds are replaced
        // before comparing. The drag has reached the next line, so two whole lines are expected.
        QCOMPARE(result->textCursor()
                     .selectedText()
                     .replace(QChar::LineSeparator, u'\n')
                     .replace(QChar::ParagraphSeparator, u'\n'),
                 expected + lines[target + 1] + u'\n');
        // Dragging back to the first point must shrink the selection to the one line again, which
        // is what gets copied below.
        QTest::mouseMove(result->viewport(), point);
        QTest::mouseRelease(result->viewport(), Qt::LeftButton, {}, point);
        settle();
        menu(main_window::keys::result, "copy");
        QCOMPARE(clipboard_text(), expected);
    }

    void shift_f10_opens_the_focused_elements_menu_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("item");
        QTest::newRow("search box") << main_window::keys::search_box
                                    << QStringList{"copy", "paste", "search range", "go to"} << "paste";
        // The labels are compared as a list, so a menu item added, renamed or moved must be
        // changed here too.
        QTest::newRow("result area")
            << main_window::keys::result
            << QStringList{"copy",         "show in chapter", "original word", "back to the hits",
                           "texts side by side", "hits by book", "next chapter",    "previous chapter"}
            << "copy";
    }
    void shift_f10_opens_the_focused_elements_menu()
    {
        QFETCH(QString, element);
        QFETCH(QStringList, items);
        QFETCH(QString, item);
        Folder folder;
        write_small_bible(folder);
        w = start();
        // Serves both rows: the search box pastes it, while in the result area, with nothing
        // selected, copy must replace it with the notice.
        QGuiApplication::clipboard()->setText("Jesus wept");
        activate(platform::widget_of(w));
        widget(w, element)->setFocus(Qt::TabFocusReason);
        QCOMPARE(choose_from_menu([] { press(Qt::Key_F10, Qt::ShiftModifier); }, item), items);
        QVERIFY(turn());
        if (item == "paste")
            QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("Jesus wept"));
        else
            QCOMPARE(clipboard_text(), QStringLiteral("nothing on the clipboard!"));
        // Elements without a menu of their own get none.
        activate(platform::widget_of(w)); // as a window manager does once the menu has gone
        widget(w, main_window::keys::books)->setFocus(Qt::TabFocusReason);
        // An empty list means that no menu opened, and the check after it makes sure the key press
        // left no event for the program either.
        QCOMPARE(choose_from_menu([] { press(Qt::Key_F10, Qt::ShiftModifier); }, QString()), QStringList());
        QVERIFY(!platform::event_pending());
    }

    void a_selection_that_is_gone_is_no_selection()
    {
        Folder folder;
        write_small_bible(folder);
        w = start();
        QPlainTextEdit *result = area(w, main_window::keys::result);
        select_in_result(result, 0, 5);
        // An arrow key without Shift leaves the cursor but no selection, so copy must not fall
        // back on the five characters selected before.
        QTest::keyClick(result, Qt::Key_Right); // moving the cursor drops the selection
        settle();
        menu(main_window::keys::result, "copy");
        QCOMPARE(clipboard_text(), QStringLiteral("nothing on the clipboard!"));
    }

    void paste_replaces_the_whole_box_data()
    {
        QTest::addColumn<QString>("clipboard"); // "<image>" for an image, "<empty>" for nothing
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "Jesus wept"
                              << "Jesus wept";
        QTest::newRow("text with spaces kept") << "  in the beginning "
                                               << "  in the beginning ";
        // With no text to paste, the box is still replaced and ends up empty; the old text does
        // not stay. The image row expects the same.
        QTest::newRow("empty clipboard") << "<empty>"
                                         << "";
        QTest::newRow("an image only") << "<image>"
                                       << "";
    }
    void paste_replaces_the_whole_box()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        Folder folder;
        write_small_bible(folder);
        w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        QTest::keyClicks(box, "old text here");
        QTest::keyClick(box, Qt::Key_Home);
        // Only the "o" of "old text here" is selected. An ordinary paste would replace that one
        // letter, while this one must replace the whole text.
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier); // the cursor and a selection somewhere in it
        settle();
        if (clipboard == "<image>") {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(image);
        } else if (clipboard == "<empty>") {
            QGuiApplication::clipboard()->clear();
        } else {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        // Taken before the paste, to show that the new words in the box leave the result area as
        // it was.
        const QString result_before = area(w, main_window::keys::result)->toPlainText();
        menu(main_window::keys::search_box, "paste");
        QCOMPARE(box->text(), expected);
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), result_before);
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("No search results yet"));
        QVERIFY(!platform::event_pending()); // no search was started
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(Clipboard)
#include "test_clipboard.moc"
