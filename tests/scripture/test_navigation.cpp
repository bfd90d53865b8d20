// Reading by book, chapter and verse through the main window's three
// selectors, chosen from their lists as a user does, one loop turn a choice.

#include "app/home.h"
#include "app/state.h"
#include "platform/gui.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/results_file.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace harness;
using scripture::results_file::name;

namespace {

// The three chapters have 2, 3 and 1 verses. As the numbers differ, a verse list left over from
// another chapter is noticed. The last line, 3:1, makes the chapter count 3.
const QByteArray genesis = "1:1 In the beginning God created the heaven and the earth.\n"
                           "1:2 And the earth was without form, and void.\n"
                           "2:1 Thus the heavens and the earth were finished.\n"
                           "2:2 And on the seventh day God ended his work.\n"
                           "2:3 And God blessed the seventh day.\n"
                           "3:1 Now the serpent was more subtil.\n";
const QString genesis_1 = QStringLiteral("1:1 In the beginning God created the heaven and the earth.\n"
                                         "1:2 And the earth was without form, and void.\n");
const QString genesis_2 = QStringLiteral("2:1 Thus the heavens and the earth were finished.\n"
                                         "2:2 And on the seventh day God ended his work.\n"
                                         "2:3 And God blessed the seventh day.\n");

// CR LF line ends, chapters 3 to 149 borne by no line, and a last line
// without a line end.
const QByteArray psalms = "1:1 Blessed is the man.\r\n"
                          "2:1 Why do the heathen rage?\r\n"
                          "150:1 Praise ye the LORD.\r\n"
                          "150:2 Praise him for his mighty acts.";

// One chapter only, and a name with spaces, for which the name of the file and the name used in
// navigation differ.
const QByteArray song = "1:1 The song of songs, which is Solomon's.\n"
                        "1:2 Let him kiss me with the kisses of his mouth.\n";

// The files are written before start(), because the window shows the whole text as soon as it is
// up. The three books given here have known text for the tests to compare with.
platform::Window *open_bible(const Folder &folder)
{
    write_small_bible(
        folder, {{book_file("Genesis"), genesis}, {book_file("Psalms"), psalms}, {book_file("Song Of Solomon"), song}});
    return start();
}

// The whole-text file as the result area shows it: line ends made "\n".
QString whole_text(const Folder &folder)
{
    return QString::fromUtf8(folder.read(scripture::text_folder::whole_text)).replace(QStringLiteral("\r\n"), "\n");
}

// The numbers 1 to n, as a selector should offer them; 0 gives an empty list, the same as a
// selector with nothing in it.
QList<int> ints(int n)
{
    QList<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers.append(i);
    return numbers;
}

// The numbers a selector offers. Each must be a whole number shown in
// decimal; anything else shows up as -1 and fails the comparison.
QList<int> offered(QComboBox *box)
{
    QList<int> numbers;
    for (int i = 0; i < box->count(); ++i) {
        const QVariant data = box->itemData(i);
        // The type is checked as well as the value, since toInt() would also turn a string "3"
        // into 3. The -1 can never match, because ints() starts at 1.
        const bool whole = data.typeId() == QMetaType::Int && box->itemText(i) == QString::number(data.toInt());
        numbers.append(whole ? data.toInt() : -1);
    }
    return numbers;
}

// An index below 0 means that nothing is chosen. It gets a text of its own so that it cannot be
// mistaken for an item with empty text.
QString shown(QComboBox *box)
{
    return box->currentIndex() < 0 ? QStringLiteral("<nothing>") : box->currentText();
}

// All that navigation may change, in one comparable text. `skip_shown`
// leaves out the shown value of the selector the user has just clicked.
QString snapshot(platform::Window *w, const QString &skip_shown = {}, bool with_result = true)
{
    // Refusal tests take this text before and after a choice and compare the two. Each part has a
    // label, so a mismatch shows which selector, state value or result moved.
    QStringList parts;
    for (const QString &key : {main_window::keys::books, main_window::keys::chapters, main_window::keys::verses}) {
        QComboBox *box = selector(w, key);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        // The books are told by their number alone. The chapters and verses are refilled by
        // choices, so their items are listed one by one.
        parts << key + QStringLiteral(" offers ")
                     + (key == main_window::keys::books ? QString::number(box->count()) : items.join(u','));
        // What the clicked selector offers is recorded in any case; just the value it shows may be
        // left out, since the click itself changes that.
        if (key != skip_shown)
            parts << key + QStringLiteral(" shows ") + shown(box);
    }
    const app::State &s = app::state();
    parts << QStringLiteral("combo ") + s.combo.value_or(QStringLiteral("<none>"))
          << QStringLiteral("fileFromUser ") + s.fileFromUser.value_or(QStringLiteral("<none>"))
          << QStringLiteral("chapterFromUser ")
                 + (s.chapterFromUser ? QString::number(*s.chapterFromUser) : QStringLiteral("<none>"));
    // Left out for Home, which replaces the result but must leave the rest as it was.
    if (with_result)
        parts << QStringLiteral("result ") + result_of(w);
    return parts.join(u'\n');
}

// The click is passed on as a function for act_at_wait to run, not made here. The callers check
// the returned value before they look at the window.
bool click_home(platform::Window *w)
{
    return act_at_wait([w] { QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton); });
}

} // namespace

