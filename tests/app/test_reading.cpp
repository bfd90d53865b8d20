// Reading as readers do, in the real main window: every new text in the
// result area starts at its top (the hits "back to the hits" brings back
// come where they were left, as test_hit_navigation shows), the next and
// previous chapter from the result area's menu and keys, and a reference
// typed into the search box and gone to.

#include "app/state.h"
#include "platform/area_text.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

using namespace harness;
using scripture::results_file::name;

namespace {

QByteArray numbered(int chapter, int verses, const QByteArray &text)
{
    QByteArray lines;
    for (int v = 1; v <= verses; ++v)
        lines += QByteArray::number(chapter) + ':' + QByteArray::number(v) + ' ' + text + ", verse "
                 + QByteArray::number(v) + ".\n";
    return lines;
}

// "the" stands in every line of Psalms, whose first chapter alone makes a
// text long enough to come into the area in steps; "love" in a chapter of
// First John of some screens, taken in at once.
const QList<QPair<QString, QByteArray>> reading_books = {
    {"psalms.txt", numbered(1, 2200, "Blessed is the man that walketh not in the counsel of the ungodly")
                       + numbered(2, 3, "Why do the heathen rage")},
    {"first_john.txt", numbered(1, 3, "That which was from the beginning")
                           + numbered(4, 300, "Beloved, let us love one another: for love is of God")},
};

QPlainTextEdit *result(platform::Window *w)
{
    return area(w, main_window::keys::result);
}

// The position, in the text the area was given, of the first character the
// user sees at the top of the area (half a line down: the very top may show
// a sliver of the line above).
qsizetype top_in_view(platform::Window *w)
{
    QPlainTextEdit *area = result(w);
    const int shown = area->cursorForPosition(QPoint(4, area->fontMetrics().height() / 2)).position();
    const QList<qsizetype> inserted = platform::internal::inserted_breaks(result_area(w));
    return shown - (std::lower_bound(inserted.cbegin(), inserted.cend(), shown) - inserted.cbegin());
}

// The line of the area's text that holds `at`.
QString line_at(const QString &text, qsizetype at)
{
    const qsizetype start = at > 0 ? text.lastIndexOf(u'\n', at - 1) + 1 : 0;
    const qsizetype end = text.indexOf(u'\n', at);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The keyboard in the result area, and Ctrl+End: the reader goes to the end
// of what it shows.
void to_the_end(platform::Window *w)
{
    activate(platform::widget_of(w));
    result(w)->setFocus();
    QTest::keyClick(result(w), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    const QScrollBar *bar = result(w)->verticalScrollBar();
    QVERIFY2(bar->value() > bar->maximum() / 2, "the text is not scrolled to its end");
}

// A book of `chapters` chapters, each of `verses` verses but those given.
QByteArray book_of(int chapters, int verses, const QList<QPair<int, int>> &others = {})
{
    QByteArray text;
    for (int c = 1; c <= chapters; ++c) {
        int n = verses;
        for (const auto &other : others) {
            if (other.first == c)
                n = other.second;
        }
        text += numbered(c, n, "A verse of chapter " + QByteArray::number(c));
    }
    return text;
}

// Books of as many chapters as the real ones, for the steps from chapter to
// chapter and the references; the rest of the small Bible has two chapters
// a book.
const QList<QPair<QString, QByteArray>> reading_order_books = {
    {"genesis.txt", book_of(50, 3)},
    {"psalms.txt", book_of(150, 4, {{119, 176}})},
    {"song_of_solomon.txt", book_of(8, 17)},
    {"john.txt", book_of(21, 30, {{3, 36}})},
    {"first_corinthians.txt", book_of(16, 13)},
    {"first_john.txt", book_of(5, 21)},
    {"jude.txt", book_of(1, 25)},
    {"revelation.txt", book_of(22, 21)},
};

// The lines of chapter `chapter` of a book's text.
QString chapter_of(const QByteArray &book, int chapter)
{
    QString lines;
    const QString prefix = QString::number(chapter) + u':';
    for (const QString &line : QString::fromUtf8(book).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(prefix))
            lines += line + u'\n';
    }
    return lines;
}

QByteArray book_text(const QString &display_name)
{
    const QString file = book_file(display_name);
    for (const auto &book : reading_order_books) {
        if (book.first == file)
            return book.second;
    }
    const QByteArray n = QByteArray::number(BibleFileNames::files().indexOf(file) + 1);
    return "1:1 Book " + n + " chapter one, first verse.\n1:2 Book " + n + " chapter one, second verse.\n2:1 Book " + n
           + " chapter two, only verse.\n";
}

QString shown(QComboBox *box)
{
    return box->currentIndex() < 0 ? QStringLiteral("<nothing>") : box->currentText();
}

// The selectors, the current book and chapter, and the result area's text:
// all that a book and a chapter choice set.
QString snapshot(platform::Window *w)
{
    QStringList parts;
    for (const QString &key : {main_window::keys::books, main_window::keys::chapters, main_window::keys::verses}) {
        QComboBox *box = selector(w, key);
        parts << key + " offers " + QString::number(box->count()) + " shows " + shown(box);
    }
    const app::State &s = app::state();
    parts << "combo " + s.combo.value_or("<none>") << "fileFromUser " + s.fileFromUser.value_or("<none>")
          << "chapterFromUser " + (s.chapterFromUser ? QString::number(*s.chapterFromUser) : "<none>")
          << "result " + result_of(w);
    return parts.join(u'\n');
}

struct Item {
    QString text;
    bool enabled = false;
};

// Opens the result area's menu with a right-click in its middle and
// chooses `item` when the menu offers it enabled, else closes the menu
// without a choice. Gives the items as offered.
QList<Item> use_menu(QWidget *target, const QString &item)
{
    struct Watcher : QObject {
        QList<Item> offered;
        QString item;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu || e->type() != QEvent::Show)
                return false;
            // "original word" has tests of its own.
            for (QAction *a : menu->actions())
                if (a->text() != main_window::menu_items::original_word)
                    offered.append({a->text(), a->isEnabled()});
            QMetaObject::invokeMethod(
                menu,
                [menu, this] {
                    for (QAction *a : menu->actions()) {
                        if (a->text() == item && a->isEnabled()) {
                            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                            return;
                        }
                    }
                    menu->close();
                },
                Qt::QueuedConnection);
            return false;
        }
    } watcher;
    watcher.item = item;
    QWidget *receiver = target;
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(target))
        receiver = scroll->viewport();
    const QPoint at = receiver->rect().center();
    qApp->installEventFilter(&watcher);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    qApp->removeEventFilter(&watcher);
    return watcher.offered;
}

