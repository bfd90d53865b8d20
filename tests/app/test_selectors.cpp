// The five drop-down lists (book, chapter and verse in the main window, the
// range window's two) as the keyboard, the wheel and the eye meet them: a
// choice made with Return in an open list, the rows an open list shows and
// the one it shows current, the wheel, and the names a closed list shows.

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
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>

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

// A book of that many chapters, two verses each.
QByteArray book_of(int chapters)
{
    QByteArray text;
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        const QByteArray c = QByteArray::number(chapter);
        text += c + ":1 Chapter " + c + ", first verse.\n" + c + ":2 Chapter " + c + ", second verse.\n";
    }
    return text;
}

// Notches of the mouse wheel (positive: away from the user) with the pointer
// over `over`, delivered to its window as the platform delivers them, so
// that the toolkit picks the widget under the pointer and decides on the
// focus as it does for a user's wheel.
void wheel(QWidget *over, int notches)
{
    QWidget *top = over->window();
    const QPoint centre = over->rect().center();
    QWheelEvent event(QPointF(over->mapTo(top, centre)), QPointF(over->mapToGlobal(centre)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(top->windowHandle(), &event);
}

// Pixels of the rect of `image` in the highlight colour, or near it: the
// style shades the highlight a little.
int highlighted_in(const QImage &image, const QRect &rect, const QPalette &palette)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            found += qAbs(pixel.red() - highlight.red()) <= 16 && qAbs(pixel.green() - highlight.green()) <= 16
                     && qAbs(pixel.blue() - highlight.blue()) <= 16;
        }
    }
    return found;
}

// How wide the ink of a text is, in `image` within `rect`: from its first to
// its last column that holds a pixel at most half as light as the same pixel
// of `ground`, the same place without the text.
int ink_width(const QImage &image, const QImage &ground, const QRect &rect)
{
    int left = rect.right() + 1, right = rect.left() - 1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) * 2 <= qGray(ground.pixel(x, y))) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

