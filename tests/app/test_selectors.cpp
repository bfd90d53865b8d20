// The five drop-down lists (book, chapter and verse in the main window, the
// range window's two) as the keyboard and the eye meet them: a choice made
// with Return in an open list, and the rows an open list shows.

#include "app/home.h"
#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/range.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace harness;

namespace {

// Psalms with all 150 chapters, Psalm 119 with its 176 verses: more entries
// than any open list shows at once.
QByteArray psalms()
{
    QByteArray text;
    for (int chapter = 1; chapter <= 150; ++chapter) {
        const int verses = chapter == 119 ? 176 : 2;
        for (int verse = 1; verse <= verses; ++verse)
            text += QByteArray::number(chapter) + ':' + QByteArray::number(verse) + " A verse of the psalms.\n";
    }
    return text;
}

// "exit()" searched ends the program with status 0, which would pass the
// test run in silence; while this is set, such an end fails it loudly.
bool g_must_not_end = false;

void fail_on_unexpected_end()
{
    if (g_must_not_end) {
        std::fputs("FAIL: the program ended: a search of \"exit()\" ran\n", stderr);
        std::fflush(stderr);
        _exit(1);
    }
}

struct MustNotEnd {
    MustNotEnd() { g_must_not_end = true; }
    ~MustNotEnd() { g_must_not_end = false; }
};

// Brings the program to the point where the list `which` has entries and
// gives it: the book list at once, the chapter list after Psalms was chosen,
// the verse list after Psalm 119, the range window's lists once it is open.
QComboBox *reach(platform::Window *w, const QString &which)
{
    if (which == main_window::keys::books)
        return selector(w, main_window::keys::books);
    if (which == main_window::keys::chapters || which == main_window::keys::verses) {
        choose(selector(w, main_window::keys::books), QStringLiteral("Psalms"));
        settle();
        if (which == main_window::keys::verses) {
            choose(selector(w, main_window::keys::chapters), QStringLiteral("119"));
            settle();
        }
        return selector(w, which);
    }
    choose_menu_item(widget(w, main_window::keys::search_box), QStringLiteral("search range"));
    settle();
    platform::Window *range = app::state().window2;
    if (!range)
        qFatal("the range window did not open");
    activate(platform::widget_of(range));
    return selector(range, which);
}

} // namespace

class Selectors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::atexit(fail_on_unexpected_end); }

    void return_in_an_open_list_only_chooses_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("chosen");
        const QList<std::pair<QString, QString>> lists = {
            {main_window::keys::books, "Exodus"}, // from "Genesis", shown at start
            // Nothing shown: the list opens on its first entry.
            {main_window::keys::chapters, "2"},
            {main_window::keys::verses, "2"},
            {range_window::keys::start, "Exodus"},
            {range_window::keys::end, "Exodus"},
        };
        for (const auto &[list, chosen] : lists) {
            QTest::addRow("%s, Return", qPrintable(list)) << list << false << chosen;
            QTest::addRow("%s, keypad Enter", qPrintable(list)) << list << true << chosen;
        }
    }
    void return_in_an_open_list_only_chooses()
    {
        QFETCH(QString, list);
        QFETCH(bool, keypad);
        QFETCH(QString, chosen);
        Folder folder;
        write_small_bible(folder, {{book_file("Psalms"), psalms()}});
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        box->setFocus();
        type(box, QStringLiteral("exit()"));
        settle();
        QComboBox *selector = reach(w, list);
        const QString count = line(w, main_window::keys::count)->text();
        const QString result = result_of(w);

        MustNotEnd guard;
        activate(selector->window());
        selector->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(selector->view()->isVisible());
        press(Qt::Key_Down);
        if (keypad)
            press(Qt::Key_Enter, Qt::KeypadModifier);
        else
            press(Qt::Key_Return);
        QVERIFY(!selector->view()->isVisible());
        QCOMPARE(settle(), 1); // the choice, and nothing after it

        QCOMPARE(selector->currentText(), chosen);
        QCOMPARE(line(w, main_window::keys::count)->text(), count);
        QVERIFY(app::state().multiple_results.isEmpty());
        QCOMPARE(box->text(), QStringLiteral("exit()"));
        if (list == main_window::keys::books)
            QCOMPARE(result_of(w), QString::fromUtf8(folder.read(book_file("Exodus"))));
        else if (list == main_window::keys::chapters)
            QCOMPARE(result_of(w), QStringLiteral("2:1 A verse of the psalms.\n2:2 A verse of the psalms.\n"));
        else if (list == main_window::keys::verses)
            QCOMPARE(result_of(w), QStringLiteral("119:2 A verse of the psalms.\n"));
        else {
            QCOMPARE(result_of(w), result);
            QVERIFY(app::state().window2); // a choice alone leaves the range window open
            QCOMPARE(app::state().files.size(), 66);
        }
    }

    void return_outside_an_open_list_searches_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("search box, Return") << main_window::keys::search_box << false;
        QTest::newRow("search box, keypad Enter") << main_window::keys::search_box << true;
        QTest::newRow("closed book selector") << main_window::keys::books << false;
        QTest::newRow("result area") << main_window::keys::result << false;
    }
    void return_outside_an_open_list_searches()
    {
        QFETCH(QString, focus);
        QFETCH(bool, keypad);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        type(box, QStringLiteral("only verse"));
        settle();
        activate(platform::widget_of(w));
        widget(w, focus)->setFocus(Qt::TabFocusReason);
        if (keypad)
            press(Qt::Key_Enter, Qt::KeypadModifier);
        else
            press(Qt::Key_Return);
        QCOMPARE(settle(), 1);
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("66 results found for 'only verse'"));
    }

    void open_lists_show_their_rows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rows");
        QTest::newRow("book selector") << main_window::keys::books << 10;
        QTest::newRow("chapter selector, Psalms") << main_window::keys::chapters << 7;
        QTest::newRow("verse selector, Psalm 119") << main_window::keys::verses << 7;
        QTest::newRow("starting-book selector") << range_window::keys::start << 5;
        QTest::newRow("ending-book selector") << range_window::keys::end << 5;
    }
    void open_lists_show_their_rows()
    {
        QFETCH(QString, list);
        QFETCH(int, rows);
        Folder folder;
        write_small_bible(folder, {{book_file("Psalms"), psalms()}});
        platform::Window *w = start();
        QComboBox *selector = reach(w, list);
        QVERIFY(selector->count() > rows);

        QTest::mouseClick(selector, Qt::LeftButton);
        QAbstractItemView *view = selector->view();
        QVERIFY(view->isVisible());
        // The part of the list the user sees: its viewport, as far as the
        // screen shows it.
        const QRect viewport(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
        const QRect seen = viewport.intersected(selector->screen()->geometry());
        int shown = 0;
        for (int i = 0; i < selector->count(); ++i) {
            const QRect item = view->visualRect(view->model()->index(i, 0)).translated(viewport.topLeft());
            if (item.isValid() && item.top() >= seen.top() && item.bottom() <= seen.bottom() && item.intersects(seen))
                ++shown;
        }
        QCOMPARE(shown, rows);
        // The rest is there to scroll to.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        selector->hidePopup();
        QVERIFY(!platform::event_pending());
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Selectors selectors;
    return QTest::qExec(&selectors, argc, argv);
}

#include "test_selectors.moc"
