// The keyword search as the user runs it: typing in the search box of the real
// main window and pressing Return or SEARCH, on small books made for each test.

#include "app/home.h"
#include "app/loop.h"
#include "app/state.h"
#include "keyword_search/range.h"
#include "keyword_search/search.h"
#include "platform/core/textfile.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "support/hostile_files.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstring>

using namespace harness;

namespace {

// Bound as a reference and not copied, so this line does not depend on whether the other source
// file's constants have been set up yet. The name is relative, so it is looked up in the current
// folder.
const QString &scratch = scripture::text_folder::results_file;

// Compared with the popup's text letter by letter, so the punctuation and spacing have to match
// the program's exactly.
const QString warning = QStringLiteral(
    "You are about to initiate a long search.Searches that consist of spaces only or less than two characters "
    "usually take a while. Would you like to continue?");

// This text goes to the result area only. It is not a hit, so the hit list and the scratch file
// stay empty when it is shown.
const QString no_results = QStringLiteral(
    "Sorry, the keywords you searched for are not in the Bible. Try searching the same keyword(s) with different "
    "spacing or punctuation.(The search is not case sensitive.)");

// Books with something to find; every other book is the harness's short one,
// which holds none of the keys below.
const QList<QPair<QString, QByteArray>> books = {
    {book_file("Genesis"), "1:1 In the beginning God created the heaven and the earth.\n"
                           "1:2 And the earth was without form, and void.\n"
                           "3:16 Unto the woman he said\n"},
    {book_file("Matthew"), "1:1 The book of the generation of Jesus Christ\n"
                           "13:16 But blessed are your eyes\n"},
    {book_file("John"), "3:16 For God so loved the world\n"
                        "3:17 For God sent not his Son"}, // no terminator after the last line
    {book_file("Acts"), "1:1 the son of man\n"
                        "1:2 no exit() here\n"
                        "1:3 two  spaces\n"
                        "1:4 see # sign\n"
                        "1:5 smile \xF0\x9F\x98\x80\n"},
    {book_file("Romans"), "1:1 \xC4\xB0STANBUL and \xE2\x84\xAA"
                          "elvin\n"                                             // dotted capital I, Kelvin sign
                          "1:2 \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 wise\n" // capital sigmas
                          "1:3 caf\xC3\x89 au lait\n"},
};

// A hit is shown as the book's display name on a line of its own, followed by the verse line with
// its terminator.
const QString genesis_1_1 = QStringLiteral("Genesis\n1:1 In the beginning God created the heaven and the earth.\n");
const QString john_3_16 = QStringLiteral("John\n3:16 For God so loved the world\n");
// There is no newline at the end because John's last line has none in its file. Whatever follows
// this hit goes on in the same line.
const QString john_3_17 = QStringLiteral("John\n3:17 For God sent not his Son");

// The text of the count line, which keeps the message of the last search that ran to its end.
QString count_of(platform::Window *w)
{
    return line(w, main_window::keys::count)->text();
}

// The scratch file's size at each popup, taken while the popup waits.
struct ScratchAtPopups : QObject {
    // One entry for each dialog shown, in order. QFileInfo reports 0 for a missing file too, so a
    // 0 here means "empty or not there".
    QList<qint64> sizes;
    // A filter on the application object sees the events of every widget, so the popups need not
    // be known beforehand. The destructor removes it, which ties the watching to the object's
    // scope.
    ScratchAtPopups() { qApp->installEventFilter(this); }
    ~ScratchAtPopups() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The Show event arrives as the dialog appears, before it is answered. Reading the size
        // after turn() would be too late, as the program has gone on by then.
        if (e->type() == QEvent::Show && qobject_cast<QDialog *>(o))
            sizes.append(QFileInfo(scratch).size());
        // The filter only watches: false lets the event go on to the dialog.
        return false;
    }
};

// The child's part of the "exit()" test: start in the given folder, type the
// command, press Return, and let the loop turn. Returning at all is the fault.
int exit_scenario(int argc, char **argv)
{
    // The child returns from main through here, so it needs an application object of its own.
    QApplication application(argc, argv);
    // The variable holds the path of the folder the parent prepared. The program finds its files
    // by relative name, so this must come before start().
    QDir::setCurrent(qEnvironmentVariable("VERSALOOM_EXIT_SCENARIO"));
    platform::Window *w = harness::start();
    // A failed start gets its own code, 2, so that the parent can tell it from the 3 at the end.
    if (!w)
        return 2;
    QLineEdit *box = line(w, main_window::keys::search_box);
    QTest::keyClicks(box, "exit()");
    // Handles the events of the typed letters first, so that the turn below meets the Return and
    // not the first letter.
    settle();
    QTest::keyClick(box, Qt::Key_Return);
    // The process is expected to end inside this call.
    app::turn();
    return 3;
}

} // namespace