// The width of the ink of `text` drawn whole, in `font`, black on white.
int whole_ink_width(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 40, metrics.height() + 10);
    QImage ground(size, QImage::Format_RGB32);
    ground.fill(Qt::white);
    QImage drawn = ground;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 5 + metrics.ascent(), text);
    painter.end();
    return ink_width(drawn, ground, QRect(QPoint(0, 0), size));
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
        QVERIFY(keyword_search::multiple_results(app::state().latest).isEmpty());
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
        QTest::newRow("clear button") << main_window::keys::clear << false;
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

    // The wheel over a selector that does not have the keyboard focus makes
    // no choice, nor takes the focus; a focused one still steps, by keys and
    // by the wheel, and each step is a choice from the list.
    void the_wheel_steps_only_a_focused_selector()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        box->setFocus();
        type(box, QStringLiteral("only verse"));
        press(Qt::Key_Return);
        settle();
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("66 results found for 'only verse'"));
        const QString hits = result_of(w);

        QComboBox *books = selector(w, main_window::keys::books);
        for (int notches : {-1, -1, -1, 1})
            wheel(books, notches);
        QCOMPARE(settle(), 0);
        QCOMPARE(books->currentText(), QStringLiteral("Genesis"));
        QCOMPARE(result_of(w), hits);
        QVERIFY(box->hasFocus());

        books->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);
        QCOMPARE(settle(), 1);
        QCOMPARE(books->currentText(), QStringLiteral("Exodus"));
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read(book_file("Exodus"))));
        press('R');
        QCOMPARE(settle(), 1);
        QCOMPARE(books->currentText(), QStringLiteral("Ruth"));
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read(book_file("Ruth"))));
        wheel(books, -1);
        QCOMPARE(settle(), 1);
        QCOMPARE(books->currentText(), QStringLiteral("First Samuel"));
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read(book_file("First Samuel"))));
    }

    // An open list always shows one current row, highlighted, and Return
    // chooses it: the chosen entry, or the first when nothing is chosen.
    void an_open_list_has_a_current_row_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("chapters, none chosen yet") << main_window::keys::chapters << "nothing" << 0 << "1";
        QTest::newRow("chapters, after a list left with Escape at 25")
            << main_window::keys::chapters << "escaped" << 0 << "1";
        QTest::newRow("chapters, chapter 5 chosen") << main_window::keys::chapters << "chosen" << 4 << "5";
        QTest::newRow("starting book, none chosen yet") << range_window::keys::start << "nothing" << 0 << "Genesis";
    }
    void an_open_list_has_a_current_row()
    {
        QFETCH(QString, list);
        QFETCH(QString, before);
        QFETCH(int, row);
        QFETCH(QString, chosen);
        Folder folder;
        write_small_bible(folder, {{book_file("Exodus"), book_of(40)}, {book_file("Leviticus"), book_of(27)}});
        platform::Window *w = start();
        QComboBox *selector = nullptr;
        if (list == main_window::keys::chapters) {
            choose(harness::selector(w, main_window::keys::books), QStringLiteral("Exodus"));
            settle();
            selector = harness::selector(w, list);
            if (before == "escaped") {
                selector->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Down, Qt::AltModifier);
                QVERIFY(selector->view()->isVisible());
                press('2');
                press('5');
                press(Qt::Key_Escape);
                QVERIFY(!selector->view()->isVisible());
                QCOMPARE(settle(), 0);
                choose(harness::selector(w, main_window::keys::books), QStringLiteral("Leviticus"));
                settle();
            } else if (before == "chosen") {
                choose(selector, QStringLiteral("5"));
                settle();
            }
        } else {
            selector = reach(w, list);
        }

        activate(selector->window());
        selector->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *view = selector->view();
        QVERIFY(view->isVisible());
        const QImage seen = view->viewport()->grab().toImage();
        const QRect viewport = view->viewport()->rect();
        int highlighted_rows = 0;
        for (int i = 0; i < selector->count(); ++i) {
            const QRect item = view->visualRect(view->model()->index(i, 0)).intersected(viewport);
            if (item.isEmpty())
                continue;
            const bool highlighted = highlighted_in(seen, item, view->palette()) * 2 > item.width() * item.height();
            highlighted_rows += highlighted;
            if (i == row)
                QVERIFY2(highlighted && item.height() >= view->sizeHintForRow(i),
                         "the current row is not shown highlighted");
        }
        QCOMPARE(highlighted_rows, 1);

        press(Qt::Key_Return);
        QVERIFY(!view->isVisible());
        QCOMPARE(settle(), 1);
        QCOMPARE(selector->currentText(), chosen);
        if (list == main_window::keys::chapters) {
            const QString book = before == "escaped" ? QStringLiteral("Leviticus") : QStringLiteral("Exodus");
            QCOMPARE(selector->count(), before == "escaped" ? 27 : 40);
            QCOMPARE(result_of(w),
                     QStringLiteral("%1:1 Chapter %1, first verse.\n%1:2 Chapter %1, second verse.\n").arg(chosen));
            QCOMPARE(app::state().combo, std::optional<QString>(book));
        }
    }

    // A closed selector shows the chosen name whole, the longest included.
    void every_book_name_shows_whole_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("book selector") << main_window::keys::books;
        QTest::newRow("starting-book selector") << range_window::keys::start;
        QTest::newRow("ending-book selector") << range_window::keys::end;
    }
    void every_book_name_shows_whole()
    {
        QFETCH(QString, list);
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QComboBox *selector = reach(w, list);
        platform::Window *window = list == main_window::keys::books ? w : app::state().window2;
        platform::set_shown(window, list, QVariant());
        const QImage ground = selector->grab().toImage();
        QStyleOptionComboBox option;
        option.initFrom(selector);
        option.editable = false;
        option.frame = true;
        const QRect field =
            selector->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, selector);

        for (int i = 0; i < selector->count(); ++i) {
            const QString name = selector->itemText(i);
            choose(selector, name);
            settle();
            QCOMPARE(selector->currentText(), name);
            const int shown = ink_width(selector->grab().toImage(), ground, field);
            const int whole = whole_ink_width(name, selector->font());
            QVERIFY2(shown >= whole - 1,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels shown").arg(name).arg(shown).arg(whole)));
        }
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