bool offered_enabled(const QList<Item> &items, const QString &text)
{
    for (const Item &i : items) {
        if (i.text == text)
            return i.enabled;
    }
    return false;
}

// Counts the presses of Page Up and Page Down that reach a widget.
struct PagePresses : QObject {
    int seen = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            seen += key == Qt::Key_PageDown || key == Qt::Key_PageUp;
        }
        return false;
    }
};

} // namespace

class Reading : public QObject {
    Q_OBJECT

private slots:
    // The hits of "the" scrolled to their end, then a new text: the user sees
    // its first line at the top, whatever it is and however it comes in.
    void every_new_text_starts_at_its_top_data()
    {
        QTest::addColumn<QString>("then"); // what the reader does next
        QTest::addColumn<QString>("first_line");
        const QString psalm = "1:1 Blessed is the man that walketh not in the counsel of the ungodly, verse 1.";
        // clang-format off
        QTest::newRow("a search whose hits come at once") << "search love" << "First John";
        QTest::newRow("a search whose hits come in steps") << "search the" << "Psalms";
        QTest::newRow("a long book") << "book Psalms" << psalm;
        QTest::newRow("a long chapter") << "chapter Psalms 1" << psalm;
        QTest::newRow("a chapter of some screens") << "chapter First John 4"
                                                   << "4:1 Beloved, let us love one another: for love is of God, verse 1.";
        QTest::newRow("the whole text") << "home" << "Genesis";
        // clang-format on
    }
    void every_new_text_starts_at_its_top()
    {
        QFETCH(QString, then);
        QFETCH(QString, first_line);
        Folder folder;
        write_small_bible(folder, reading_books);
        platform::Window *w = start();
        QVERIFY(search(w, QStringLiteral("the")));
        to_the_end(w);
        if (QTest::currentTestFailed())
            return;

        const QStringList words = then.split(u' ');
        if (words[0] == "search") {
            QVERIFY(search(w, words[1]));
        } else if (words[0] == "home") {
            QVERIFY(act(folder, [&] { QTest::mouseClick(widget(w, main_window::keys::home), Qt::LeftButton); }));
        } else {
            const QString book = words.mid(1, words[0] == "book" ? -1 : words.size() - 2).join(u' ');
            QVERIFY(pick(folder, w, main_window::keys::books, book));
            if (words[0] == "chapter") {
                to_the_end(w);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(pick(folder, w, main_window::keys::chapters, words.last()));
            }
        }
        until_painted(w);
        const QScrollBar *bar = result(w)->verticalScrollBar();
        QCOMPARE(top_in_view(w), 0);
        QCOMPARE(line_at(result_of(w), top_in_view(w)), first_line);
        QCOMPARE(bar->value(), 0);
    }

