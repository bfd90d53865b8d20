// From a hit to its chapter and back: "show in chapter" and "back to the
// hits" chosen from the result area's menu (opened with the mouse on a hit,
// or with Shift+F10 at the text cursor) and Alt+Left, on a small text folder,
// checked against what a book and chapter choice show, what the user sees
// selected and in view, and the scratch file at every wait.

#include "app/state.h"
#include "platform/area_text.h"
#include "platform/gui_internal.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using namespace harness;
using scripture::results_file::name;

namespace {

const QString key = QStringLiteral("verse");

QByteArray long_psalm()
{
    QByteArray text = "1:1 Blessed is the man.\n";
    for (int v = 1; v <= 176; ++v) {
        text += "119:" + QByteArray::number(v)
                + (v == 88 ? " Quicken me after thy lovingkindness, verse eighty-eight.\n"
                           : " Blessed are the undefiled.\n");
    }
    return text + "150:1 Praise ye the LORD.\n";
}

// A verse line far longer than a block of the result area holds, so that
// the area's positions run ahead of the text's after it.
QByteArray long_luke()
{
    return "1:1 Forasmuch as many have set forth in verse" + QByteArray(" a word").repeated(2000) + ".\n"
           + "1:2 Even as they delivered them.\n";
}

const QByteArray john = "11:1 Now a certain man was sick.\n"
                        "11:35 Jesus wept, the shortest verse.\n"
                        "11:36 Then said the Jews.\n"
                        "12:1 Then Jesus six days before the passover.\n";

// Every book the small Bible holds has "verse" in each of its lines, so the
// search lists some two hundred hits, more than the area shows at once.
const QList<QPair<QString, QByteArray>> books = {
    {"genesis.txt", "1:1 In the beginning, the first verse of the book.\n"
                    "1:2 And the earth was without form.\n"
                    "2:1 Thus the heavens were finished.\n"},
    {"psalms.txt", long_psalm()},
    {"luke.txt", long_luke()},
    {"john.txt", john},
    // A heading line in a book file, and a last line without a line end,
    // after which the next hit's heading follows on the same line.
    {"jude.txt", "THE GENERAL EPISTLE OF JUDE, IN VERSE\n"
                 "1:1 Jude, the servant.\n"
                 "1:25 To the only wise God, the last verse of Jude"},
    {"revelation.txt", "1:1 The Revelation of Jesus Christ.\n"
                       "22:20 He which testifieth these things.\n"
                       "22:21 The grace of our Lord Jesus Christ be with you all, the last verse."},
};

struct Item {
    QString text;
    bool enabled = false;
    friend bool operator==(const Item &, const Item &) = default;
};

// Runs `open`, which opens a menu, and clicks `item` when the menu offers it
// enabled; otherwise the menu is closed without a choice. Gives the items as
// offered.
QList<Item> use_menu(const std::function<void()> &open, const QString &item)
{
    struct Watcher : QObject {
        QList<Item> offered;
        QString item;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu || e->type() != QEvent::Show)
                return false;
            // The steps from chapter to chapter and the texts side by side,
            // which follow these items, and "original word" have tests of
            // their own.
            for (QAction *a : menu->actions()) {
                if (a->text() != main_window::menu_items::next_chapter
                    && a->text() != main_window::menu_items::previous_chapter
                    && a->text() != main_window::menu_items::side_by_side
                    && a->text() != main_window::menu_items::original_word)
                    offered.append({a->text(), a->isEnabled()});
            }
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
    qApp->installEventFilter(&watcher);
    open();
    qApp->removeEventFilter(&watcher);
    return watcher.offered;
}

QList<Item> result_menu(bool show_in_chapter, bool back)
{
    // "hits by book" can be chosen whenever the latest search found hits.
    return {{"copy", true},
            {"show in chapter", show_in_chapter},
            {"back to the hits", back},
            {"hits by book", !keyword_search::multiple_results(app::state().latest).isEmpty()}};
}

QPlainTextEdit *result(platform::Window *w)
{
    return area(w, main_window::keys::result);
}

// The text cursor at position `at` of the text the result area was given.
QTextCursor cursor_at(platform::Window *w, qsizetype at)
{
    QTextCursor cursor(result(w)->document());
    cursor.setPosition(int(platform::internal::shown_position(platform::internal::inserted_breaks(result_area(w)), at)));
    return cursor;
}

// Where position `at` of the result area's text stands in its viewport.
QPoint point_of(platform::Window *w, qsizetype at)
{
    return result(w)->cursorRect(cursor_at(w, at)).center() + QPoint(2, 0);
}

bool in_view(platform::Window *w, qsizetype at)
{
    return result(w)->viewport()->rect().contains(result(w)->cursorRect(cursor_at(w, at)));
}

// Scrolls with the scroll bar, as a user drags it, until position `at` is in
// the middle third of the area, or in view where the text scrolls no further.
void scroll_to(platform::Window *w, qsizetype at)
{
    QScrollBar *bar = result(w)->verticalScrollBar();
    const int height = result(w)->viewport()->height();
    for (int step = 0; step < 2000; ++step) {
        const int y = point_of(w, at).y();
        const int before = bar->value();
        if (y < height / 3)
            bar->setValue(bar->value() - 1);
        else if (y > 2 * height / 3)
            bar->setValue(bar->value() + 1);
        if (bar->value() == before)
            break;
    }
    QVERIFY2(in_view(w, at), "the hit could not be scrolled into view");
}

// The first character in view, taken half a line down (the very top may lie
// in the line above): where the user is scrolled to.
qsizetype top_in_view(platform::Window *w)
{
    return result(w)->cursorForPosition(QPoint(0, result(w)->fontMetrics().height() / 2)).position();
}

// The text in view, each stretch drawn on a mark's background between "["
// and "]".
QString marked_in_view(platform::Window *w)
{
    until_painted(w);
    QPlainTextEdit *area = result(w);
    const int from = int(top_in_view(w));
    const int to = area->cursorForPosition(QPoint(area->viewport()->width(), area->viewport()->height())).position();
    const QString text = area->document()->toRawText();
    QList<bool> marked(text.size() + 1, false);
    for (QTextBlock block = area->document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            for (int i = 0; i < range.length && range.format.hasProperty(QTextFormat::BackgroundBrush); ++i)
                marked[block.position() + range.start + i] = true;
        }
    }
    QString shown;
    for (int i = from; i < to; ++i) {
        if (marked[i] != (i > from && marked[i - 1]))
            shown += marked[i] ? u'[' : u']';
        shown += text[i] == QChar::LineSeparator || text[i] == QChar::ParagraphSeparator ? QChar(u'\n') : text[i];
    }
    return shown;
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
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        parts << key + " offers " + items.join(u',') << key + " shows " + shown(box);
    }
    const app::State &s = app::state();
    parts << "combo " + s.combo.value_or("<none>") << "fileFromUser " + s.fileFromUser.value_or("<none>")
          << "chapterFromUser " + (s.chapterFromUser ? QString::number(*s.chapterFromUser) : "<none>")
          << "count " + line(w, main_window::keys::count)->text() << "result " + result_of(w);
    return parts.join(u'\n');
}