// Each test opens a window on a folder of its own and makes its choices through the selectors. It
// then checks what a choice touches: the lists offered, the result area, app::state() and
// sometimes the scratch file. Tests of a refusal compare a snapshot from before the choice with
// one after it, and read the popup for the reason.
class Navigation : public QObject {
    Q_OBJECT

private slots:
    // One long walk through the selectors, in which each step starts from the state the step
    // before left behind, so the steps cannot be reordered.
    void state_table_row_by_row()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QComboBox *chapters = selector(w, main_window::keys::chapters);
        QComboBox *verses = selector(w, main_window::keys::verses);

        // After start-up.
        QCOMPARE(offered(chapters), QList<int>{});
        // Chapters and verses are empty at the start: no book is chosen yet, and the area shows
        // the whole text.
        QCOMPARE(offered(verses), QList<int>{});
        QCOMPARE(result_of(w), whole_text(folder));
        QVERIFY(!app::state().combo);

        // After a book choice.
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        // The last line of the book is 3:1, hence three chapters. The verses stay empty, because
        // they depend on a chapter not yet chosen.
        QCOMPARE(offered(chapters), ints(3));
        QCOMPARE(offered(verses), QList<int>{});
        QCOMPARE(shown(verses), QStringLiteral("<nothing>"));
        QCOMPARE(result_of(w), QString::fromUtf8(genesis));
        QCOMPARE(app::state().combo.value_or("<none>"), QStringLiteral("Genesis"));
        // A book choice sets combo and nothing more. The file and chapter that verse lookups use
        // are set by the chapter choice further down.
        QVERIFY(!app::state().fileFromUser);
        QVERIFY(!app::state().chapterFromUser);

        // After a chapter choice: the chapter came through the scratch file.
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QCOMPARE(offered(chapters), ints(3));
        QCOMPARE(offered(verses), ints(3));
        QCOMPARE(shown(verses), QStringLiteral("<nothing>"));
        QCOMPARE(result_of(w), genesis_2);
        // The scratch file holds the same lines as the result area, byte for byte.
        QCOMPARE(folder.read(name), genesis_2.toUtf8());
        QCOMPARE(app::state().fileFromUser.value_or("<none>"), QStringLiteral("Genesis.txt"));
        QCOMPARE(app::state().chapterFromUser.value_or(0), 2);

        // After a verse choice: the one line, with its line end.
        QVERIFY(pick(folder, w, main_window::keys::verses, "3"));
        QCOMPARE(offered(chapters), ints(3));
        QCOMPARE(offered(verses), ints(3));
        QCOMPARE(result_of(w), QStringLiteral("2:3 And God blessed the seventh day.\n"));

