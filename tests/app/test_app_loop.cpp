// Start-up, the main window, the loop turn and its dispatch, "clear" and
// "home", driven through the real widgets.

#include "app/main_window.h"
#include "app/state.h"
#include "platform/gui.h"
#include "scripture/BibleFileNames.h"
#include "scripture/book_names.h"
#include "support/app_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace harness;
namespace keys = app::keys;

class AppLoop : public QObject {
    Q_OBJECT

private slots:
    void startup_state()
    {
        Folder folder;
        write_small_bible(folder);
        folder.write("bibleSearchResult.txt", "left over from an earlier run\n");
        platform::Window *w = start();
        QVERIFY(w);
        QWidget *top = reinterpret_cast<QWidget *>(w);

        QCOMPARE(top->windowTitle(), QStringLiteral("Versaloom"));
        QVERIFY(top->isMaximized());
        QVERIFY(!top->windowIcon().isNull());
        QCOMPARE(folder.read("bibleSearchResult.txt"), QByteArray());

        QComboBox *books = selector(w, keys::books);
        QCOMPARE(books->count(), 66);
        QCOMPARE(books->currentText(), QStringLiteral("Genesis"));
        QCOMPARE(books->itemText(65), QStringLiteral("Revelation"));
        QCOMPARE(selector(w, keys::chapters)->count(), 0);
        QCOMPARE(selector(w, keys::verses)->count(), 0);
        QCOMPARE(line(w, keys::count)->text(), QStringLiteral("No search results yet"));
        QCOMPARE(area(w, keys::result)->toPlainText(), QString::fromUtf8(folder.read("Bible.txt")));
        QVERIFY(!platform::event_pending()); // the preset "Genesis" raised no book event
        QVERIFY(!app::state().combo);
    }

    void clear_empties_the_search_box_only()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        QLineEdit *box = line(w, keys::search_box);
        QTest::keyClicks(box, "heaven");
        QVERIFY(settle() > 0); // typing raises events that change nothing
        QCOMPARE(box->text(), QStringLiteral("heaven"));
        const QString before = area(w, keys::result)->toPlainText();

        QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, keys::clear)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(box->text(), QString());
        QCOMPARE(area(w, keys::result)->toPlainText(), before);
        QCOMPARE(line(w, keys::count)->text(), QStringLiteral("No search results yet"));
    }

    void home_reads_the_whole_text_afresh()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        folder.write("Bible.txt", "changed while running\r\nsecond line");
        QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(area(w, keys::result)->toPlainText(), QStringLiteral("changed while running\nsecond line"));
        QCOMPARE(folder.read("bibleSearchResult.txt"), QByteArray());
    }

    void closing_the_main_window_ends_the_loop()
    {
        Folder folder;
        write_small_bible(folder);
        platform::Window *w = start();
        reinterpret_cast<QWidget *>(w)->close();
        QVERIFY(platform::event_pending());
        QCOMPARE(turn(), false);
        QVERIFY(windows_titled("Versaloom").isEmpty());
    }
};

QTEST_MAIN(AppLoop)
#include "test_app_loop.moc"
