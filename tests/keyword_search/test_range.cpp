// The range window, opened from the search box's right-click menu and driven
// through its selectors and buttons, and what it does to the search.

#include "app/home.h"
#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/range.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace harness;

namespace {

// Windows are looked up by this exact title. An empty result from windows_titled(title) is how the
// tests tell that the range window is gone, so a changed title would make those checks pass for
// nothing.
const QString title = QStringLiteral("select range to search");
// These strings are the keys by which the harness finds the elements, and by which an event
// carries the selectors' values. They are matched letter for letter, so they must equal the
// window's own keys, spelling included.
const QString book1 = QStringLiteral("--book1--");
const QString book2 = QStringLiteral("--book2--");
const QString set_range = QStringLiteral("--submit-search-range-values--");
const QString reset = QStringLiteral("--reset-to-defualt--");

// All three verses contain "God", and the books lie far apart in the catalogue. The books listed
// in the result of a search for it therefore show which range was really searched.
const QList<QPair<QString, QByteArray>> books = {
    {book_file("Genesis"), "1:1 In the beginning God created the heaven and the earth.\n"},
    {book_file("John"), "3:16 For God so loved the world\n"},
    {book_file("Jude"), "1:25 To the only wise God our Saviour\n"},
};

// The full list of book files in Bible order. It is the range in force at the start and after a
// reset.
QStringList catalogue()
{
    return BibleFileNames::files();
}

// The book files of the catalogue from one book to another, both included.
QStringList run(const QString &from, const QString &to)
{
    // Both names must be in the catalogue, with the start not after the end. indexOf gives -1 for
    // an unknown name and nothing here catches that.
    const QStringList all = catalogue();
    const qsizetype first = all.indexOf(book_file(from));
    // The "+ 1" includes the ending book: from Romans to Romans the difference is 0 and one file
    // is taken.
    return all.mid(first, all.indexOf(book_file(to)) - first + 1);
}

// Collects the texts a selector offers, in list order, so that a comparison checks the order and
// the completeness of the list as well as its names.
QStringList entries(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Gives the Qt widget behind a window handle, for the checks that need Qt's own view of it, such
// as modality, size, closing and child lookup.
QWidget *top(platform::Window *window)
{
    return platform::widget_of(window);
}

// Clicks a button by its key. The click only puts an event in the queue, and the program acts on
// it in the turn() that the tests call next. The key presses further down are written
// harness::press to tell them from this one.
void press(platform::Window *window, const QString &key)
{
    QTest::mouseClick(qobject_cast<QPushButton *>(widget(window, key)), Qt::LeftButton);
}

} // namespace

// Drives the range window through real clicks and keys and checks the outcome in app::state():
// files is the range in force, window2 the handle of the open range window. Each test starts from
// a fresh folder with a small Bible, and most follow the same path: open the window, choose,
// press, let the loop turn, then compare files with a run of the catalogue. The last test skips
// the window and calls setsearchrange directly on lists of its own.
class Range : public QObject {
    Q_OBJECT

private slots:
    // Pins down what the window contains before anything is chosen: its labels, its buttons, the
    // order of its rows and the state of both selectors.
    void the_window_as_laid_out()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        platform::Window *range = open_range(w);
        QVERIFY(range);
        // The comparison with a list of one widget checks two things: only one window has the
        // title, and it is the one the handle stands for.
        QCOMPARE(windows_titled(title), QList<QWidget *>{top(range)});
        QCOMPARE(top(range)->windowModality(), Qt::ApplicationModal);
        QCOMPARE(top(range)->size(), QSize(384, 300));
        QVERIFY(!top(range)->windowIcon().isNull());