        // Further verse and chapter choices, in any order.
        QVERIFY(pick(folder, w, main_window::keys::verses, "1"));
        QCOMPARE(result_of(w), QStringLiteral("2:1 Thus the heavens and the earth were finished.\n"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "1"));
        // Chapter 1 has two verses where chapter 2 had three, so the list must be filled anew and
        // not merely kept.
        QCOMPARE(offered(verses), ints(2));
        QCOMPARE(result_of(w), genesis_1);
        QVERIFY(pick(folder, w, main_window::keys::verses, "2"));
        // Position 2 now gives 1:2 and not 2:2, which shows that the verse lookup follows the
        // chapter chosen last.
        QCOMPARE(result_of(w), QStringLiteral("1:2 And the earth was without form, and void.\n"));

        // Navigation leaves the book selector, search box and count alone.
        QCOMPARE(shown(selector(w, main_window::keys::books)), QStringLiteral("Genesis"));
        // The book list keeps its full length, and the count and search box keep their starting
        // text, as no search was made.
        QCOMPARE(selector(w, main_window::keys::books)->count(), 66);
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("No search results yet"));
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QString());
    }

    // Choosing an item that is already current does not change a combo box's index. A handler that
    // listened for index changes alone would miss these choices.
    void choosing_the_same_again_starts_that_step_afresh()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QComboBox *chapters = selector(w, main_window::keys::chapters);
        QComboBox *verses = selector(w, main_window::keys::verses);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QVERIFY(pick(folder, w, main_window::keys::verses, "3"));
        QCOMPARE(shown(verses), QStringLiteral("3"));

        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QCOMPARE(offered(verses), ints(3));
        // The list offered is the same as before, but the old choice of 3 must be gone, since the
        // area shows the whole chapter again.
        QCOMPARE(shown(verses), QStringLiteral("<nothing>"));
        QCOMPARE(result_of(w), genesis_2);

        QVERIFY(pick(folder, w, main_window::keys::verses, "3"));
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QCOMPARE(offered(chapters), ints(3));
        // A book chosen again goes one step further back than a chapter: the chapters lose their
        // chosen value and the verses lose their items too.
        QCOMPARE(shown(chapters), QStringLiteral("<nothing>"));
        QCOMPARE(offered(verses), QList<int>{});
        QCOMPARE(shown(verses), QStringLiteral("<nothing>"));
        QCOMPARE(result_of(w), QString::fromUtf8(genesis));
        // The lookups of the chapter chosen before keep their values.
        QCOMPARE(app::state().fileFromUser.value_or("<none>"), QStringLiteral("Genesis.txt"));
        QCOMPARE(app::state().chapterFromUser.value_or(0), 2);
    }

    // The new book is "Song Of Solomon", whose file is "song_of_solomon.txt"
    // while navigation names it "Song_Of_Solomon.txt".
    void another_book_offers_no_verse_until_its_chapter()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        // Makes sure of the premise. Were the file to be found under the name with capitals, the
        // choices below would prove nothing about letter case.
        QVERIFY(!QFile::exists(folder.file_path("Song_Of_Solomon.txt")));
        QComboBox *chapters = selector(w, main_window::keys::chapters);
        QComboBox *verses = selector(w, main_window::keys::verses);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QVERIFY(pick(folder, w, main_window::keys::verses, "3"));

        QVERIFY(pick(folder, w, main_window::keys::books, "Song Of Solomon"));
        // Spaces become underscores and the capitals stay. The file name checked after the chapter
        // choice is this text with ".txt" added.
        QCOMPARE(app::state().combo.value_or("<none>"), QStringLiteral("Song_Of_Solomon"));
        QCOMPARE(offered(chapters), ints(1));
        // Verses 1 to 3 belonged to Genesis 2. Had they stayed, a verse could be picked before any
        // chapter of the new book was chosen.
        QCOMPARE(offered(verses), QList<int>{});
        QCOMPARE(shown(verses), QStringLiteral("<nothing>"));
        QCOMPARE(result_of(w), QString::fromUtf8(song));

        QVERIFY(pick(folder, w, main_window::keys::chapters, "1"));
        QCOMPARE(app::state().fileFromUser.value_or("<none>"), QStringLiteral("Song_Of_Solomon.txt"));
        QCOMPARE(offered(verses), ints(2));
        QCOMPARE(result_of(w), QString::fromUtf8(song));
        QVERIFY(pick(folder, w, main_window::keys::verses, "2"));
        QCOMPARE(result_of(w), QStringLiteral("1:2 Let him kiss me with the kisses of his mouth.\n"));
    }

    void every_book_of_the_selector_opens()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QComboBox *books = selector(w, main_window::keys::books);
        // Entry i of the catalogue is taken as the file of item i in the selector, so a difference
        // in order between the two fails the text comparison below.
        const QStringList catalogue = BibleFileNames::files();
        QCOMPARE(books->count(), catalogue.size());
        for (int i = 0; i < books->count(); ++i) {
            const QString book = books->itemText(i);
            QVERIFY2(pick(folder, w, main_window::keys::books, book), qPrintable(book));
            // Psalms is stored with CR LF while the area shows "\n", so the file's line ends are
            // converted before the comparison.
            const QString text = QString::fromUtf8(folder.read(catalogue[i])).replace(QStringLiteral("\r\n"), "\n");
            QVERIFY2(result_of(w) == text, qPrintable(book));
            QVERIFY2(!offered(selector(w, main_window::keys::chapters)).isEmpty(), qPrintable(book));
        }
    }

    void after_home_a_verse_comes_from_the_chapter_before()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        // Taken without the result, which Home is about to replace with the whole text.
        const QString before = snapshot(w, {}, false);

        QVERIFY(click_home(w));
        QCOMPARE(result_of(w), whole_text(folder));
        // Home leaves the selectors and the state untouched, so chapter 2 of Genesis is still what
        // the next verse choice refers to.
        QCOMPARE(snapshot(w, {}, false), before);

        QVERIFY(pick(folder, w, main_window::keys::verses, "2"));
        // The area showed the whole Bible a moment ago; the verse still comes from Genesis 2,
        // through the file and chapter kept in the state.
        QCOMPARE(result_of(w), QStringLiteral("2:2 And on the seventh day God ended his work.\n"));
        QVERIFY(click_home(w));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "3"));
        QCOMPARE(result_of(w), QStringLiteral("3:1 Now the serpent was more subtil.\n"));
    }

    void a_chapter_no_line_bears_empties_the_area_and_the_verses()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QComboBox *verses = selector(w, main_window::keys::verses);
        QVERIFY(pick(folder, w, main_window::keys::books, "Psalms"));
        // The number comes from the last line, 150:2, so all 150 chapters are offered although
        // lines exist for just three of them.
        QCOMPARE(offered(selector(w, main_window::keys::chapters)), ints(150));
        QCOMPARE(result_of(w), QString::fromUtf8(psalms).replace(QStringLiteral("\r\n"), "\n"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        // One verse is offered here first, so that the emptying at chapter 3 can be seen.
        QCOMPARE(offered(verses), ints(1));

        QVERIFY(pick(folder, w, main_window::keys::chapters, "3"));
        // A chapter without lines is a valid answer and not a refusal. The area is emptied and the
        // state moves on to chapter 3.
        QCOMPARE(result_of(w), QString());
        QCOMPARE(offered(verses), QList<int>{});
        QCOMPARE(app::state().chapterFromUser.value_or(0), 3);

        // The last line has no line end, and is a full verse all the same.
        QVERIFY(pick(folder, w, main_window::keys::chapters, "150"));
        QCOMPARE(offered(verses), ints(2));
        QCOMPARE(result_of(w), QStringLiteral("150:1 Praise ye the LORD.\n150:2 Praise him for his mighty acts."));
        QVERIFY(pick(folder, w, main_window::keys::verses, "2"));
        QCOMPARE(result_of(w), QStringLiteral("150:2 Praise him for his mighty acts."));
    }

    void a_changed_book_file_shows_at_the_next_choice()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QCOMPARE(offered(selector(w, main_window::keys::chapters)), ints(3));

        // The file grows while its book is chosen. The window is expected to show this at the next
        // choice, here of the same book.
        folder.write(book_file("Genesis"), genesis + "4:1 And Adam knew Eve his wife.\n");
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QCOMPARE(offered(selector(w, main_window::keys::chapters)), ints(4));
        QCOMPARE(result_of(w), QString::fromUtf8(genesis) + "4:1 And Adam knew Eve his wife.\n");
        QVERIFY(pick(folder, w, main_window::keys::chapters, "4"));
        QCOMPARE(offered(selector(w, main_window::keys::verses)), ints(1));

        folder.write(book_file("Genesis"), genesis + "4:1 Changed on disk.\n4:2 And added to.\n");
        QVERIFY(pick(folder, w, main_window::keys::verses, "1"));
        // The chapter was shown from the older file, but the verse has the new text: a verse
        // choice reads the book again and does not cut a line from what is on view.
        QCOMPARE(result_of(w), QStringLiteral("4:1 Changed on disk.\n"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "4"));
        // The second verse, added on disk before the verse choice, is offered once the chapter is
        // chosen again.
        QCOMPARE(offered(selector(w, main_window::keys::verses)), ints(2));
        QCOMPARE(result_of(w), QStringLiteral("4:1 Changed on disk.\n4:2 And added to.\n"));
    }

    void a_bad_book_file_is_refused_data()
    {
        QTest::addColumn<QString>("setup"); // "bytes", "missing", "folder" or "small folder"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        QTest::newRow("missing") << "missing" << QByteArray() << "is missing";
        QTest::newRow("a folder, not a file") << "folder" << QByteArray() << "is not a regular file: it is a folder";
        // Book files are found in any letter case, so a folder under the small name is met too,
        // and is refused for what it is.
        QTest::newRow("a folder named in small letters")
            << "small folder" << QByteArray() << "is not a regular file: it is a folder";
        // The literal is split because a hex escape takes in all hex digits that follow. The "a"
        // of "ah" is one, and would become part of the escape.
        QTest::newRow("not UTF-8") << "bytes"
                                   << QByteArray("1:1 The vision of Obad\xee"
                                                 "ah.\n")
                                   << "is not UTF-8";
        QTest::newRow("empty") << "bytes" << QByteArray() << "is empty";
        QTest::newRow("a blank last line")
            << "bytes" << QByteArray("1:1 The vision.\n\n") << "does not end with a verse line";
        QTest::newRow("a title last") << "bytes" << QByteArray("1:1 The vision.\nThe End")
                                      << "does not end with a verse line";
        QTest::newRow("a leading zero") << "bytes" << QByteArray("01:1 The vision.\n")
                                        << "does not end with a verse line";
        QTest::newRow("a number alone with line end")
            << "bytes" << QByteArray("1:1 The vision.\n1\n") << "does not end with a verse line";
        // 2000000000 still fits an int, so it is the limit on chapters that refuses it. Without
        // that limit the selector would have to offer two billion numbers.
        QTest::newRow("a chapter beyond reason")
            << "bytes" << QByteArray("1:1 The vision.\n2000000000:1 No.\n") << "more chapters than a book can have";
        // This number fits no int, yet the popup must name it in full, so it cannot have gone
        // through a conversion to int.
        QTest::newRow("a chapter past any int")
            << "bytes" << QByteArray("1:1 The vision.\n999999999999:1 No.\n")
            << "ends with a line of chapter 999999999999, more chapters than a book can have";
    }

    // Refused both as the first choice and after a book, chapter and verse:
    // a popup names the file and the fault, and the window and state stay as
    // they were, so the next choices go on with the book chosen before.
    void a_bad_book_file_is_refused()
    {
        QFETCH(QString, setup);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Folder folder;
        platform::Window *w = open_bible(folder);
        // The sound file goes first. For "missing" that is all; the other setups then put their
        // bad file or folder in its place.
        QVERIFY(QFile::remove(folder.file_path(book_file("Obadiah"))));
        if (setup == u"bytes")
            folder.write(book_file("Obadiah"), bytes);
        else if (setup == u"folder")
            QVERIFY(QDir(folder.path()).mkdir("Obadiah.txt"));
        else if (setup == u"small folder")
            QVERIFY(QDir(folder.path()).mkdir("obadiah.txt"));

        PopupAnswerer answers;
        // The clicked selector's shown value is left out here, as no book was chosen before that
        // it could go back to.
        const QString at_start = snapshot(w, main_window::keys::books);
        QVERIFY(pick(folder, w, main_window::keys::books, "Obadiah"));
        QCOMPARE(answers.popups().size(), 1);
        QString popup = answers.popups().last().text;
        QVERIFY2(popup.startsWith(u"The book \"Obadiah\" cannot be shown"), qPrintable(popup));
        QVERIFY2(popup.contains(u"\"Obadiah.txt\""), qPrintable(popup));
        QVERIFY2(popup.contains(reason), qPrintable(popup));
        QCOMPARE(snapshot(w, main_window::keys::books), at_start);

        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QVERIFY(pick(folder, w, main_window::keys::verses, "3"));
        // Taken in full this time, with the shown book: there is now an earlier choice to return
        // to.
        const QString before = snapshot(w);
        QVERIFY(pick(folder, w, main_window::keys::books, "Obadiah"));
        QCOMPARE(answers.popups().size(), 2);
        popup = answers.popups().last().text;
        QVERIFY2(popup.contains(u"\"Obadiah.txt\"") && popup.contains(reason), qPrintable(popup));
        QCOMPARE(snapshot(w), before); // the book selector is back on "Genesis" too

        QVERIFY(pick(folder, w, main_window::keys::chapters, "1"));
        // Chapter 1 is that of Genesis, so the refused book left no trace in the state. The number
        // of popups, still 2, shows that this choice met no trouble.
        QCOMPARE(result_of(w), genesis_1);
        QCOMPARE(answers.popups().size(), 2);
    }

    // A chapter of more lines than any chapter has is a damaged file, told
    // as a book of too many chapters is; up to the cap it is shown whole.
    void the_verses_of_a_chapter_are_capped_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("shown");
        QTest::newRow("as many as a chapter may have") << 10000 << true;
        QTest::newRow("one more") << 10001 << false;
        QTest::newRow("a hundred thousand") << 100000 << false;
    }
    void the_verses_of_a_chapter_are_capped()
    {
        QFETCH(int, lines);
        // Within this test the name hides the helper shown(). It tells whether the chapter is
        // expected to appear.
        QFETCH(bool, shown);
        Folder folder;
        platform::Window *w = open_bible(folder);
        const QByteArray chapter_2 = QByteArray("2:1 And it goes on.\n").repeated(lines);
        // Chapters 1 and 3 are sound and have one line each. The book therefore opens with three
        // chapters, and the excess comes to light when chapter 2 is chosen.
        folder.write("obadiah.txt", "1:1 The vision.\n" + chapter_2 + "3:1 The end.\n");
        QVERIFY(pick(folder, w, main_window::keys::books, "Obadiah"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "1"));
        // Chapter 1 is on view at this point, so a refusal of chapter 2 has a filled area, verse
        // list and state to leave alone.
        const QString before = snapshot(w, main_window::keys::chapters);

        PopupAnswerer answers;
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        if (shown) {
            QVERIFY(answers.popups().isEmpty());
            QCOMPARE(result_of(w), QString::fromUtf8(chapter_2));
            QCOMPARE(offered(selector(w, main_window::keys::verses)), ints(lines));
            return;
        }
        QCOMPARE(answers.popups().size(), 1);
        const QString popup = answers.popups().first().text;
        QVERIFY2(popup.startsWith(u"Chapter 2 of \"Obadiah\" cannot be shown: \"Obadiah.txt\"")
                     && popup.contains(QStringLiteral("has %1 lines in chapter 2, more verses than a chapter can have")
                                           .arg(lines)),
                 qPrintable(popup));
        QCOMPARE(snapshot(w, main_window::keys::chapters), before);
        // Nothing of the refused chapter reaches the scratch file, and the lines of chapter 1 are
        // not left in it either.
        QCOMPARE(folder.read(name), QByteArray());
    }

    void a_book_gone_bad_refuses_chapter_and_verse_data()
    {
        QTest::addColumn<QString>("key"); // the selector chosen from
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        QTest::newRow("chapter of a missing book") << main_window::keys::chapters << true << QByteArray() << "is missing";
        // Chapter 3 would have a line here, but the file is refused as a whole before its lines
        // are looked at.
        QTest::newRow("chapter of a book not UTF-8")
            << main_window::keys::chapters << false << QByteArray("3:1 \xff\n") << "is not UTF-8";
        QTest::newRow("verse of a missing book") << main_window::keys::verses << true << QByteArray() << "is missing";
        QTest::newRow("verse of a book not UTF-8")
            << main_window::keys::verses << false << QByteArray("2:1 \xff\n") << "is not UTF-8";
        // The verse selector still offers 1 to 3 from the earlier reading. Chapter 2 now has one
        // line, so position 3 is beyond it.
        QTest::newRow("verse beyond a chapter grown shorter")
            << main_window::keys::verses << false << QByteArray("2:1 Only one now.\n3:1 x\n")
            << "no verse at position 3 of chapter 2";
    }

    // The book was sound when chosen and went bad on disk before the next
    // choice: a popup names the file, and all but the clicked selector's shown
    // value stays as it was.
    void a_book_gone_bad_refuses_chapter_and_verse()
    {
        QFETCH(QString, key);
        QFETCH(bool, missing);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Folder folder;
        platform::Window *w = open_bible(folder);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(pick(folder, w, main_window::keys::chapters, "2"));
        QVERIFY(pick(folder, w, main_window::keys::verses, "1"));
        if (missing)
            QVERIFY(QFile::remove(folder.file_path(book_file("Genesis"))));
        else
            folder.write(book_file("Genesis"), bytes);
        // Taken after the file was spoiled and before the choice, so it also shows whether the
        // spoiling alone changed anything that the choice then puts right.
        const QString before = snapshot(w, key);

        PopupAnswerer answers;
        // "3" is on offer in both selectors, chapters 1 to 3 of Genesis and verses 1 to 3 of its
        // chapter 2, so one line serves all rows.
        QVERIFY(pick(folder, w, key, "3"));
        QCOMPARE(answers.popups().size(), 1);
        const QString popup = answers.popups().last().text;
        QVERIFY2(popup.contains(u"\"Genesis.txt\""), qPrintable(popup));
        QVERIFY2(popup.contains(reason), qPrintable(popup));
        QCOMPARE(snapshot(w, key), before);
    }

    void a_scratch_file_that_cannot_be_written_is_refused()
    {
        Folder folder;
        platform::Window *w = open_bible(folder);
        QVERIFY(pick(folder, w, main_window::keys::books, "Genesis"));
        QVERIFY(QFile::remove(folder.file_path(name)));
        // A folder now bears the scratch file's name, so the file can be neither emptied nor
        // written, while the book itself stays readable.
        QVERIFY(QDir(folder.path()).mkdir(name));
        const QString before = snapshot(w, main_window::keys::chapters);

        // The loop complains first that it cannot empty the file; that popup
        // comes before the wait, so this turn is driven the plain way.
        PopupAnswerer answers;
        choose(selector(w, main_window::keys::chapters), "2");
        QVERIFY(turn());
        QStringList chapter_popups;
        // The loop's own complaint about the file may be in the list as well, so the popups are
        // sorted by their opening words and not counted as a whole.
        for (const Popup &p : answers.popups()) {
            if (p.text.startsWith(u"Chapter 2 of \"Genesis\" cannot be shown"))
                chapter_popups.append(p.text);
        }
        QCOMPARE(chapter_popups.size(), 1);
        // The popup must name the scratch file, since that is what failed; the book's own file is
        // sound.
        QVERIFY2(chapter_popups.first().contains(QStringLiteral("\"%1\"").arg(name)),
                 qPrintable(chapter_popups.first()));
        QCOMPARE(snapshot(w, main_window::keys::chapters), before);
        // No chapter was chosen before, so both must still be unset: the refused chapter may not
        // be remembered as the one that verses come from.
        QVERIFY(!app::state().fileFromUser);
        QVERIFY(!app::state().chapterFromUser);
    }
};

// The selectors and the window are widgets and need a QApplication, which this macro sets up
// before the tests run.
QTEST_MAIN(Navigation)
#include "test_navigation.moc"