    // "next chapter" and "previous chapter", from the result area's menu or
    // with Ctrl+Page Down and Ctrl+Page Up in it, lead where choosing that
    // book and chapter in the selectors leads, across the ends of books;
    // where there is no such chapter the item is disabled and its key does
    // nothing.
    void the_next_and_previous_chapter_data()
    {
        // "book B", "chapter B C", "verse B C V"; "home", "search KEY" after Genesis 2
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("book"); // where it leads; empty: nowhere, the item disabled
        QTest::addColumn<int>("chapter");
        struct Row {
            const char *name, *from;
            bool next;
            const char *book;
            int chapter;
        };
        const Row rows[] = {
            {"into the next book", "chapter Genesis 50", true, "Exodus", 1},
            {"back into the book before", "chapter Exodus 1", false, "Genesis", 50},
            {"on in a book", "chapter Psalms 119", true, "Psalms", 120},
            {"back in a book", "chapter Psalms 119", false, "Psalms", 118},
            {"none before the first chapter", "chapter Genesis 1", false, "", 0},
            {"none after the last", "chapter Revelation 22", true, "", 0},
            {"a book's chapter 1 is the next from the book", "book Psalms", true, "Psalms", 1},
            {"the book before's last is the previous from a book", "book Exodus", false, "Genesis", 50},
            {"none before the first book", "book Genesis", false, "", 0},
            {"the next from a verse", "verse Genesis 50 2", true, "Exodus", 1},
            {"the previous from a verse", "verse John 3 16", false, "John", 2},
            {"not from the whole text", "home", true, "", 0},
            {"not from the hits", "search verse", false, "", 0},
        };
        for (const Row &row : rows) {
            for (const bool by_key : {false, true}) {
                QTest::addRow("%s, %s", row.name, by_key ? "by key" : "from the menu")
                    << QString::fromLatin1(row.from) << row.next << QString::fromLatin1(row.book) << row.chapter;
            }
        }
    }
    void the_next_and_previous_chapter()
    {
        QFETCH(QString, from);
        QFETCH(bool, next);
        QFETCH(QString, book);
        QFETCH(int, chapter);
        const bool by_key = QString::fromLatin1(QTest::currentDataTag()).endsWith("by key");
        Folder folder;
        write_small_bible(folder, reading_order_books);
        platform::Window *w = start();

        // Where the reader is, by the selectors.
        QStringList words = from.split(u' ');
        const QString kind = words.takeFirst();
        if (kind == "home" || kind == "search") {
            // A chapter with chapters on either side, and then another text.
            QVERIFY(pick(folder, w, main_window::keys::books, QStringLiteral("Genesis")));
            QVERIFY(pick(folder, w, main_window::keys::chapters, QStringLiteral("2")));
        }
        if (kind == "home") {
            QVERIFY(act(folder, [&] { QTest::mouseClick(widget(w, main_window::keys::home), Qt::LeftButton); }));
        } else if (kind == "search") {
            QVERIFY(search(w, words.first()));
        } else {
            const int numbers = kind == "book" ? 0 : kind == "chapter" ? 1 : 2;
            QVERIFY(pick(folder, w, main_window::keys::books, words.mid(0, words.size() - numbers).join(u' ')));
            if (numbers >= 1)
                QVERIFY(pick(folder, w, main_window::keys::chapters, words[words.size() - numbers]));
            if (numbers == 2)
                QVERIFY(pick(folder, w, main_window::keys::verses, words.last()));
        }
        const QString before = snapshot(w);

        const QString item = next ? main_window::menu_items::next_chapter : main_window::menu_items::previous_chapter;
        const QList<Item> offered = use_menu(result(w), QString());
        QCOMPARE(offered.size(), 7);
        QCOMPARE(offered[5].text, main_window::menu_items::next_chapter);
        QCOMPARE(offered[6].text, main_window::menu_items::previous_chapter);
        QCOMPARE(offered_enabled(offered, item), !book.isEmpty());

        PagePresses presses;
        result(w)->installEventFilter(&presses);
        result(w)->viewport()->installEventFilter(&presses);
        if (by_key || book.isEmpty()) {
            // The key works (or does nothing) whatever the menu said, with
            // the keyboard in the result area, where Page Down scrolls.
            QVERIFY(act(folder, [&] {
                activate(platform::widget_of(w));
                result(w)->setFocus();
                press(next ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
            }));
            QCOMPARE(presses.seen, 0);
        } else {
            QVERIFY(act(folder, [&] { use_menu(result(w), item); }));
        }
        if (book.isEmpty()) {
            QCOMPARE(snapshot(w), before);
            return;
        }
        QCOMPARE(selector(w, main_window::keys::books)->currentText(), book);
        QCOMPARE(selector(w, main_window::keys::chapters)->currentText(), QString::number(chapter));
        QCOMPARE(result_of(w), chapter_of(book_text(book), chapter));
        until_painted(w);
        QCOMPARE(top_in_view(w), 0);
        QCOMPARE(result(w)->verticalScrollBar()->value(), 0);

        // As the selectors would have it.
        const QString stepped = snapshot(w);
        QVERIFY(pick(folder, w, main_window::keys::books, book));
        QVERIFY(pick(folder, w, main_window::keys::chapters, QString::number(chapter)));
        QCOMPARE(stepped, snapshot(w));
        QCOMPARE(folder.read(name).isEmpty(), false); // the chapter went by the scratch file
    }

    // "go to" in the search box's menu, or Ctrl+L, shows the reference the
    // box holds as the book, chapter and verse choices would; what it cannot
    // read, or the text has not, a popup names, and nothing changes.
    void a_reference_is_gone_to_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("book"); // shown; empty: a popup instead
        QTest::addColumn<int>("chapter");  // 0: the whole book
        QTest::addColumn<int>("first");    // the verses selected; 0: none
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("popup");
        // clang-format off
        QTest::newRow("a verse") << "John 3:16" << "John" << 3 << 16 << 16 << "";
        QTest::newRow("a verse, abbreviated") << "jn 3:16" << "John" << 3 << 16 << 16 << "";
        QTest::newRow("a run of verses") << "Song of Solomon 2:1-4" << "Song Of Solomon" << 2 << 1 << 4 << "";
        QTest::newRow("a chapter") << "Ps 23" << "Psalms" << 23 << 0 << 0 << "";
        QTest::newRow("a numbered book's chapter") << "1 Cor 13" << "First Corinthians" << 13 << 0 << 0 << "";
        QTest::newRow("a verse of a long chapter") << "Psalm 119:105" << "Psalms" << 119 << 105 << 105 << "";
        QTest::newRow("a Roman number") << "I John 4:8" << "First John" << 4 << 8 << 8 << "";
        QTest::newRow("a verse of a book of one chapter") << "Jude 5" << "Jude" << 1 << 5 << 5 << "";
        QTest::newRow("a book") << "genesis" << "Genesis" << 0 << 0 << 0 << "";
        QTest::newRow("no such book") << "Jhn 3:16" << "" << 0 << 0 << 0 << "no book called 'Jhn'";
        QTest::newRow("no such chapter") << "John 22:1" << "" << 0 << 0 << 0 << "John has 21 chapters";
        QTest::newRow("no such verse") << "John 3:37" << "" << 0 << 0 << 0 << "John 3 has 36 verses";
        QTest::newRow("no reference") << "love" << "" << 0 << 0 << 0 << "no book called 'love'";
        // clang-format on
    }
    void a_reference_is_gone_to()
    {
        QFETCH(QString, typed);
        QFETCH(QString, book);
        QFETCH(int, chapter);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, popup);
        Folder folder;
        write_small_bible(folder, reading_order_books);
        platform::Window *w = start();
        // Somewhere else first, so that a refused reference shows it kept.
        QVERIFY(pick(folder, w, main_window::keys::books, QStringLiteral("Exodus")));
        QVERIFY(pick(folder, w, main_window::keys::chapters, QStringLiteral("2")));
        const QString before = snapshot(w);

