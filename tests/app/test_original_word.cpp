// The "original word" window and "find every verse", driven as the user
// drives them, on a small text whose folder holds the words' numbers and a
// dictionary written in the test (their forms: scripture/core/text_words.h
// and dictionary.h).

#include "app/state.h"
#include "keyword_search/original_word.h"
#include "platform/bar_chart.h"
#include "platform/gui_internal.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"
#include "windows/word_window.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <sys/stat.h>

using namespace harness;

namespace {

// John 3:16 and 3:17 of the small text, with the numbers of some words.
const QByteArray john = "3:16 For God so loved the world, that he gave his only begotten Son.\n"
                        "3:17 For God sent not his Son into the world to condemn the world.\n";
const QByteArray first_john = "4:8 He that loveth not knoweth not God; for God is love.\n";

// "God" G2316 in all three verses, twice in First John; "loved" G25; "the
// world" G2889, twice in 3:17; "love" G26.
const QByteArray words_record = "versaloom-words 1\n"
                                "@john.txt\n"
                                "0 9+3:G2316 16+5:G25 22+9:G2889\n"
                                "1 9+3:G2316,G3588 35+9:G2889 56+9:G2889\n"
                                "@first_john.txt\n"
                                "0 35+3:G2316 44+3:G2316 51+4:G26\n";

const QByteArray dictionary = "versaloom-dictionary 1\n"
                              "G25\tἀγαπάω\tagapáō\tag-ap-ah'-o\tto love:--(be-)love(-ed).\n"
                              "G2316\tθεός\ttheós\ttheh'-os\ta deity; especially the supreme Divinity.\n";

void write_text(const Folder &folder, bool with_dictionary = true)
{
    write_small_bible(folder, {{book_file("John"), john}, {book_file("First John"), first_john}});
    folder.write(scripture::text_folder::words_record, words_record);
    if (with_dictionary)
        folder.write(scripture::text_folder::dictionary, dictionary);
}

// Whether the result area's menu, opened with a right-click on unit `at`
// of its text (or, with `by_key`, with Shift+F10 at the text cursor put
// there), offers "original word" enabled; it is chosen when it is.
bool original_word_at(platform::Window *main, qsizetype at, bool by_key = false)
{
    QPlainTextEdit *text = area(main, main_window::keys::result);
    // The unit in view, and where the document has it.
    platform::select_in_middle(main, main_window::keys::result, {at, 1});
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(std::min(cursor.position(), cursor.anchor()));
    const QPoint point = text->cursorRect(cursor).center() + QPoint(2, 0);
    bool enabled = false;
    struct Watcher : QObject {
        bool *enabled;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu || e->type() != QEvent::Show)
                return false;
            QMetaObject::invokeMethod(
                menu,
                [menu, this] {
                    for (QAction *a : menu->actions()) {
                        if (a->text() == main_window::menu_items::original_word && a->isEnabled()) {
                            *enabled = true;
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
    watcher.enabled = &enabled;
    qApp->installEventFilter(&watcher);
    if (by_key) {
        platform::set_text_view(main, main_window::keys::result, {0, 0, at, at});
        activate(platform::widget_of(main));
        text->setFocus();
        press(Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, text->viewport()->mapToGlobal(point));
        QApplication::sendEvent(text->viewport(), &event);
    }
    qApp->removeEventFilter(&watcher);
    return enabled;
}

QString accessible(QWidget *w, QAccessible::Text what)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(what) : QString();
}

} // namespace

class TestOriginalWord : public QObject {
    Q_OBJECT

private slots:
    void menu_item_where_a_word_has_numbers();
    void window_shows_each_number();
    void keyboard_and_screen_reader();
    void without_dictionary();
    void every_verse_of_a_number();
    void records_that_cannot_be_read_data();
    void records_that_cannot_be_read();
};

// The item is there in every view of the text, and only on a word that has
// numbers.
void TestOriginalWord::menu_item_where_a_word_has_numbers()
{
    Folder folder;
    write_text(folder);
    platform::Window *main = start();
    QVERIFY(main);
    const keyword_search::WordView &view = app::state().word_view;
    const auto number_shown = [&] {
        return view.window ? line(view.window, word_window::keys::number(0))->text() : QString();
    };

    // The whole text: "God" of John 3:17 carries two numbers, "so" none.
    const QString whole = result_of(main);
    const qsizetype verse = whole.indexOf(QStringLiteral("3:17 For God"));
    QVERIFY(verse > 0);
    QVERIFY(!original_word_at(main, whole.indexOf(QStringLiteral(" so loved")) + 1));
    QVERIFY(!platform::event_pending());
    QVERIFY(original_word_at(main, verse + 10));
    QVERIFY(turn());
    QCOMPARE(number_shown(), QStringLiteral("G2316"));
    QCOMPARE(line(view.window, word_window::keys::number(1))->text(), QStringLiteral("G3588"));

    // A chapter: "loved", from its first letter to its last; not the space after it.
    QVERIFY(pick(folder, main, main_window::keys::books, QStringLiteral("John")));
    QVERIFY(pick(folder, main, main_window::keys::chapters, QStringLiteral("3")));
    const QString chapter = result_of(main);
    const qsizetype loved = chapter.indexOf(QStringLiteral("loved"));
    QVERIFY(!original_word_at(main, loved + 5));
    QVERIFY(original_word_at(main, loved + 4));
    QVERIFY(turn());
    QCOMPARE(number_shown(), QStringLiteral("G25"));

    // From the keyboard, at the text cursor: "the world" is one word of G2889.
    QVERIFY(original_word_at(main, chapter.indexOf(QStringLiteral("the world")) + 1, true));
    QVERIFY(turn());
    QCOMPARE(number_shown(), QStringLiteral("G2889"));

    // A search's hits: the hit's line in its book.
    QVERIFY(search(main, QStringLiteral("is love")));
    const QString hits = result_of(main);
    QVERIFY(hits.startsWith(QStringLiteral("First John\n4:8 ")));
    QVERIFY(original_word_at(main, hits.indexOf(QStringLiteral("love."))));
    QVERIFY(turn());
    QCOMPARE(number_shown(), QStringLiteral("G26"));
    // The book's name above a hit is no word of the text.
    QVERIFY(!original_word_at(main, 2));
}

void TestOriginalWord::window_shows_each_number()
{
    Folder folder;
    write_text(folder);
    platform::Window *main = start();
    QVERIFY(main);
    keyword_search::WordView &view = app::state().word_view;
    keyword_search::open_original_word(main, {"G2316", "G3588"}, view);
    QVERIFY(view.window);
    QWidget *top = platform::widget_of(view.window);
    QCOMPARE(top->windowTitle(), QStringLiteral("original word"));
    QVERIFY(!top->windowIcon().isNull());
    QVERIFY(!top->isModal());

    QCOMPARE(line(view.window, word_window::keys::number(0))->text(), QStringLiteral("G2316"));
    QCOMPARE(line(view.window, word_window::keys::word(0))->text(), QStringLiteral("θεός"));
    QCOMPARE(line(view.window, word_window::keys::sound(0))->text(), QStringLiteral("theós, theh'-os"));
    // Two verses of John and one of First John carry G2316.
    QCOMPARE(line(view.window, word_window::keys::uses(0))->text(), QStringLiteral("3 verses in 2 books"));
    QCOMPARE(line(view.window, word_window::keys::number(1))->text(), QStringLiteral("G3588"));
    QCOMPARE(line(view.window, word_window::keys::uses(1))->text(), QStringLiteral("1 verse in 1 book"));
    const QString definitions = area(view.window, word_window::keys::definitions)->toPlainText();
    QVERIFY2(definitions.startsWith(QStringLiteral("G2316 θεός\na deity; especially the supreme Divinity.\n\nG3588\n")),
             qPrintable(definitions));

    // It stands beside the main window, within the screen.
    const QRect screen = top->screen()->availableGeometry();
    QVERIFY(screen.contains(top->frameGeometry()));
    QVERIFY(!top->frameGeometry().intersects(platform::widget_of(main)->frameGeometry()));
}

void TestOriginalWord::keyboard_and_screen_reader()
{
    Folder folder;
    write_text(folder);
    platform::Window *main = start();
    keyword_search::WordView &view = app::state().word_view;
    // As many numbers as a word of the Reina-Valera carries at most: the
    // window still fits a small screen.
    keyword_search::open_original_word(main, {"G25", "G26", "G2316", "G2889", "G3588"}, view);
    QWidget *top = platform::widget_of(view.window);
    activate(top);
    QVERIFY(QTest::qWaitForWindowActive(top));
    QVERIFY(top->minimumSizeHint().width() <= 800 && top->minimumSizeHint().height() <= 600);
    QCOMPARE(QApplication::focusWidget(), widget(view.window, word_window::keys::find(0)));

    // Tab reaches every part of every section and the definitions.
    QSet<QWidget *> reached;
    for (int i = 0; i < 40; ++i) {
        reached.insert(QApplication::focusWidget());
        press(Qt::Key_Tab);
    }
    for (int s = 0; s < 5; ++s)
        for (const QString &key : {word_window::keys::number(s), word_window::keys::word(s),
                                   word_window::keys::sound(s), word_window::keys::uses(s), word_window::keys::find(s)})
            QVERIFY2(reached.contains(widget(view.window, key)), qPrintable(key));
    QVERIFY(reached.contains(widget(view.window, word_window::keys::definitions)));

    // A screen reader names each part and reads what it holds.
    QCOMPARE(accessible(widget(view.window, word_window::keys::number(0)), QAccessible::Name), QStringLiteral("number"));
    QCOMPARE(accessible(widget(view.window, word_window::keys::number(0)), QAccessible::Value), QStringLiteral("G25"));
    QCOMPARE(accessible(widget(view.window, word_window::keys::word(0)), QAccessible::Name),
             QStringLiteral("original word"));
    QCOMPARE(accessible(widget(view.window, word_window::keys::word(0)), QAccessible::Value), QStringLiteral("ἀγαπάω"));
    QCOMPARE(accessible(widget(view.window, word_window::keys::definitions), QAccessible::Name),
             QStringLiteral("definition"));
    QCOMPARE(accessible(widget(view.window, word_window::keys::find(0)), QAccessible::Name),
             QStringLiteral("find every verse"));

    // Escape closes it, and the main window goes on.
    activate(top);
    press(Qt::Key_Escape);
    QVERIFY(turn());
    QVERIFY(!view.window);
    QVERIFY(platform::widget_of(main)->isVisible());
}

void TestOriginalWord::without_dictionary()
{
    Folder folder;
    write_text(folder, false);
    platform::Window *main = start();
    keyword_search::WordView &view = app::state().word_view;
    keyword_search::open_original_word(main, {"G25"}, view);
    QVERIFY(view.window);
    QCOMPARE(line(view.window, word_window::keys::number(0))->text(), QStringLiteral("G25"));
    QCOMPARE(line(view.window, word_window::keys::word(0))->text(), QString());
    QCOMPARE(line(view.window, word_window::keys::uses(0))->text(), QStringLiteral("1 verse in 1 book"));
    QVERIFY(area(view.window, word_window::keys::definitions)->toPlainText().contains(QStringLiteral("no entry for G25")));
}

namespace {

// Every place of `word` in `text`.
QList<platform::Span> every(const QString &text, const QString &word)
{
    QList<platform::Span> spans;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        spans.append({at, word.size()});
    return spans;
}

// Presses "find every verse" of a section as the user does, the scratch
// file empty at the wait.
bool find_every_verse(const Folder &folder, int section)
{
    platform::Window *window = app::state().word_view.window;
    if (!window)
        return false;
    auto *button = qobject_cast<QPushButton *>(widget(window, word_window::keys::find(section)));
    return button && act(folder, [&] { QTest::mouseClick(button, Qt::LeftButton); });
}

} // namespace

void TestOriginalWord::every_verse_of_a_number()
{
    Folder folder;
    write_text(folder);
    platform::Window *main = start();
    QVERIFY(main);
    const QString whole = result_of(main);
    QVERIFY(original_word_at(main, whole.indexOf(QStringLiteral("3:17 For God")) + 9));
    QVERIFY(turn());

    // In the search's form, in catalogue order; the count names the word.
    QVERIFY(find_every_verse(folder, 0));
    const QString hits = QStringLiteral("John\n") + QString::fromUtf8(john).replace(QStringLiteral("\n3:17"), QStringLiteral("\nJohn\n3:17"))
                         + QStringLiteral("First John\n") + QString::fromUtf8(first_john);
    QCOMPARE(result_of(main), hits);
    QCOMPARE(line(main, main_window::keys::count)->text(), QStringLiteral("3 verses with G2316 (θεός)"));
    // The words that render it, and only they, are marked: "God", twice in
    // First John 4:8, and not "love" beside them.
    QCOMPARE(platform::marks(main, main_window::keys::result), every(hits, QStringLiteral("God")));
    QCOMPARE(app::state().latest.key, QStringLiteral("G2316"));
    QCOMPARE(app::state().latest.hits.size(), 3);
    QCOMPARE(app::state().latest.hits[2].line_number, 0);
    // They went through the scratch file, as a search's hits go (act finds
    // it empty at every wait).
    QCOMPARE(folder.read(scripture::text_folder::results_file), hits.toUtf8());

    // "hits by book" counts them, its heading naming the number.
    QVERIFY(act(folder, [&] { choose_menu_item(widget(main, main_window::keys::result), main_window::menu_items::hits_by_book); }));
    QVERIFY(app::state().hits_view.window);
    auto *chart = static_cast<platform::internal::BarChart *>(widget(app::state().hits_view.window, hits_window::keys::chart));
    QCOMPARE(accessible(chart->canvas(), QAccessible::Name), QStringLiteral("'G2316': 3 hits in 2 books"));

    // "show in chapter" and back, as for a search's hits.
    const qsizetype second = hits.indexOf(QStringLiteral("3:17"));
    QVERIFY(act(folder, [&] {
        platform::set_text_view(main, main_window::keys::result, {0, 0, second, second});
        activate(platform::widget_of(main));
        area(main, main_window::keys::result)->setFocus();
        choose_from_menu([] { press(Qt::Key_F10, Qt::ShiftModifier); }, main_window::menu_items::show_in_chapter);
    }));
    QVERIFY(result_of(main).startsWith(QStringLiteral("3:16 For God")));
    QVERIFY(act(folder, [&] {
        activate(platform::widget_of(main));
        press(Qt::Key_Left, Qt::AltModifier);
    }));
    QCOMPARE(result_of(main), hits);
    QCOMPARE(platform::marks(main, main_window::keys::result), every(hits, QStringLiteral("God")));

    // One verse: the count in the singular, without a word where the
    // dictionary has none.
    QVERIFY(find_every_verse(folder, 1));
    QCOMPARE(line(main, main_window::keys::count)->text(), QStringLiteral("1 verse with G3588"));
    QCOMPARE(result_of(main), hits.left(hits.indexOf(QStringLiteral("First John"))).mid(hits.indexOf(QStringLiteral("John\n3:17"))));

    // Over the search range only.
    QVERIFY(narrow(main, QStringLiteral("First John"), QStringLiteral("First John")));
    QVERIFY(find_every_verse(folder, 0));
    QCOMPARE(line(main, main_window::keys::count)->text(), QStringLiteral("1 verse with G2316 (θεός)"));
    QCOMPARE(result_of(main), QStringLiteral("First John\n") + QString::fromUtf8(first_john));

    // A number typed in the search box is searched as text, and that search
    // takes the hits' place.
    QVERIFY(search(main, QStringLiteral("G2316")));
    QCOMPARE(line(main, main_window::keys::count)->text(), QStringLiteral("no results found for 'G2316'"));
    QCOMPARE(app::state().latest.key, QStringLiteral("G2316"));
    QVERIFY(app::state().latest.hits.isEmpty());
}

// A words record that cannot be read leaves the item disabled, never waits
// on what it is, and is named in a popup where the window would open; a
// dictionary that cannot be read leaves the window without entries.
void TestOriginalWord::records_that_cannot_be_read_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("what"); // "form", "not utf-8", "fifo", "folder"
    QTest::addColumn<QString>("said");
    QTest::newRow("words: a book outside the catalogue")
        << scripture::text_folder::words_record << "form" << "is not in the form the importer writes (line 2)";
    QTest::newRow("words: not UTF-8") << scripture::text_folder::words_record << "not utf-8" << "is not UTF-8 text";
    QTest::newRow("words: a FIFO") << scripture::text_folder::words_record << "fifo" << "is not a regular file";
    QTest::newRow("words: a folder") << scripture::text_folder::words_record << "folder" << "is not a regular file";
    QTest::newRow("dictionary: a FIFO") << scripture::text_folder::dictionary << "fifo" << "is not a regular file";
    QTest::newRow("dictionary: not its form") << scripture::text_folder::dictionary << "form"
                                              << "is not in the form the importer writes (line 1)";
}

void TestOriginalWord::records_that_cannot_be_read()
{
    QFETCH(QString, record);
    QFETCH(QString, what);
    QFETCH(QString, said);
    Folder folder;
    write_text(folder);
    QFile::remove(folder.file_path(record));
    if (what == QLatin1String("form"))
        folder.write(record, record == scripture::text_folder::words_record ? "versaloom-words 1\n@nobook.txt\n"
                                                                            : "G25\tx\ty\tz\tno heading\n");
    else if (what == QLatin1String("not utf-8"))
        folder.write(record, "versaloom-words 1\n@john.txt\n0 9+3:G2316 \xff\n");
    else if (what == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(folder.file_path(record)).constData(), 0600), 0);
    else
        QVERIFY(folder.make_folder(record));
    platform::Window *main = start();
    QVERIFY(main);
    PopupAnswerer answers;
    const QString whole = result_of(main);
    const qsizetype god = whole.indexOf(QStringLiteral("3:16 For God")) + 9;
    const bool words_readable = record == scripture::text_folder::dictionary;
    QCOMPARE(original_word_at(main, god), words_readable);
    if (words_readable)
        QVERIFY(turn());
    else
        keyword_search::open_original_word(main, {"G2316"}, app::state().word_view);
    QCOMPARE(answers.popups().size(), 1);
    QVERIFY2(answers.popups().first().text.contains(said), qPrintable(answers.popups().first().text));
    QVERIFY2(answers.popups().first().text.contains(record), qPrintable(answers.popups().first().text));
    // Without the words' numbers no window opens; without the dictionary it
    // shows the number and the verses.
    QCOMPARE(app::state().word_view.window != nullptr, words_readable);
    if (words_readable)
        QCOMPARE(line(app::state().word_view.window, word_window::keys::uses(0))->text(), QStringLiteral("3 verses in 2 books"));
}

QTEST_MAIN(TestOriginalWord)
#include "test_original_word.moc"