        // findChildren lists the labels in the order of the window's child list, so the indexes
        // below also depend on the order in which the labels were added.
        const QList<QLabel *> labels = top(range)->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0]->text(), QStringLiteral("Select the book and/or chapter of the Bible to search in."));
        QCOMPARE(labels[1]->text(), QStringLiteral("starting book: "));
        QCOMPARE(labels[2]->text(), QStringLiteral("ending book: "));
        QCOMPARE(
            labels[3]->text(),
            QStringLiteral("All the searches you perform will be in the above selected\nrange until you change it."));
        QCOMPARE(qobject_cast<QPushButton *>(widget(range, set_range))->text(), QStringLiteral("set range"));
        QCOMPARE(qobject_cast<QPushButton *>(widget(range, reset))->text(), QStringLiteral("reset to defuault"));

        // Eight rows, one element each, top to bottom.
        const QList<QWidget *> rows = {labels[0],
                                       labels[1],
                                       widget(range, book1),
                                       labels[2],
                                       widget(range, book2),
                                       widget(range, set_range),
                                       labels[3],
                                       widget(range, reset)};
        // QRect::bottom() is the last pixel row inside the element, so rows that touch still pass:
        // a row at 0 with height 20 has its bottom at 19, and the next may start at 20. The first
        // row has nothing above it, hence the start at 1.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY2(rows[i - 1]->geometry().bottom() < rows[i]->geometry().top(), qPrintable(QString::number(i)));

        // Both selectors must start out alike: the display names of the whole range in force,
        // nothing chosen (index -1), and no free typing.
        for (const QString &key : {book1, book2}) {
            QComboBox *box = selector(range, key);
            QCOMPARE(entries(box), scripture::cleanlist(catalogue()));
            QCOMPARE(box->currentIndex(), -1);
            QVERIFY(!box->isEditable());
            QCOMPARE(box->maxVisibleItems(), 5);
        }
    }

    void matthew_to_revelation_narrows_the_search()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // This search comes before the narrowing so that there is a result and a count on screen
        // which the narrowing must leave alone.
        QVERIFY(search(w, "beginning"));
        const QString shown = area(w, main_window::keys::result)->toPlainText();
        const QString count = line(w, main_window::keys::count)->text();

        QVERIFY(narrow(w, "Matthew", "Revelation"));
        // The new range is a contiguous piece of the catalogue, held as file names and not as
        // display names.
        QCOMPARE(app::state().files, run("Matthew", "Revelation"));
        // Matthew to Revelation is 27 books, which leaves out the 39 before Matthew out of 66.
        QCOMPARE(app::state().files.size(), 27);
        QVERIFY(windows_titled(title).isEmpty());
        // Setting a range does not repeat the search. The old result stays, although its only hit
        // is in Genesis, which the new range leaves out.
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), shown);
        QCOMPARE(line(w, main_window::keys::count)->text(), count);
        // The range applies to the search alone: the main window's own list of books still offers
        // the whole catalogue.
        QCOMPARE(entries(selector(w, main_window::keys::books)), scripture::cleanlist(catalogue()));
        QCOMPARE(catalogue().size(), 66);

        // Genesis 1:1 also contains "God", so its absence from this result shows that the new
        // range is used.
        QVERIFY(search(w, "God"));
        QCOMPARE(
            area(w, main_window::keys::result)->toPlainText(),
            QStringLiteral("John\n3:16 For God so loved the world\nJude\n1:25 To the only wise God our Saviour\n"));

        // The window lists only the books of the range now.
        platform::Window *range = open_range(w);
        QVERIFY(range);
        QCOMPARE(entries(selector(range, book1)), scripture::cleanlist(run("Matthew", "Revelation")));
        QCOMPARE(selector(range, book2)->findText("Genesis"), -1);
    }

    // The same book at both ends is a valid range of one file, and the window opened afterwards
    // offers that single book in both selectors.
    void one_book_as_start_and_end()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(narrow(w, "Romans", "Romans"));
        QCOMPARE(app::state().files, QStringList{book_file("Romans")});
        platform::Window *range = open_range(w);
        QVERIFY(range);
        QCOMPARE(entries(selector(range, book1)), QStringList{"Romans"});
        QCOMPARE(entries(selector(range, book2)), QStringList{"Romans"});
    }

    // An empty name stands for a selector in which nothing is chosen. One empty selector and two
    // empty selectors give different messages, so each case has its own row.
    void refused_choices_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("popup");
        QTest::newRow("end before start")
            << "Romans"
            << "Matthew"
            << "The end of the range comes before the start of the range.\nFor best results, please change this.";
        QTest::newRow("no end") << "Matthew" << QString() << "You must fill in all the choices!";
        QTest::newRow("no start") << QString() << "Matthew"
                                  << "You must fill in all the choices!";
        QTest::newRow("neither") << QString() << QString() << "You must select a book!";
    }
    void refused_choices()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, popup);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        platform::Window *range = open_range(w);
        QVERIFY(range);
        // The choices only fill the selectors. They are judged when "set range" is pressed.
        choose_range(range, from, to);

        {
            // The answerer has to exist before turn(), because the popup appears and waits for its
            // answer inside that call. The block ends its life before the second attempt.
            PopupAnswerer answer;
            press(range, set_range);
            QVERIFY(turn());
            QCOMPARE(answer.popups().size(), 1);
            QCOMPARE(answer.popups().first().text, popup);
        }
        // A refusal leaves everything as it was: the full range, the same open window and the
        // choices already made. For an empty name the selector's text is empty because its index
        // is still -1.
        QCOMPARE(app::state().files, catalogue());
        QCOMPARE(app::state().window2, range);
        QCOMPARE(windows_titled(title), QList<QWidget *>{top(range)});
        QCOMPARE(selector(range, book1)->currentText(), from);
        QCOMPARE(selector(range, book2)->currentText(), to);

        // The window is still there to put it right.
        choose_range(range, "Matthew", "Revelation");
        // The second press uses the same window that refused the first. Once accepted, the range
        // is set and the handle is let go.
        press(range, set_range);
        QVERIFY(turn());
        QCOMPARE(app::state().files, run("Matthew", "Revelation"));
        QVERIFY(!app::state().window2);
    }

    // The second window lists only the first range, so positions in its lists are not positions in
    // the catalogue. Taking one for the other would pick the wrong books.
    void narrowing_twice_counts_within_the_first_range()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(narrow(w, "Matthew", "Revelation"));
        platform::Window *range = open_range(w);
        QVERIFY(range);
        // Within the narrowed list Matthew is 0, Mark 1, Luke 2, John 3, Acts 4 and Romans 5. In
        // the whole catalogue Romans is at 44, after the 39 books before Matthew.
        QCOMPARE(selector(range, book1)->findText("Romans"), 5);
        choose_range(range, "Romans", "Jude");
        press(range, set_range);
        QVERIFY(turn());
        QCOMPARE(app::state().files, run("Romans", "Jude"));

        QVERIFY(search(w, "God"));
        // John contains "God" and was in the first range. It is missing here because the second
        // range starts at Romans.
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), QStringLiteral("Jude\n1:25 To the only wise God our Saviour\n"));
    }

    // The reset must work from either state. Starting from the whole catalogue it changes nothing
    // but still closes the window.
    void reset_gives_the_whole_catalogue_data()
    {
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("from the whole catalogue") << false;
        QTest::newRow("from a narrowed range") << true;
    }
    void reset_gives_the_whole_catalogue()
    {
        QFETCH(bool, narrowed);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        if (narrowed)
            QVERIFY(narrow(w, "John", "Jude"));
        // The search runs within the range in force, so the result differs between the two rows.
        // It is kept to show that the reset does not touch it.
        QVERIFY(search(w, "God"));
        const QString shown = area(w, main_window::keys::result)->toPlainText();
        const QString count = line(w, main_window::keys::count)->text();

        platform::Window *range = open_range(w);
        QVERIFY(range);
        choose_range(range, "John", "John"); // the reset reads neither selector
        // Present only to show that the reset asks nothing and reports nothing: its list of popups
        // must stay empty.
        PopupAnswerer answer;
        press(range, reset);
        QVERIFY(turn());
        QCOMPARE(app::state().files, catalogue());
        QVERIFY(!app::state().window2);
        QVERIFY(windows_titled(title).isEmpty());
        QVERIFY(answer.popups().isEmpty());
        QCOMPARE(area(w, main_window::keys::result)->toPlainText(), shown);
        QCOMPARE(line(w, main_window::keys::count)->text(), count);
        QCOMPARE(selector(w, main_window::keys::books)->count(), 66);

        // A window opened after the reset is filled from the whole catalogue again, not from the
        // range of the one before.
        range = open_range(w);
        QVERIFY(range);
        QCOMPARE(entries(selector(range, book1)), scripture::cleanlist(catalogue()));
    }

    // Escape leaves the range window as its close control does; in an open
    // list it only closes the list.
    void escape_closes_the_range_window_but_first_an_open_list()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // A range that is not the whole catalogue is needed here: if Escape acted like the reset
        // button, the files would change and the last check would notice.
        QVERIFY(narrow(w, "Exodus", "Jude"));
        const QStringList before = app::state().files;
        platform::Window *range = open_range(w);
        QVERIFY(range);
        // Keys go to the active window, so the range window has to be made active before any are
        // pressed.
        activate(top(range));

        QComboBox *start_book = selector(range, book1);
        start_book->setFocus(Qt::TabFocusReason);
        // Alt+Down is the key with which a Qt combo box opens its list.
        harness::press(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(start_book->view()->isVisible());
        harness::press(Qt::Key_Escape);
        QVERIFY(!start_book->view()->isVisible());
        QCOMPARE(settle(), 0); // the list closed; the window reported nothing
        QCOMPARE(app::state().window2, range);
        QVERIFY(!windows_titled(title).isEmpty());

        // The open list was a popup window of its own, so the range window is made active again
        // before the second Escape.
        activate(top(range));
        harness::press(Qt::Key_Escape);
        // This Escape does report an event, and the loop needs one turn to close the window and
        // let go of its handle.
        QVERIFY(turn());
        QVERIFY(!app::state().window2);
        QVERIFY(windows_titled(title).isEmpty());
        QCOMPARE(app::state().files, before);
    }

    // Return and keypad Enter press the button that has the focus, reached
    // with Tab from the ending-book selector, as in any dialog.
    void return_presses_the_focused_button_data()
    {
        // The number of Tab presses from the ending-book selector to the button: "set range" comes
        // next, the reset button after it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("set range, Return") << set_range << 1 << false;
        QTest::newRow("set range, keypad Enter") << set_range << 1 << true;
        QTest::newRow("reset to defuault, Return") << reset << 2 << false;
        QTest::newRow("reset to defuault, keypad Enter") << reset << 2 << true;
    }
    void return_presses_the_focused_button()
    {
        QFETCH(QString, button);
        QFETCH(int, tabs);
        QFETCH(bool, keypad);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // Three different ranges are in play: Exodus to Jude before, John to Jude chosen, and the
        // whole catalogue after a reset. The list at the end therefore tells which button acted,
        // or that none did.
        QVERIFY(narrow(w, "Exodus", "Jude"));
        platform::Window *range = open_range(w);
        QVERIFY(range);
        choose_range(range, "John", "Jude");

        activate(top(range));
        selector(range, book2)->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < tabs; ++i)
            harness::press(Qt::Key_Tab);
        // Checked before the key is pressed, so that a changed tab order fails here and not as a
        // puzzling wrong range below.
        QVERIFY(widget(range, button)->hasFocus());
        // Qt has separate key codes for the two keys: Key_Enter with the keypad modifier, and
        // Key_Return for the main one.
        if (keypad)
            harness::press(Qt::Key_Enter, Qt::KeypadModifier);
        else
            harness::press(Qt::Key_Return);
        // The one event is the button's press. The two choices made above must have left none
        // waiting.
        QCOMPARE(settle(), 1);
        QVERIFY(!app::state().window2);
        QVERIFY(windows_titled(title).isEmpty());
        QCOMPARE(app::state().files, button == set_range ? run("John", "Jude") : catalogue());
    }

    void choosing_and_closing_leaves_the_range()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(narrow(w, "Exodus", "Jude"));
        const QStringList before = app::state().files;
        platform::Window *range = open_range(w);
        QVERIFY(range);

        // Choosing one item at a time leaves both events in the queue, so that they can be counted
        // below.
        choose(selector(range, book1), "Matthew");
        choose(selector(range, book2), "John");
        QCOMPARE(settle(), 2); // a choice in a selector is an event that changes nothing
        QCOMPARE(app::state().files, before);
        QCOMPARE(app::state().window2, range);

        top(range)->close(); // the close control
        QVERIFY(turn());
        QVERIFY(!app::state().window2);
        QVERIFY(windows_titled(title).isEmpty());
        // Closing the range window must not close the main window with it.
        QCOMPARE(windows_titled("Versaloom").size(), 1);
        QCOMPARE(app::state().files, before);

        // "search range" opens a new window, with nothing chosen.
        range = open_range(w);
        QVERIFY(range);
        QCOMPARE(windows_titled(title).size(), 1);
        // The earlier choices of Matthew and John are not remembered: the new window starts empty,
        // with the lists of the range still in force.
        QCOMPARE(selector(range, book1)->currentIndex(), -1);
        QCOMPARE(selector(range, book2)->currentIndex(), -1);
        QCOMPARE(entries(selector(range, book1)), scripture::cleanlist(before));
    }

    // The range window's handle lets go of it however it is destroyed, not
    // only by the loop's closing.
    void its_handle_goes_with_the_window()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(open_range(w));
        QVERIFY(app::state().window2);
        // The windows are destroyed here without an event and without a turn of the loop, so the
        // handle must be cleared by the destruction itself. Otherwise window2 would point at a
        // window that no longer exists.
        platform::close_all_windows();
        QVERIFY(windows_titled("select range to search").isEmpty());
        QVERIFY(!app::state().window2);
    }

    // Shows that the modality is real. The same input is tried twice, with the range window open
    // and after it is closed; the second try shows that the first failed because of the window and
    // not because the clicks missed.
    void the_main_window_takes_no_input_while_it_is_open()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QWidget *main_window = top(w);
        QWidget *button = widget(w, main_window::keys::search);
        QLineEdit *box = line(w, main_window::keys::search_box);
        // Near the left edge: on a small screen the first row is squeezed and
        // its neighbours overlap the right part of each element.
        auto spot = [&](QWidget *target) {
            // Four pixels from the left edge, at half height. childAt then confirms that the
            // target is the topmost child there, and (-1, -1) reports that something covers it.
            const QPoint at = target->mapTo(main_window, QPoint(4, target->height() / 2));
            return main_window->childAt(at) == target ? at : QPoint(-1, -1);
        };

        // Input as the window system delivers it: a click on SEARCH, a click
        // into the search box, a letter, Return.
        auto try_input = [&] {
            // The input goes to the QWindow and not to the widgets. Events that QTest sends to a
            // widget are delivered to it directly and would get past the modal window.
            QWindow *handle = main_window->windowHandle();
            QTest::mouseClick(handle, Qt::LeftButton, {}, spot(button));
            QTest::mouseClick(handle, Qt::LeftButton, {}, spot(box));
            QTest::keyClick(handle, 'g');
            QTest::keyClick(handle, Qt::Key_Return);
        };
        // Without this check, clicks on a covered spot would hit nothing, and the test for "no
        // input" would pass without proving anything.
        QVERIFY(spot(button) != QPoint(-1, -1) && spot(box) != QPoint(-1, -1));

        platform::Window *range = open_range(w);
        QVERIFY(range);
        try_input();
        // Neither an event nor any text may have arrived: the click on SEARCH, the letter and
        // Return were all held back.
        QVERIFY(!platform::event_pending());
        QCOMPARE(box->text(), QString());

        top(range)->close();
        QVERIFY(turn());
        // The same input reaches the main window once the range window is gone
        // and the window manager has given the main window back its focus.
        main_window->activateWindow();
        // Activation is left to the window system and may take a while, and keys sent before it is
        // done could be lost.
        QVERIFY(QTest::qWaitForWindowActive(main_window));
        try_input();
        QCOMPARE(box->text(), QStringLiteral("g"));
        QStringList events;
        // Reads the queue without dispatching, so no search runs. An event without a name becomes
        // an empty string and would fail the comparison.
        while (platform::event_pending())
            events.append(platform::wait_for_event().event.value_or(QString()));
        // Four inputs give three events: the click on SEARCH, the letter typed in the box, and
        // Return, which reports the same key as SEARCH. The click into the box only moves the
        // focus.
        QCOMPARE(events, (QStringList{main_window::keys::search, main_window::keys::search_box, main_window::keys::search}));
    }

    // Letter case and underscores are forgiven when a name is looked up. A misspelling or a
    // trailing space is not, nor is a book outside the range in force.
    void names_the_lists_do_not_offer_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("first");      // the first book of the range set; empty: refused
        QTest::addColumn<QString>("named");      // what the refusal names
        QTest::newRow("misspelt") << "Mathew"
                                  << "Revelation" << QString() << "\"Mathew\"";
        // The space is not trimmed, and the quotes in the message make it visible to the reader.
        QTest::newRow("a space after") << "Matthew"
                                       << "Revelation " << QString() << "\"Revelation \"";
        QTest::newRow("outside the range") << "Genesis"
                                           << "Jude" << QString() << "\"Genesis\"";
        QTest::newRow("another letter case") << "matthew"
                                             << "JUDE"
                                             << "Matthew" << QString();
        QTest::newRow("underscores between words") << "First_Corinthians"
                                                   << "Jude"
                                                   << "First Corinthians" << QString();
    }
    void names_the_lists_do_not_offer()
    {
        // The selectors let the user only choose from their lists, so these
        // texts come in an event made here.
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, first);
        QFETCH(QString, named);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // Leaves out Genesis, so that a real book that is not in the current range can be tried as
        // well as names that are no book at all.
        QVERIFY(narrow(w, "Exodus", "Revelation"));
        const QStringList before = app::state().files;
        platform::Window *range = open_range(w);
        QVERIFY(range);

        PopupAnswerer answer;
        // The event has the shape the window would send: the window, the key of the button
        // pressed, and the text of each selector under its key.
        const platform::Event made{range, set_range, {{book1, from}, {book2, to}}};
        // dispatch handles the event at once, without the queue. It returns true for a refusal as
        // well, so the outcome has to be read from the popups and the state.
        QVERIFY(app::dispatch(made));
        if (!first.isEmpty()) {
            QVERIFY(answer.popups().isEmpty());
            // Each accepted row ends with Jude in some spelling, so only the first book has to
            // come from the data.
            QCOMPARE(app::state().files, run(first, "Jude"));
            QVERIFY(!app::state().window2);
        } else {
            QCOMPARE(answer.popups().size(), 1);
            QVERIFY2(answer.popups().first().text.contains(named), qPrintable(answer.popups().first().text));
            QCOMPARE(app::state().files, before);
            QCOMPARE(app::state().window2, range);
        }
    }

    // The function takes display names and a list of file names and returns the part between them.
    // When the names do not give a range it returns the list unchanged, so from the result alone a
    // caller cannot tell a refusal from a choice of the whole list.
    void setsearchrange_data()
    {
        QTest::addColumn<QString>("startbook");
        QTest::addColumn<QString>("endbook");
        QTest::addColumn<QStringList>("listoffiles");
        QTest::addColumn<QStringList>("expected");
        // A short list in which positions differ from the catalogue's: First Corinthians is at 1
        // here. Positions taken from the whole catalogue would fall outside these four entries.
        const QStringList letters = {"romans.txt", "first_corinthians.txt", "second_corinthians.txt", "galatians.txt"};
        QTest::newRow("positions within the list given")
            << "First Corinthians"
            << "Second Corinthians" << letters << QStringList{"first_corinthians.txt", "second_corinthians.txt"};
        QTest::newRow("the whole list") << "Romans"
                                        << "Galatians" << letters << letters;
        QTest::newRow("one book") << "Galatians"
                                  << "Galatians" << letters << QStringList{"galatians.txt"};
        // Romans is at 1 and 3, Galatians at 2 and 4. The first of each gives positions 1 to 2, so
        // two files and not four.
        QTest::newRow("the first occurrence counts")
            << "Romans"
            << "Galatians" << QStringList{"acts.txt", "romans.txt", "galatians.txt", "romans.txt", "galatians.txt"}
            << QStringList{"romans.txt", "galatians.txt"};
        QTest::newRow("out of order: the list as it was") << "Galatians"
                                                          << "Romans" << letters << letters;
        QTest::newRow("not in the list: the list as it was") << "Genesis"
                                                             << "Romans" << letters << letters;
    }
    void setsearchrange()
    {
        QFETCH(QString, startbook);
        QFETCH(QString, endbook);
        QFETCH(QStringList, listoffiles);
        QFETCH(QStringList, expected);
        // A copy from before the call, to show afterwards that the caller's list was not changed.
        const QStringList given = listoffiles;
        QCOMPARE(keyword_search::setsearchrange(startbook, endbook, listoffiles), expected);
        QCOMPARE(listoffiles, given);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The class is declared in a .cpp file, so its moc
// output has to be included here for its slots to be known.
QTEST_MAIN(Range)
#include "test_range.moc"
