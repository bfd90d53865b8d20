// A long, seeded, random session through the real windows: thousands of user
// actions of every kind, with the program's lasting promises checked after
// each one.

#include "app/home.h"
#include "app/state.h"
#include "keyword_search/range.h"
#include "platform/core/textfile.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

using namespace harness;

namespace {

using scripture::text_folder::results_file;

// Digest of the names and contents of the folder's files, leaving out the results file, so that
// writing to it does not count as a change. The files are taken in name order, which makes two
// digests comparable; a file added, removed, renamed or edited gives another value.
QByteArray folder_hash(const Folder &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    names.removeAll(results_file);
    for (const QString &name : names) {
        hash.addData(name.toUtf8());
        hash.addData(folder.read(name));
    }
    return hash.result();
}

// What is wrong with the kinds of the folder's files, or nothing: the text
// files are regular files within the size the program reads, and the
// results file is a regular file with one name.
QString wrong_kind(const Folder &folder)
{
    QStringList names = BibleFileNames::files();
    names.append(scripture::text_folder::whole_text);
    names.append(results_file);
    for (const QString &name : names) {
        struct stat st;
        // lstat looks at the name itself and does not follow a link, so a symbolic link to a good
        // file still fails here. A missing file fails too, with the same message.
        if (::lstat(QFile::encodeName(folder.file_path(name)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return name + QStringLiteral(" is not a regular file");
        // The limit itself is allowed: a file of exactly max_text_bytes passes. The results file
        // is held to it as well.
        if (st.st_size > platform::textfile::max_text_bytes)
            return name + QStringLiteral(" is too large");
        // st_nlink counts hard links. With a second name, whatever is written into the results
        // file would also appear in a file elsewhere.
        if (name == results_file && st.st_nlink != 1)
            return name + QStringLiteral(" has more than one name");
    }
    return {};
}

// Tells whether the range is some neighbouring files of the catalogue, in catalogue order and
// without gaps. With a catalogue a, b, c, d the range b, c passes, since first is 1 and mid(1, 2)
// is b, c; the range b, d fails. An empty range fails, and so does one running past the end,
// because mid() then gives a shorter list.
bool contiguous_run_of_catalogue(const QStringList &range)
{
    const QStringList catalogue = BibleFileNames::files();
    if (range.isEmpty())
        return false;
    const qsizetype first = catalogue.indexOf(range.first());
    return first >= 0 && catalogue.mid(first, range.size()) == range;
}

} // namespace

// One test slot drives the session. Each turn of its loop picks an action for the window that is
// open, act() runs it inside the program's wait, and the slot then checks the promises against the
// files and the main window. The slot sets the members before the first action, and the helpers
// rely on that.
class LongSession : public QObject {
    Q_OBJECT

    QRandomGenerator rng;
    platform::Window *w = nullptr;
    // Points at the slot's local Folder, so it may be used only while the slot runs.
    Folder *folder = nullptr;
    // Goes false at the first breach and is never set back. act() only records the breach; the
    // loop reports it after the action.
    bool scratch_was_empty_at_every_wait = true;
    // Counts calls of act(), not turns of the loop. A turn can add none (no chapter to choose) or
    // three (type, clear, search), so the session may end a little past the number asked for.
    int actions = 0;
    QMap<QString, int> done; // how often each kind of action ran

    // Gives 0 to n - 1, so n must be positive; callers with a list that may be empty check it
    // first. Every random choice comes from this one generator, so adding or moving a call changes
    // the rest of the session for a given seed.
    int pick(int n) { return int(rng.bounded(n)); }
    template <typename T>
    const T &pick_of(const QList<T> &list)
    {
        // The reference points into the list. Given a temporary list, it is good only until the
        // end of the full expression.
        return list.at(pick(int(list.size())));
    }

    // Runs a user action inside the program's wait, noting first whether the
    // scratch file is empty there, then handles every event it raised.
    void act(const QString &kind, const std::function<void()> &action)
    {
        done[kind]++;
        ++actions;
        // A failed check returns from act() alone, skipping settle(), and the calling action would
        // carry on. The loop therefore asks currentTestFailed() after each turn.
        QVERIFY2(act_at_wait([&] {
                     if (!folder->read(results_file).isEmpty())
                         scratch_was_empty_at_every_wait = false;
                     action();
                 }),
                 qPrintable(kind));
        settle();
    }

    QString random_key()
    {
        // Besides ordinary words there are keys of spaces only, letters with unusual upper and
        // lower case forms, and near misses of "exit()" in capitals or with a leading space.
        static const QStringList keys = {
            "the",     "LORD", "3:16", "a", " ", "   ",    "İ",      "Σ", "\u212a", "é",   "EXIT()",
            " exit()", "zzzz", "1",    ":", "ß", "Book 1", "verse.", "σ", "in the", "2:1", "ǅ",
        };
        return pick_of(keys);
    }

    void main_window_action()
    {
        QComboBox *books = selector(w, main_window::keys::books);
        QComboBox *chapters = selector(w, main_window::keys::chapters);
        QComboBox *verses = selector(w, main_window::keys::verses);
        QLineEdit *box = line(w, main_window::keys::search_box);
        QPlainTextEdit *result = area(w, main_window::keys::result);
        // Cases 3 and 4 share one body, so a search comes up in 2 turns of 12 and the other
        // actions in 1 of 12 each.
        switch (pick(12)) {
        case 0: act("book", [&] { choose(books, books->itemText(pick(books->count()))); }); break;
        case 1:
            // With no chapter listed, pick(0) would be out of range. The turn then passes without
            // an action and the loop simply comes round again.
            if (chapters->count() > 0)
                act("chapter", [&] { choose(chapters, chapters->itemText(pick(chapters->count()))); });
            break;
        case 2:
            if (verses->count() > 0)
                act("verse", [&] { choose(verses, verses->itemText(pick(verses->count()))); });
            break;
        case 3:
        case 4: {
            // Type a key, then start the search with Return or the button and
            // answer whatever the program asks in one of the three ways.
            const QString key = random_key();
            // Typing is an action of its own, so the program goes back to its wait, and the
            // results file is looked at again, between the typing and the search. Selecting all
            // first makes the key replace the old text.
            act("type", [&] {
                box->setFocus();
                box->selectAll();
                type(box, key);
            });
            // If the box holds exactly this text, Clear is pressed first, so this case does not
            // start a search with it.
            if (box->text() == QStringLiteral("exit()"))
                act("clear",
                    [&] { QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton); });
            // Made before the search and alive to the end of the case, so that it is there when a
            // popup comes up during act().
            PopupAnswerer answer(pick_of(QStringList{"OK", "Cancel", ""}));
            if (pick(2))
                act("search (Return)", [&] {
                    // A window manager gives the main window back the focus
                    // once a popup or the range window has gone.
                    activate(platform::widget_of(w));
                    QTest::keyClick(box, Qt::Key_Return);
                });
            else
                act("search (button)",
                    [&] { QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::search)), Qt::LeftButton); });
            break;
        }
        case 5: act("open range", [&] { choose_menu_item(box, QStringLiteral("search range")); }); break;
        case 6: {
            // Select something in the result area or the search box, then copy.
            if (pick(2)) {
                result->setFocus();
                QTest::keyClick(result, Qt::Key_Home, Qt::ControlModifier);
                // Moves down 0 to 2 lines, then extends the selection by 0 to 11 steps, three in
                // four to the right and the rest down. With 0 steps nothing is selected, so
                // copying without a selection is tried too.
                for (int i = pick(3); i > 0; --i)
                    QTest::keyClick(result, Qt::Key_Down);
                for (int i = pick(12); i > 0; --i)
                    QTest::keyClick(result, pick(4) ? Qt::Key_Right : Qt::Key_Down, Qt::ShiftModifier);
            } else {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_End);
                for (int i = pick(5); i > 0; --i)
                    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            }
            // The keys above were sent outside act(); their events are dealt with before the copy
            // begins.
            settle();
            // The widget whose menu is used is drawn afresh, so it need not be the one with the
            // new selection. The cast gives both branches the common type QWidget *.
            act("copy",
                [&] { choose_menu_item(pick(2) ? static_cast<QWidget *>(box) : result, QStringLiteral("copy")); });
            break;
        }
        // One turn in three puts a key on the clipboard, half of those with a second line; a
        // quarter of the others (one in six overall) clear it; the remaining half paste whatever
        // was there already.
        case 7: {
            // Another program may have put anything on the clipboard.
            if (pick(3) == 0)
                QGuiApplication::clipboard()->setText(random_key()
                                                      + (pick(2) ? QStringLiteral("\nsecond line") : QString()));
            else if (pick(4) == 0)
                QGuiApplication::clipboard()->clear();
            act("paste", [&] { choose_menu_item(box, QStringLiteral("paste")); });
            break;
        }
        case 8:
            act("home", [&] { QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton); });
            break;
        case 9:
            act("clear",
                [&] { QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton); });
            break;
        case 10:
            act("empty search", [&] {
                box->clear();
                activate(platform::widget_of(w));
                QTest::keyClick(box, Qt::Key_Return);
            });
            break;
        default: act("type", [&] { QTest::keyClicks(box, QStringLiteral("x")); }); break;
        }
    }

    void range_window_action()
    {
        // Not null here: the loop calls this only while window2 is set.
        platform::Window *range = app::state().window2;
        QComboBox *start = selector(range, range_window::keys::start);
        QComboBox *end = selector(range, range_window::keys::end);
        switch (pick(6)) {
        // Start and end are picked independently of each other, so the end may lie before the
        // start when the range is set.
        case 0: act("range start", [&] { choose(start, start->itemText(pick(start->count()))); }); break;
        case 1: act("range end", [&] { choose(end, end->itemText(pick(end->count()))); }); break;
        case 2:
        case 3: {
            PopupAnswerer answer;
            act("set range", [&] {
                QTest::mouseClick(qobject_cast<QPushButton *>(widget(range, range_window::keys::set)),
                                  Qt::LeftButton);
            });
            break;
        }
        case 4:
            act("reset range", [&] {
                QTest::mouseClick(qobject_cast<QPushButton *>(widget(range, range_window::keys::reset)),
                                  Qt::LeftButton);
            });
            break;
        // close() sends the window a close event, as closing it by hand does.
        default: act("close range", [&] { platform::widget_of(range)->close(); }); break;
        }
    }

