// The "original word" window and "find every verse", driven as the user
// drives them, on a small text whose folder holds the words' numbers and a
// dictionary written in the test (their forms: scripture/core/text_words.h
// and dictionary.h).

#include "app/state.h"
#include "keyword_search/original_word.h"
#include "platform/gui_internal.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/word_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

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

QString accessible(QWidget *w, QAccessible::Text what)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(what) : QString();
}

} // namespace

class TestOriginalWord : public QObject {
    Q_OBJECT

private slots:
    void window_shows_each_number();
    void keyboard_and_screen_reader();
    void without_dictionary();
};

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

QTEST_MAIN(TestOriginalWord)
#include "test_original_word.moc"