// A search, typed and started with Return; the scratch file is empty at the
// wait that takes it.
void search_for(const Folder &folder, platform::Window *w, const QString &typed = key)
{
    enter(w, typed);
    QCOMPARE(folder.read(name), QByteArray());
    QVERIFY(turn());
}

// Alt+Left, where the keyboard focus is.
bool back_key(const Folder &folder, platform::Window *w)
{
    return act(folder, [w] {
        activate(platform::widget_of(w));
        press(Qt::Key_Left, Qt::AltModifier);
    });
}

// Opens the result area's menu with a right-click at `point`.
void right_click(platform::Window *w, QPoint point)
{
    QWidget *viewport = result(w)->viewport();
    QTest::mouseMove(viewport, point);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
}

// Opens the result area's menu from the keyboard, the text cursor put at
// `point` with a click first.
void menu_key_at(platform::Window *w, QPoint point)
{
    QTest::mouseClick(result(w)->viewport(), Qt::LeftButton, {}, point);
    activate(platform::widget_of(w));
    press(Qt::Key_F10, Qt::ShiftModifier);
}

} // namespace

class HitNavigation : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void a_hit_opens_in_its_chapter_and_the_hits_come_back_data()
    {
        QTest::addColumn<QString>("target");   // the hit's line, as the book file holds it
        QTest::addColumn<bool>("on_heading");  // the menu opened on the hit's heading line, not its line
        QTest::addColumn<bool>("by_keyboard"); // Shift+F10 at the text cursor, and back with Alt+Left
        QTest::addColumn<QString>("change");   // what becomes of john.txt after the search: "", "gone", "bytes"
        QTest::addColumn<QByteArray>("bytes"); // its new bytes
        QTest::addColumn<QString>("book");     // the book opened; empty: "show in chapter" is disabled
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("selected"); // the line then selected; empty: none
        QTest::addColumn<QString>("popup");    // the fault a popup names instead; empty: none

        for (const bool keyboard : {false, true}) {
            const QString by = keyboard ? " by Shift+F10" : " by mouse";
            QTest::newRow(qPrintable("first verse of a book" + by))
                << "1:1 In the beginning, the first verse of the book.\n"
                << false << keyboard << "" << QByteArray() << "Genesis" << 1
                << "1:1 In the beginning, the first verse of the book.\n"
                << "";
            QTest::newRow(qPrintable("middle of a long chapter, from the heading" + by))
                << "119:88 Quicken me after thy lovingkindness, verse eighty-eight.\n"
                << true << keyboard << "" << QByteArray() << "Psalms" << 119
                << "119:88 Quicken me after thy lovingkindness, verse eighty-eight.\n"
                << "";
            QTest::newRow(qPrintable("last verse of the last chapter, no line end" + by))
                << "22:21 The grace of our Lord Jesus Christ be with you all, the last verse." << false << keyboard
                << "" << QByteArray() << "Revelation" << 22
                << "22:21 The grace of our Lord Jesus Christ be with you all, the last verse."
                << "";
            QTest::newRow(qPrintable("a heading on the line of a hit without line end" + by))
                << "22:21 The grace of our Lord Jesus Christ be with you all, the last verse." << true << keyboard << ""
                << QByteArray() << "Revelation" << 22
                << "22:21 The grace of our Lord Jesus Christ be with you all, the last verse."
                << "";
            QTest::newRow(qPrintable("a heading line of a book file" + by))
                << "THE GENERAL EPISTLE OF JUDE, IN VERSE\n"
                << false << keyboard << "" << QByteArray() << "" << 0 << ""
                << "";
            QTest::newRow(qPrintable("book file gone since the search" + by))
                << "11:35 Jesus wept, the shortest verse.\n"
                << false << keyboard << "gone" << QByteArray() << "John" << 11 << ""
                << "is missing";
            QTest::newRow(qPrintable("book file no longer UTF-8" + by))
                << "11:35 Jesus wept, the shortest verse.\n"
                << false << keyboard << "bytes" << QByteArray("11:35 Jesus wept\xff.\n") << "John" << 11 << ""
                << "is not UTF-8";
            QTest::newRow(qPrintable("verse no longer in the chapter" + by))
                << "11:35 Jesus wept, the shortest verse.\n"
                << false << keyboard << "bytes"
                << QByteArray("11:1 Now a certain man was sick.\n11:36 Then said the Jews.\n") << "John" << 11 << ""
                << "";
            QTest::newRow(qPrintable("verse reworded since the search" + by))
                << "11:35 Jesus wept, the shortest verse.\n"
                << false << keyboard << "bytes"
                << QByteArray("11:1 Now a certain man was sick.\n11:35 Jesus wept.\n11:36 Then said the Jews.\n")
                << "John" << 11 << "11:35 Jesus wept.\n"
                << "";
        }
    }

    void a_hit_opens_in_its_chapter_and_the_hits_come_back()
    {
        QFETCH(QString, target);
        QFETCH(bool, on_heading);
        QFETCH(bool, by_keyboard);
        QFETCH(QString, change);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, book);
        QFETCH(int, chapter);
        QFETCH(QString, selected);
        QFETCH(QString, popup);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        search_for(folder, w);
        QVERIFY(!keyword_search::multiple_results(app::state().latest).isEmpty());
        const QString hits = result_of(w);
        const QString count = line(w, main_window::keys::count)->text();
        const QString marked_hits = marked_in_view(w);
        QVERIFY(marked_hits.contains("[verse]"));

        // The user scrolls to the hit and opens the menu on it.
        const qsizetype line_at = hits.indexOf(target);
        QVERIFY(line_at > 0);
        // The hit's heading, its book's name, stands right before its line.
        const qsizetype heading_at = line_at - book.size() - 1;
        const qsizetype menu_at = on_heading ? heading_at + 2 : line_at;
        scroll_to(w, menu_at);
        const QString marked_at_hit = marked_in_view(w);
        if (change == u"gone")
            QVERIFY(QFile::remove(folder.file_path("john.txt")));
        else if (change == u"bytes")
            folder.write("john.txt", bytes);
        const QPoint point = point_of(w, menu_at);
        const std::function<void()> open = [&] {
            if (by_keyboard)
                menu_key_at(w, point);
            else
                right_click(w, point);
        };
        const QString before = snapshot(w);
        PopupAnswerer answers;

        if (book.isEmpty()) {
            QCOMPARE(use_menu(open, "show in chapter"), result_menu(false, false));
            QVERIFY(!platform::event_pending());
            QCOMPARE(snapshot(w), before);
            return;
        }
        qsizetype top = 0;
        QVERIFY(act(folder, [&] {
            top = top_in_view(w);
            QCOMPARE(use_menu(open, "show in chapter"), result_menu(true, false));
        }));
        if (!popup.isEmpty()) {
            QCOMPARE(answers.popups().size(), 1);
            // The chapter choice's message, naming the file as it names it.
            const QString said = answers.popups().first().text;
            QVERIFY2(said.startsWith(
                         QStringLiteral("Chapter %1 of \"%2\" cannot be shown: \"%2.txt\"").arg(chapter).arg(book))
                         && said.contains(popup),
                     qPrintable(said));
            QCOMPARE(snapshot(w), before);
            QCOMPARE(use_menu([&] { right_click(w, point); }, QString()), result_menu(true, false));
            return;
        }
        QVERIFY(answers.popups().isEmpty());

        // The chapter, by way of the scratch file, with the hit's verse
        // selected and in view; "copy" copies that line.
        const QString chapter_text = result_of(w);
        QCOMPARE(QString::fromUtf8(folder.read(name)), chapter_text);
        const QString opened = snapshot(w);
        QCOMPARE(selector(w, main_window::keys::books)->currentText(), book);
        QCOMPARE(selector(w, main_window::keys::chapters)->currentText(), QString::number(chapter));
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"),
                 selected.isEmpty() ? QStringLiteral("<none>") : selected);
        if (!selected.isEmpty()) {
            const qsizetype verse_at = chapter_text.indexOf(selected);
            QVERIFY(in_view(w, verse_at));
            if (chapter == 119) {
                const int middle = result(w)->viewport()->height() / 2;
                QVERIFY2(qAbs(point_of(w, verse_at).y() - middle) <= 2 * result(w)->fontMetrics().height(),
                         "the verse is not in the middle of the area");
            }
            QVERIFY(act(folder, [&] { use_menu([&] { right_click(w, point_of(w, verse_at)); }, "copy"); }));
            QCOMPARE(QGuiApplication::clipboard()->text(), selected);
        }
        QCOMPARE(use_menu([&] { right_click(w, QPoint(5, 5)); }, QString()), result_menu(false, true));

        // Choosing the book and the chapter by hand shows the same, and a
        // verse choice goes on from there.
        QVERIFY(pick(folder, w, main_window::keys::books, book));
        QVERIFY(pick(folder, w, main_window::keys::chapters, QString::number(chapter)));
        QCOMPARE(snapshot(w), opened);
        QVERIFY(pick(folder, w, main_window::keys::verses, "1"));
        QCOMPARE(result_of(w), chapter_text.left(chapter_text.indexOf(u'\n') + 1));

        // Back: the hits as the search showed them, scrolled where the user
        // was, the hit they left from selected.
        QVERIFY(act(folder, [&] {
            if (by_keyboard) {
                activate(platform::widget_of(w));
                press(Qt::Key_Left, Qt::AltModifier);
            } else {
                QCOMPARE(use_menu([&] { right_click(w, QPoint(5, 5)); }, "back to the hits"), result_menu(false, true));
            }
        }));
        QCOMPARE(result_of(w), hits);
        QCOMPARE(top_in_view(w), top);
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"),
                 hits.mid(heading_at, line_at - heading_at + target.size()));
        QCOMPARE(line(w, main_window::keys::count)->text(), count);
        QCOMPARE(marked_in_view(w), marked_at_hit);
        result(w)->verticalScrollBar()->setValue(0);
        QCOMPARE(marked_in_view(w), marked_hits);
        QCOMPARE(use_menu([&] { right_click(w, QPoint(5, 5)); }, QString()), result_menu(true, false));
    }

    // A triple-click selects a hit's line with its line end, and leaves the
    // text cursor at the start of the next hit: the menu from the keyboard
    // is still the selected line's.
    void a_line_selected_by_triple_click_stands_for_its_hit()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        search_for(folder, w);
        const QString verse = QStringLiteral("11:35 Jesus wept, the shortest verse.\n");
        const qsizetype at = result_of(w).indexOf(verse);
        scroll_to(w, at);
        const QPoint point = point_of(w, at + 3);
        QTest::mouseDClick(result(w)->viewport(), Qt::LeftButton, {}, point);
        QTest::mousePress(result(w)->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(result(w)->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"), verse);
        QVERIFY(act(folder, [&] {
            activate(platform::widget_of(w));
            QCOMPARE(use_menu([] { press(Qt::Key_F10, Qt::ShiftModifier); }, "show in chapter"),
                     result_menu(true, false));
        }));
        QCOMPARE(selector(w, main_window::keys::books)->currentText(), QStringLiteral("John"));
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"), verse);
    }

    // Whatever was shown in between, and wherever the keyboard is, the hits
    // come back as the user left them, with the selection they had; the next
    // search, even one without hits, ends that.
    void back_stays_until_the_next_search()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        const QString whole_text = result_of(w);
        const QPoint top_left(5, 5);
        QCOMPARE(use_menu([&] { right_click(w, top_left); }, QString()), result_menu(false, false));
        QVERIFY(back_key(folder, w));
        QCOMPARE(result_of(w), whole_text);

        search_for(folder, w);
        const QString hits = result_of(w);
        const QString count = line(w, main_window::keys::count)->text();
        const qsizetype word_at = hits.indexOf("shortest");
        scroll_to(w, word_at);
        QTest::mouseDClick(result(w)->viewport(), Qt::LeftButton, {}, point_of(w, word_at));
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"), "shortest");
        const qsizetype top = top_in_view(w);

        QVERIFY(act(folder, [w] {
            QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        }));
        QCOMPARE(result_of(w), whole_text);
        // A verse line of the whole text is no hit.
        QCOMPARE(use_menu([&] { right_click(w, point_of(w, whole_text.indexOf("1:2 And the earth"))); }, QString()),
                 result_menu(false, true));
        QVERIFY(pick(folder, w, main_window::keys::books, "Jude"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "1"));
        line(w, main_window::keys::search_box)->setFocus();
        QVERIFY(back_key(folder, w));
        QCOMPARE(result_of(w), hits);
        QCOMPARE(top_in_view(w), top);
        QCOMPARE(platform::current_selection(w, main_window::keys::result).value_or("<none>"), "shortest");
        QCOMPARE(line(w, main_window::keys::count)->text(), count);
        QCOMPARE(use_menu([&] { right_click(w, top_left); }, QString()), result_menu(true, false));

        search_for(folder, w, "no such words");
        const QString nothing_found = result_of(w);
        QVERIFY(nothing_found.startsWith("Sorry"));
        QCOMPARE(use_menu([&] { right_click(w, top_left); }, QString()), result_menu(false, false));
        QVERIFY(back_key(folder, w));
        QCOMPARE(result_of(w), nothing_found);
    }
};

QTEST_MAIN(HitNavigation)
#include "test_hit_navigation.moc"