private slots:
    void thousands_of_actions_keep_every_promise()
    {
        // Seed and count are printed so that a failing run can be repeated through the two
        // variables. A value that is not a number reads as 0; with 0 actions the loop never runs,
        // and the check that every kind took place fails.
        const quint32 seed =
            qEnvironmentVariableIsSet("VERSALOOM_SEED") ? qEnvironmentVariableIntValue("VERSALOOM_SEED") : 20261218u;
        const int wanted =
            qEnvironmentVariableIsSet("VERSALOOM_ACTIONS") ? qEnvironmentVariableIntValue("VERSALOOM_ACTIONS") : 5000;
        qInfo("seed %u, %d actions", seed, wanted);
        rng.seed(seed);

        Folder here;
        folder = &here;
        write_small_bible(
            here, {
                      {book_file("Genesis"),
                       "1:1 In the beginning God created the heaven and the earth.\n1:2 And the LORD God said.\n"
                       "2:1 Thus the heavens \xce\xa3\xcf\x83 and the earth were finished.\n"
                       "2:2 \xe2\x84\xaa\xc3\xa9 \xc4\xb0stanbul stra\xc3\x9f"
                       "e.\n"},
                      {book_file("Psalms"),
                       "1:1 Blessed is the man.\n3:16 a line of three sixteen.\n150:1 Praise ye the LORD.\n"},
                      {book_file("Obadiah"), "1:1 The vision of Obadiah.\n1:2 Behold, I have made thee small."},
                      {book_file("John"),
                       "3:16 For God so loved the world.\n11:35 Jesus wept.\ntitle line without a colon\n11:36 "
                       "Then said the Jews.\n"},
                  });
        // Taken before start(), so a change to these files during start-up is caught as well.
        const QByteArray before = folder_hash(here);

        w = start();
        QVERIFY(w);
        // The dot must match line breaks too, since a key quoted in the message could contain one.
        const QRegularExpression count_message(
            QStringLiteral("^(No search results yet|no results found for '.*'|1 result found for '.*'|"
                           "[1-9][0-9]* results found for '.*')$"),
            QRegularExpression::DotMatchesEverythingOption);

        QElapsedTimer clock;
        clock.start();
        const qint64 limit_ms = 540'000; // well inside the test's time-out, sanitizers included
        while (actions < wanted) {
            // The time is compared between turns, so this ends a slow session but not a single
            // action that hangs.
            QVERIFY2(clock.elapsed() < limit_ms, qPrintable(QStringLiteral("only %1 actions in time").arg(actions)));
            // While the range window is open, every action goes to it; the main window has its
            // turn again once window2 is null.
            if (app::state().window2)
                range_window_action();
            else
                main_window_action();
            if (QTest::currentTestFailed())
                return;

            QVERIFY2(scratch_was_empty_at_every_wait, qPrintable(QStringLiteral("action %1").arg(actions)));
            QVERIFY2(contiguous_run_of_catalogue(app::state().files), qPrintable(app::state().files.join(',')));
            // The selector must list every book whatever the search range is. The book action also
            // depends on it, as it picks from the count without a check.
            QCOMPARE(selector(w, main_window::keys::books)->count(), 66);
            QVERIFY2(count_message.match(line(w, main_window::keys::count)->text()).hasMatch(),
                     qPrintable(line(w, main_window::keys::count)->text()));
            QCOMPARE(folder_hash(here), before);
            QCOMPARE(wrong_kind(here), QString());
        }
        QCOMPARE(folder_hash(here), before);
        QString tally;
        for (auto it = done.cbegin(); it != done.cend(); ++it)
            tally += QStringLiteral("%1 %2, ").arg(it.key()).arg(it.value());
        // Printed before the last check, so that when a kind is missing the log shows how often
        // the others ran.
        qInfo("%d actions in %lld ms: %s", actions, clock.elapsed(), qPrintable(tally));
        // Every kind of action took place, so the checks above covered them all.
        for (const char *kind :
             {"book", "chapter", "verse", "search (Return)", "search (button)", "open range", "range start",
              "range end", "set range", "reset range", "close range", "copy", "paste", "home", "clear", "empty search"})
            QVERIFY2(done.value(QString::fromLatin1(kind)) > 0, kind);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT is included after it.
QTEST_MAIN(LongSession)
#include "test_long_session.moc"