        QLineEdit *box = line(w, main_window::keys::search_box);
        box->setFocus();
        type(box, typed);
        settle();
        PopupAnswerer answerer;
        for (const bool by_key : {false, true}) {
            if (by_key) {
                QVERIFY(act(folder, [&] {
                    activate(platform::widget_of(w));
                    box->setFocus();
                    press(Qt::Key_L, Qt::ControlModifier);
                }));
                QCOMPARE(box->text(), typed); // the key typed nothing
            } else {
                QStringList offered;
                QVERIFY(act(folder, [&] { offered = choose_menu_item(box, main_window::menu_items::go_to); }));
                QCOMPARE(offered, QStringList({"copy", "paste", "search range", "go to"}));
            }
            if (!popup.isEmpty()) {
                QCOMPARE(answerer.popups().size(), by_key ? 2 : 1);
                QCOMPARE(answerer.popups().last().text, popup);
                QCOMPARE(snapshot(w), before);
                continue;
            }
            QCOMPARE(answerer.popups().size(), 0);
            QCOMPARE(selector(w, main_window::keys::books)->currentText(), book);
            const QByteArray text = book_text(book);
            const QString selected = platform::internal::selected_text(result_area(w));
            if (chapter == 0) {
                QCOMPARE(result_of(w), QString::fromUtf8(text));
                QCOMPARE(shown(selector(w, main_window::keys::chapters)), QStringLiteral("<nothing>"));
                continue;
            }
            QCOMPARE(selector(w, main_window::keys::chapters)->currentText(), QString::number(chapter));
            const QStringList lines = chapter_of(text, chapter).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(selector(w, main_window::keys::verses)->count(), lines.size());
            if (first == 0) {
                QCOMPARE(result_of(w), chapter_of(text, chapter));
                QCOMPARE(selected, QString());
            } else if (first == last) {
                // The verse as the verse selector shows it, selected.
                QCOMPARE(result_of(w), lines[first - 1] + u'\n');
                QCOMPARE(selector(w, main_window::keys::verses)->currentText(), QString::number(first));
                QCOMPARE(selected, lines[first - 1] + u'\n');
            } else {
                // The chapter, with the run selected.
                QCOMPARE(result_of(w), chapter_of(text, chapter));
                QCOMPARE(shown(selector(w, main_window::keys::verses)), QStringLiteral("<nothing>"));
                QCOMPARE(selected, lines.mid(first - 1, last - first + 1).join(u'\n') + u'\n');
            }
        }
        // The reading goes on from there.
        if (chapter > 0 && book != "Jude") {
            QVERIFY(act(folder, [&] {
                activate(platform::widget_of(w));
                result(w)->setFocus();
                press(Qt::Key_PageDown, Qt::ControlModifier);
            }));
            QCOMPARE(selector(w, main_window::keys::chapters)->currentText(), QString::number(chapter + 1));
        }
    }

    // SEARCH and Return still search for what the box holds, reference or not.
    void a_reference_is_searched_as_text()
    {
        Folder folder;
        write_small_bible(folder, reading_order_books);
        platform::Window *w = start();
        QVERIFY(search(w, QStringLiteral("John 3:16")));
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("no results found for 'John 3:16'"));
        QVERIFY(result_of(w).startsWith(QStringLiteral("Sorry, the keywords you searched for are not in the Bible.")));
        QCOMPARE(selector(w, main_window::keys::chapters)->count(), 0);
        QCOMPARE(app::state().combo, std::nullopt);
    }
};

QTEST_MAIN(Reading)
#include "test_reading.moc"