// Types keys into the real main window and checks what a search leaves behind: the text shown, the
// count line, the hit list in app::state().latest and the scratch file the hits pass through.
// enter() only queues the press; the search runs inside turn(), along with any popup, so a
// PopupAnswerer has to be in place before it. The scratch file stays filled until the next wait
// for an event, which is why tests can read it straight after turn(). Later tests break the books
// or the scratch file and check that the user is told and the old result is kept.
class Search : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a key, the full text to be shown and the count line. The last column chooses
    // between SEARCH and Return, so that both ways in are used across the rows.
    void hits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("with_button");

        // The hits for "god" in the order of the books, and within John in the order of the lines.
        const QString god = genesis_1_1 + john_3_16 + john_3_17;
        QTest::newRow("small letters find capitals") << "god" << god << "3 results found for 'god'" << false;
        // Case is ignored when matching, but the count line repeats the key exactly as it was
        // typed.
        QTest::newRow("capitals, shown as typed") << "GOD" << god << "3 results found for 'GOD'" << true;
        QTest::newRow("one hit is singular") << "beginning" << genesis_1_1 << "1 result found for 'beginning'" << false;
        QTest::newRow("each hit of a book under its name")
            << "the earth" << genesis_1_1 + "Genesis\n1:2 And the earth was without form, and void.\n"
            << "2 results found for 'the earth'" << true;
        // The key is not trimmed: the leading space must match the one before "God" in John 3:16.
        QTest::newRow("a space before the letters counts")
            << " God so" << john_3_16 << "1 result found for ' God so'" << false;
        // Nor are runs of spaces reduced to one: two spaces do not match the single space in the
        // text.
        QTest::newRow("two words as they stand together")
            << "God  so" << no_results << "no results found for 'God  so'" << false;
        // The key is matched anywhere in the line, numbers included, so "3:16" is also found
        // inside Matthew's "13:16".
        QTest::newRow("verse numbers, also inside longer ones")
            << "3:16"
            << "Genesis\n3:16 Unto the woman he said\nMatthew\n13:16 But blessed are your eyes\n" + john_3_16
            << "3 results found for '3:16'" << true;
        // John 3:16 ends with "loved the world" and the next line starts with "3:17". Each line is
        // searched alone, so a key that spans the two finds nothing.
        QTest::newRow("no match across lines")
            << "loved the world 3:17" << no_results << "no results found for 'loved the world 3:17'" << false;
        // John's file ends in "his Son" without a terminator, and Acts begins with "1:1". If the
        // files were joined before searching, this key would be found at the seam.
        QTest::newRow("no match across books")
            << "his Son1:1" << no_results << "no results found for 'his Son1:1'" << false;
        // "Genesis" stands only in the headings put above the hits, not in any verse.
        QTest::newRow("display names are not searched")
            << "Genesis" << no_results << "no results found for 'Genesis'" << false;
        QTest::newRow("a last line without terminator, last hit")
            << "his son" << john_3_17 << "1 result found for 'his son'" << false;
        // John's hit has no newline, so the next heading follows directly and the text reads
        // "SonActs". The hits are joined as they are, with nothing added between them.
        QTest::newRow("a last line without terminator, the next name follows on")
            << "son" << john_3_17 + "Acts\n1:1 the son of man\n"
            << "2 results found for 'son'" << true;
        QTest::newRow("a quote in the key, shown as it is")
            << "isn't" << no_results << "no results found for 'isn't'" << false;
        QTest::newRow("dotted capital I is a letter of its own")
            << QString::fromUtf8("\xC4\xB0s")
            << QString::fromUtf8("Romans\n1:1 \xC4\xB0STANBUL and \xE2\x84\xAA"
                                 "elvin\n")
            << QString::fromUtf8("1 result found for '\xC4\xB0s'") << false;
        QTest::newRow("...so it is not a plain i")
            << "istanbul" << no_results << "no results found for 'istanbul'" << false;
        // Under Unicode case folding the Kelvin sign becomes an ordinary k, so the letters on a
        // keyboard find it.
        QTest::newRow("Kelvin sign found by k") << "kelvin"
                                                << QString::fromUtf8("Romans\n1:1 \xC4\xB0STANBUL and \xE2\x84\xAA"
                                                                     "elvin\n")
                                                << "1 result found for 'kelvin'" << false;
        // Greek has one capital sigma and two small ones, the middle and the final form. All three
        // fold to the same letter, so this row and the next both find the capitals.
        QTest::newRow("capital sigma found by the middle form")
            << QString::fromUtf8("\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83")
            << QString::fromUtf8("Romans\n1:2 \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 wise\n")
            << QString::fromUtf8("1 result found for '\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83'") << true;
        QTest::newRow("...and by the final form")
            << QString::fromUtf8("\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82")
            << QString::fromUtf8("Romans\n1:2 \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 wise\n")
            << QString::fromUtf8("1 result found for '\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82'") << false;
        QTest::newRow("accented capitals")
            << QString::fromUtf8("CAF\xC3\x89") << QString::fromUtf8("Romans\n1:3 caf\xC3\x89 au lait\n")
            << QString::fromUtf8("1 result found for 'CAF\xC3\x89'") << false;
        // Only case is folded. Accents are kept, so "e" does not match the accented letter in
        // Romans 1:3.
        QTest::newRow("an accent is not the plain letter")
            << "cafe" << no_results << "no results found for 'cafe'" << false;
    }
    void hits()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, count);
        QFETCH(bool, with_button);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // No button is named, as no popup is expected. The check further down would fail on any
        // that came.
        PopupAnswerer answer;

        enter(w, key, with_button);
        QVERIFY(turn());
        QCOMPARE(result_of(w), shown);
        QCOMPARE(count_of(w), count);
        // The key stays in the box after the search, which is what lets other tests repeat a
        // search with Return alone.
        QCOMPARE(line(w, main_window::keys::search_box)->text(), key);
        QVERIFY(answer.popups().isEmpty());
        // The hits came by way of the scratch file, which held nothing else.
        const QString hits = keyword_search::multiple_results(app::state().latest).join(QString());
        // Compares the bytes on disk with the hit list, joined without separators. The file can
        // still be read here because it is emptied only at the next wait.
        QCOMPARE(QString::fromUtf8(folder.read(scratch)), hits);
        // Without hits the area shows a message instead, while the hit list and the file are
        // empty, so the two are not compared.
        if (shown != no_results)
            QCOMPARE(hits, shown);
        QCOMPARE(QApplication::overrideCursor(), nullptr); // the busy cursor is gone again

        // The next wait finds the scratch file empty again.
        type(line(w, main_window::keys::search_box), " ");
        QVERIFY(turn());
        QCOMPARE(folder.read(scratch), QByteArray());
    }

    // The books are searched side by side, and their hits go into the
    // scratch file while later books are still being searched: still in the
    // range's order, the first book's first, although it takes far longer to
    // search than all the others.
    void the_hits_go_in_in_the_books_order()
    {
        Folder folder;
        QByteArray genesis;
        // None of these 60000 lines contains the key. The only hit comes after them, so Genesis
        // finishes late while its hit must still be written first.
        for (int verse = 1; verse <= 60000; ++verse)
            genesis += "1:" + QByteArray::number(verse) + " and the earth was without form\n";
        genesis += "2:1 a needle at the end\n";
        QList<QPair<QString, QByteArray>> all;
        QString expected = QStringLiteral("Genesis\n2:1 a needle at the end\n");
        // The expected text is built in catalogue order, with Genesis put in front by hand as the
        // first book.
        for (const QString &book : BibleFileNames::files()) {
            if (book == book_file("Genesis"))
                continue;
            all.append({book, "1:1 the needle of " + book.toUtf8() + "\n"});
            expected += scripture::clean(book) + "\n1:1 the needle of " + book + "\n";
        }
        // The order of this list does not matter to the search, since each entry is a file written
        // under its own name.
        all.append({book_file("Genesis"), genesis});
        write_small_bible(folder, all);
        platform::Window *w = start();
        PopupAnswerer answer;

        enter(w, "NEEDLE");
        QVERIFY(turn());
        QVERIFY(answer.popups().isEmpty());
        // One hit in each of the 66 books: Genesis at the end of its long file, the other 65 in
        // their only line.
        QCOMPARE(count_of(w), QStringLiteral("66 results found for 'NEEDLE'"));
        // File and result area are compared separately: the order has to be right on disk as well
        // as on screen.
        QCOMPARE(QString::fromUtf8(folder.read(scratch)), expected);
        QCOMPARE(result_of(w), expected);
    }

    void the_same_key_twice_gives_the_same_hits()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        enter(w, "3:16");
        QVERIFY(turn());
        const QString first = result_of(w);
        QCOMPARE(count_of(w), QStringLiteral("3 results found for '3:16'"));

        // Pressing Return is enough, as the box still holds the key.
        QTest::keyClick(line(w, main_window::keys::search_box), Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(result_of(w), first);
        QCOMPARE(count_of(w), QStringLiteral("3 results found for '3:16'"));
        // The second search starts with an empty hit list. If it added to the old one there would
        // be six hits here.
        QCOMPARE(keyword_search::multiple_results(app::state().latest).size(), 3);
    }

    // A long search holds the program; what the user types after Return, or
    // after the click, waits in the queue behind it. The search takes the
    // key as it stood at the press, and the box keeps what came after.
    void the_key_is_the_box_as_it_stood_at_the_press_data()
    {
        // Return and the click reach the program by different ways, and both must take the key at
        // the press.
        QTest::addColumn<bool>("with_button");
        QTest::newRow("Return") << false;
        QTest::newRow("SEARCH") << true;
    }
    void the_key_is_the_box_as_it_stood_at_the_press()
    {
        QFETCH(bool, with_button);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        enter(w, "God", with_button);
        QLineEdit *box = line(w, main_window::keys::search_box);
        // Typed before turn(), so the search has not run yet although the box already reads "God
        // so".
        type(box, " so");
        QVERIFY(turn());
        QCOMPARE(count_of(w), QStringLiteral("3 results found for 'God'"));
        // John 3:17 and Genesis 1:1 would be missing if the search had read the box late, since
        // only John 3:16 contains "God so".
        QCOMPARE(result_of(w), genesis_1_1 + john_3_16 + john_3_17);
        QCOMPARE(box->text(), QStringLiteral("God so"));

        // The keys typed after it are the next events, and change nothing else.
        QCOMPARE(settle(), 3);
        QCOMPARE(count_of(w), QStringLiteral("3 results found for 'God'"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(turn());
        QCOMPARE(count_of(w), QStringLiteral("1 result found for 'God so'"));
        QCOMPARE(box->text(), QStringLiteral("God so"));
    }

    // Nothing read by one search is kept for the next: a book changed on disk while the program
    // runs is found in its new form.
    void the_book_files_are_read_afresh()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        enter(w, "beginning");
        QVERIFY(turn());
        // Written with a carriage return and a line feed; the hit is expected with the line feed
        // alone.
        folder.write(book_file("Exodus"), "1:1 Another beginning\r\n");
        QTest::keyClick(line(w, main_window::keys::search_box), Qt::Key_Return);
        QVERIFY(turn());
        // Exodus comes second because hits follow the order of the books, not the time at which
        // the files were written.
        QCOMPARE(result_of(w), genesis_1_1 + "Exodus\n1:1 Another beginning\n");
        QCOMPARE(count_of(w), QStringLiteral("2 results found for 'beginning'"));
    }

    // An empty key is ignored without a message, both before any search and after one. What is on
    // screen stays, but the hit list behind it does not.
    void the_empty_key_changes_nothing()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        PopupAnswerer answer;
        // What the window shows at the start, before any search.
        const QString whole = result_of(w);
        enter(w, QString());
        QVERIFY(turn());
        QCOMPARE(count_of(w), QStringLiteral("No search results yet"));
        QCOMPARE(result_of(w), whole);

        enter(w, "God");
        QVERIFY(turn());
        // The clear button empties the search box and leaves the result and the count alone, so
        // the click on SEARCH that follows comes with an empty key.
        QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton);
        QVERIFY(turn());
        QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::search)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(count_of(w), QStringLiteral("3 results found for 'God'"));
        QCOMPARE(result_of(w), genesis_1_1 + john_3_16 + john_3_17);
        QVERIFY(answer.popups().isEmpty());
        // The hit list was emptied all the same, before the key was looked at.
        QVERIFY(keyword_search::multiple_results(app::state().latest).isEmpty());
    }

    // The program asks first when the key is a single character or consists of spaces only. Each
    // row names the button to press if it asks; the rows that must not ask name "Cancel", so a
    // popup that did appear would also stop their search.
    void the_long_search_warning_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("button"); // empty: the popup is closed without an answer
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("count"); // empty: the search did not run

        QTest::newRow("one character, OK") << "#"
                                           << "OK" << true << "1 result found for '#'";
        QTest::newRow("one character, Cancel") << "#"
                                               << "Cancel" << true << QString();
        QTest::newRow("one character, closed") << "#" << QString() << true << QString();
        // This character takes two QChars in a QString. It still counts as one character, so a
        // test on the string's size alone would miss it.
        QTest::newRow("one character outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80") << "OK" << true
                                                       << QString::fromUtf8("1 result found for '\xF0\x9F\x98\x80'");
        // Two characters would normally go at once; here the rule about spaces is what asks. The
        // hit is the double space in Acts 1:3.
        QTest::newRow("two spaces, OK") << "  "
                                        << "OK" << true << "1 result found for '  '";
        QTest::newRow("three spaces, closed") << "   " << QString() << true << QString();
        QTest::newRow("three spaces, Cancel") << "   "
                                              << "Cancel" << true << QString();
        // A character and a space make two characters that are not all spaces, so neither rule
        // applies.
        QTest::newRow("two characters go at once") << "# "
                                                   << "Cancel" << false << "1 result found for '# '";
        QTest::newRow("a space and letters go at once") << " wise"
                                                        << "Cancel" << false << "1 result found for ' wise'";
    }
    void the_long_search_warning()
    {
        QFETCH(QString, key);
        QFETCH(QString, button);
        QFETCH(bool, asks);
        QFETCH(QString, count);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        // An earlier search leaves a result, a count and a hit list, to show which of them a
        // refused search keeps.
        enter(w, "God");
        QVERIFY(turn());
        const QString before = result_of(w);
        QVERIFY(!keyword_search::multiple_results(app::state().latest).isEmpty());

        PopupAnswerer answer(button);
        enter(w, key);
        QVERIFY(turn());
        QCOMPARE(answer.popups().size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(answer.popups().first().text, warning);
        // The key stays in the box whatever the answer, so the user can change it or try again.
        QCOMPARE(line(w, main_window::keys::search_box)->text(), key);
        // When the user declines, the screen keeps the search for "God", but the hit list is
        // empty: it is cleared before the question is asked.
        if (count.isEmpty()) {
            QCOMPARE(count_of(w), QStringLiteral("3 results found for 'God'"));
            QCOMPARE(result_of(w), before);
            QVERIFY(keyword_search::multiple_results(app::state().latest).isEmpty());
        } else {
            QCOMPARE(count_of(w), count);
            // What is shown is compared with the hit list of this search, which holds only the new
            // hits.
            QCOMPARE(result_of(w), keyword_search::multiple_results(app::state().latest).join(QString()));
        }
    }

    // This has to run in a process of its own, because success means that the process ends. The
    // test program starts itself again, and main() sends the child to exit_scenario.
    void exit_ends_the_program_at_once_with_status_0()
    {
        Folder folder;
        write_small_bible(folder, books);
        // Old content in the scratch file, so that the empty file at the end shows that it was
        // really emptied.
        folder.write(scratch, "left over from an earlier run\n");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable does two jobs: its presence makes main() play the child's part, and its
        // value is the folder to work in.
        env.insert("VERSALOOM_EXIT_SCENARIO", folder.path());
        // The child needs no display, whatever platform the parent runs on.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // "exit()" leaves without tearing the toolkit down, by design, so a
        // leak check at that exit would only list the toolkit's caches.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        child.setProcessEnvironment(env);
        // Passes the child's output through to the parent's, so that its messages appear in the
        // test log.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        // A crash also ends the process, so the way it ended is checked apart from the code. Code
        // 0 rules out the 2 and 3 of exit_scenario.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The scratch file is emptied and not deleted. A missing file is ruled out first, so that
        // the empty read below can only mean an empty file.
        QVERIFY(QFile::exists(folder.file_path(scratch)));
        QCOMPARE(folder.read(scratch), QByteArray());
    }

    // Only the exact text "exit()" is the command. Another letter case or a space on either side
    // makes it an ordinary key.
    void exit_in_another_form_is_searched_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("capitals") << "EXIT()";
        QTest::newRow("a space before") << " exit()";
        QTest::newRow("a space after") << "exit() ";
    }
    void exit_in_another_form_is_searched()
    {
        QFETCH(QString, key);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        enter(w, key);
        QVERIFY(turn());
        // In Acts 1:2 the word has a space on both sides, so all three keys find the same verse.
        QCOMPARE(result_of(w), QStringLiteral("Acts\n1:2 no exit() here\n"));
        QCOMPARE(count_of(w), "1 result found for '" + key + "'");
        // The main window is still there, so the program did not take the key for the command.
        QVERIFY(!windows_titled("Versaloom").isEmpty());
    }

    void a_narrowed_range_opens_only_its_books()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(narrow(w, "Matthew", "Revelation"));
        // Every book before Matthew is now unreadable: opening one would be
        // reported.
        const QStringList catalogue = BibleFileNames::files();
        // The narrowed range starts at Matthew, so this loop covers the books before it and stops
        // short of Matthew itself. The bytes are not valid UTF-8, which a search that opened one
        // of these books would name in a popup.
        for (qsizetype i = 0; i < catalogue.indexOf(book_file("Matthew")); ++i)
            folder.write(catalogue[i], "God \xff\xfe not text\n");
        PopupAnswerer answer;
        enter(w, "God");
        QVERIFY(turn());
        QCOMPARE(result_of(w), john_3_16 + john_3_17);
        QCOMPARE(count_of(w), QStringLiteral("2 results found for 'God'"));
        QVERIFY(answer.popups().isEmpty());
    }

    // Book files named in another letter case, in a folder of many other
    // files: each is found as when it is looked up alone (the exact name
    // first, else the first of its names in name order; a link to a FIFO
    // named, never waited on), by one listing of the folder for the whole
    // search rather than one for each book.
    void book_files_of_another_case_among_many_files()
    {
        Folder folder;
        write_small_bible(folder);
        const QString acts = book_file("Acts");
        const QString genesis = book_file("Genesis");
        const QString romans = book_file("Romans");
        // Acts keeps its exact name; every other book can be found only by ignoring case.
        for (const QString &book : BibleFileNames::files()) {
            if (book != acts)
                QVERIFY(QFile::rename(folder.file_path(book), folder.file_path(book.toUpper())));
        }
        folder.write(genesis.toUpper(), "1:1 the needle of the first name\n");
        // A second name for Genesis that differs from the first in case only. For a file name of
        // 11 characters such as "genesis.txt", mid(1, 6) gives "enesis" and the result is
        // "Genesis.TXT". In name order "GENESIS.TXT" comes before it, as capitals sort before
        // small letters, so the first name has to win.
        folder.write(genesis.left(1).toUpper() + genesis.mid(1, genesis.size() - 5) + ".TXT",
                     "1:1 the needle of the second name\n");
        // Acts exists under both names. The exact one must be taken, although the capital one
        // sorts first.
        folder.write(acts, "1:1 the needle of the exact name\n");
        folder.write(acts.toUpper(), "1:1 the needle of the other case\n");
        folder.write(book_file("John").toUpper(), "3:16 the needle in upper case\n");
        // The regular file has to go first, so that a link to the FIFO can take its name.
        QVERIFY(QFile::remove(folder.file_path(romans.toUpper())));
        QVERIFY(hostile::make_fifo(folder.file_path("a-fifo")));
        // The target is relative, so it is resolved from the folder that holds the link. Opening a
        // FIFO for reading would wait for a writer that never comes.
        QVERIFY(hostile::make_symlink("a-fifo", folder.file_path(romans.toUpper())));
        // These files belong to no book. They make the folder large, so that listing it once for
        // each book would cost a great deal.
        for (int i = 0; i < 5000; ++i)
            folder.write(QStringLiteral("note-%1.txt").arg(i), QByteArray());
        platform::Window *w = start();
        PopupAnswerer answer;

        // A running count of folder listings. Only the differences from this value are compared,
        // so listings made while starting do not matter.
        const qint64 listed_before = platform::textfile::folder_listings();
        {
            // Bounds the time of the search, so that one that waits on the FIFO ends in a failure
            // and does not hang the test run.
            const hostile::HangGuard guard(20, "a search over a link to a FIFO");
            enter(w, "needle");
            QVERIFY(turn());
        }
        QCOMPARE(platform::textfile::folder_listings() - listed_before, 1);
        QCOMPARE(result_of(w), QStringLiteral("Genesis\n1:1 the needle of the first name\n"
                                              "John\n3:16 the needle in upper case\n"
                                              "Acts\n1:1 the needle of the exact name\n"));
        QCOMPARE(count_of(w), QStringLiteral("3 results found for 'needle'"));
        // The link is the only trouble, so there is one popup. It gives the name looked for and,
        // once, the name it was found under; the books that were found and read under another case
        // are not mentioned.
        QCOMPARE(answer.popups().size(), 1);
        const QString text = answer.popups().first().text;
        QVERIFY2(text.contains(u'"' + romans + u'"') && text.contains(QStringLiteral("is not a regular file"))
                     && text.count(QStringLiteral("(found as")) == 1,
                 qPrintable(text));

        // The next search lists the folder again, and finds a book renamed
        // in between.
        QVERIFY(QFile::rename(folder.file_path(book_file("John").toUpper()), folder.file_path("John.Txt")));
        // New content under the new name, so that the result shows the renamed file was read and
        // not something kept from the first search.
        folder.write("John.Txt", "3:16 the needle renamed\n");
        enter(w, "needle");
        QVERIFY(turn());
        // Two listings in all, one for each search: the list is shared by the books of one search
        // but not carried over to the next.
        QCOMPARE(platform::textfile::folder_listings() - listed_before, 2);
        QVERIFY2(result_of(w).contains(QStringLiteral("John\n3:16 the needle renamed\n")), qPrintable(result_of(w)));
    }

    // Three ways for a book to be unreadable, each with the words the popup must use for it.
    void unreadable_books_are_named_and_the_rest_searched_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "is missing";
        QTest::newRow("not UTF-8") << "bytes"
                                   << "is not UTF-8 text";
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
    }
    void unreadable_books_are_named_and_the_rest_searched()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder, books);
        // The program starts with all books whole. They are damaged afterwards, so it is the
        // search that has to notice.
        platform::Window *w = start();
        const QString genesis = book_file("Genesis");
        const QString matthew = book_file("Matthew");
        for (const QString &book : {genesis, matthew}) {
            // The file is removed in every case. For "missing" that is all; the other two put
            // something else in its place under the same name.
            QFile::remove(folder.file_path(book));
            if (fault == "bytes")
                folder.write(book, "1:1 God \xc0\xaf\n");
            else if (fault == "folder")
                QDir(folder.path()).mkdir(book);
        }
        PopupAnswerer answer;
        ScratchAtPopups scratch_at;
        enter(w, "God");
        QVERIFY(turn());
        // Genesis has a hit for "God" in the small Bible, but it cannot be read any more. John's
        // hits are shown all the same.
        QCOMPARE(result_of(w), john_3_16 + john_3_17);
        QCOMPARE(count_of(w), QStringLiteral("2 results found for 'God'"));
        QCOMPARE(answer.popups().size(), 1);
        QCOMPARE(scratch_at.sizes, QList<qint64>{0}); // the hits are gone while the popup waits
        const QString text = answer.popups().first().text;
        // Both books share one popup. Each is named in quotes with its own reason, hence the count
        // of 2, and a book that was read without trouble is not named.
        QVERIFY2(text.contains(u'"' + genesis + u'"') && text.contains(u'"' + matthew + u'"') && text.count(reason) == 2
                     && !text.contains(book_file("John")),
                 qPrintable(text));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // With nothing found in what could be read, the count says so.
        enter(w, "blessed");
        QVERIFY(turn());
        // "blessed" stands only in Matthew, which is unreadable, so this search finds nothing and
        // still reports the two books in a second popup.
        QCOMPARE(count_of(w), QStringLiteral("no results found for 'blessed'"));
        QCOMPARE(result_of(w), no_results);
        QCOMPARE(answer.popups().size(), 2);
    }

    // One fault is seen in what the scratch file is, the other only once the writing is under way.
    // Both must end the same way for the user.
    void a_scratch_file_that_fails_keeps_what_was_shown_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to a device") << "link"
                                            << "is a symbolic link";
        QTest::newRow("a write the system refuses") << "limit"
                                                    << "cannot be written (File too large)";
    }
    void a_scratch_file_that_fails_keeps_what_was_shown()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        enter(w, "beginning");
        QVERIFY(turn());
        if (fault == "link") {
            // The scratch file exists by now, so it has to be removed before a link can take its
            // name. Writes to /dev/full fail for lack of space, but the message expected is about
            // the link itself.
            QFile::remove(folder.file_path(scratch));
            QVERIFY(QFile::link("/dev/full", folder.file_path(scratch)));
        }

        PopupAnswerer answer;
        ScratchAtPopups scratch_at;
        enter(w, "God");
        {
            // Three hits of about 60 bytes each: the second does not fit.
            std::optional<hostile::FileSizeLimit> limit;
            if (fault == "limit")
                limit.emplace(100);
            QVERIFY(turn());
        }
        // What did fit is gone while the popup waits.
        QVERIFY(!scratch_at.sizes.isEmpty());
        // Every popup shown must have seen an empty file, whatever their number.
        QCOMPARE(scratch_at.sizes.count(0), scratch_at.sizes.size());
        QStringList failures;
        // Other popups may appear along with this one, so only those with this opening are
        // counted, and there must be exactly one.
        for (const Popup &p : answer.popups()) {
            if (p.text.startsWith(u"The search results cannot be shown: "))
                failures.append(p.text);
        }
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(scratch) && failures.first().contains(reason), qPrintable(failures.first()));
        // The earlier search stays on screen, result and count together, while the box keeps the
        // new key so that it can be tried again.
        QCOMPARE(result_of(w), genesis_1_1);
        QCOMPARE(count_of(w), QStringLiteral("1 result found for 'beginning'"));
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("God"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Every book one line of a megabyte that holds the key: the hits come to
    // more than the scratch file may give back. Told so, with the file empty
    // while the message waits, and nothing else changed.
    void hits_past_what_the_file_gives_back_are_told()
    {
        Folder folder;
        QList<QPair<QString, QByteArray>> all;
        // Each line is 4 + 1020000 + 8 = 1020012 bytes. The 66 books together give 67320792, just
        // past the limit of 67108864 even before the headings are added.
        const QByteArray line = "1:1 " + QByteArray(1020000, 'x') + " needle\n";
        for (const QString &book : BibleFileNames::files())
            all.append({book, line});
        write_small_bible(folder, all);
        folder.write(scripture::text_folder::whole_text, "Genesis\n1:1 In the beginning\n"); // the books' would be too large
        platform::Window *w = start();

        PopupAnswerer answer;
        ScratchAtPopups scratch_at;
        enter(w, "needle");
        QVERIFY(turn());
        // One message for the whole search, and not one for each hit that did not fit.
        QCOMPARE(answer.popups().size(), 1);
        const QString text = answer.popups().first().text;
        QVERIFY2(text.startsWith("The search results cannot be shown: the 66 lines found come to ")
                     && text.contains("more than the 67108864 bytes (64 MiB)") && text.contains(scratch),
                 qPrintable(text));
        QCOMPARE(scratch_at.sizes, QList<qint64>{0});
        // No search had been completed before, so the start text and the first count line are
        // still there.
        QCOMPARE(result_of(w), QStringLiteral("Genesis\n1:1 In the beginning\n"));
        QCOMPARE(count_of(w), QStringLiteral("No search results yet"));
    }

    // A search whose hits come to far more than the scratch file may give
    // back stops collecting them once they pass that, and gives their
    // memory back: its peak stays near the limit, not near all it found.
    void a_refused_search_gives_its_memory_back()
    {
        // Linux only: this file lets a process reset its own record of peak memory. Without the
        // reset the peak of an earlier test could hide this one's.
        QFile clear_refs(QStringLiteral("/proc/self/clear_refs"));
        if (!clear_refs.open(QIODevice::WriteOnly))
            QSKIP("the peak memory of the process cannot be reset here");
        Folder folder;
        QList<QPair<QString, QByteArray>> all;
        // Four lines of a megabyte in every book: 264 MB of hits, some 530 MB as text in memory.
        QByteArray book;
        // Four lines in each of 66 books make the 264 hits that the message must name.
        for (int chapter = 1; chapter <= 4; ++chapter)
            book += QByteArray::number(chapter) + ":1 " + QByteArray(1000000, 'x') + " needle\n";
        for (const QString &name : BibleFileNames::files())
            all.append({name, book});
        write_small_bible(folder, all);
        folder.write(scripture::text_folder::whole_text, "Genesis\n1:1 In the beginning\n");
        platform::Window *w = start();
        // Reads one field of the process's status, given in kB, as whole megabytes: "VmRSS: 204800
        // kB" gives 200. A field that cannot be read gives -1.
        const auto megabytes = [](const char *field) {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return -1LL;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith(field))
                    return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong() / 1024;
            }
            return -1LL;
        };

        PopupAnswerer answer;
        enter(w, "needle");
        // Settles the display work left over from typing before the first measurement, so that it
        // is not counted as the search's.
        QApplication::processEvents();
        const qint64 before = megabytes("VmRSS:");
        // Writing "5" sets the recorded peak back to the present use. QFile buffers its writes, so
        // without the flush the reset might reach the system only after the search.
        QVERIFY(clear_refs.write("5") == 1 && clear_refs.flush());
        QVERIFY(turn());
        // VmHWM is the highest use since the reset and VmRSS the use at this moment. Both are read
        // at once, before the checks below take memory of their own.
        const qint64 peak = megabytes("VmHWM:"), after = megabytes("VmRSS:");
        QCOMPARE(answer.popups().size(), 1);
        // The count covers all hits, 4 times 66, although the search stops keeping their text once
        // the limit is passed.
        QVERIFY2(answer.popups().first().text.startsWith(
                     "The search results cannot be shown: the 264 lines found come to "),
                 qPrintable(answer.popups().first().text.left(200)));
        QVERIFY(keyword_search::multiple_results(app::state().latest).isEmpty());
#ifdef __SANITIZE_ADDRESS__
        // The skip stands after the checks of the message and the hit list, so those still run
        // under the sanitizer. Only the two memory checks are left out.
        QSKIP("the sanitizer's allocator keeps freed memory for itself");
#endif
        // The margin lies well below the 530 MB that all the hits would take as text, so a search
        // that kept everything would go past it.
        QVERIFY2(peak - before < 300, qPrintable(QStringLiteral("%1 MB before, %2 MB at the peak").arg(before).arg(peak)));
        // Most of what the search took must be returned by the time the refusal has been answered,
        // and not held until the next search.
        QVERIFY2(after - before < 60, qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(before).arg(after)));
    }

    // Only the ordinary space counts; a tab or a no-break space does not. The empty text gives
    // true, so a caller that means to ask about long searches has to deal with the empty key
    // beforehand.
    void hasonlyspaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("only_spaces");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("one space") << " " << true;
        QTest::newRow("many spaces") << "     " << true;
        QTest::newRow("a tab") << "\t" << false;
        QTest::newRow("spaces and a tab") << "  \t " << false;
        QTest::newRow("no-break space") << QString::fromUtf8("\xC2\xA0") << false;
        QTest::newRow("a letter among spaces") << "  a " << false;
    }
    void hasonlyspaces()
    {
        QFETCH(QString, text);
        QFETCH(bool, only_spaces);
        QCOMPARE(keyword_search::hasonlyspaces(text), only_spaces);
    }
};

// Written out in place of QTEST_MAIN because this program has two roles. The variable is looked at
// first: exit_scenario makes its own QApplication, and a process may have only one at a time.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VERSALOOM_EXIT_SCENARIO"))
        return exit_scenario(argc, argv);
    QApplication application(argc, argv);
    Search search;
    // qExec returns the number of failed tests, so the process ends with 0 only when all have
    // passed.
    return QTest::qExec(&search, argc, argv);
}

#include "test_search.moc"
