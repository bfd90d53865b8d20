// Windows and popups on a small screen (the offscreen platform's, 800x600):
// every popup lies within the screen with its button in reach, however much
// it has to say, and the "hits by book" window stands beside the main window
// rather than over it.

#include "app/state.h"
#include "platform/gui_internal.h"
#include "scripture/core/bible_file_names.h"
#include "support/app_harness.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace harness;

namespace {

QString geometry(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Opens "hits by book" from the result area's menu, as the user does.
platform::Window *open_hits(platform::Window *main)
{
    const QStringList offered =
        choose_menu_item(widget(main, main_window::keys::result), main_window::menu_items::hits_by_book);
    if (!offered.contains(main_window::menu_items::hits_by_book) || !turn())
        return nullptr;
    return app::state().hits_view.window;
}

// The part of `window` the screen shows, in the screen's pixels.
QRect on_screen(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    // The save dialog keeps its settings where tests keep theirs.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void the_screen_is_small();
    void popups_fit_the_screen_data();
    void popups_fit_the_screen();
    void every_other_window_fits();
    void side_window_beside_data();
    void side_window_beside();
    void texts_side_by_side_fit();
};

void TestScreenFit::the_screen_is_small()
{
    // What the rest of the file stands on.
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
}

void TestScreenFit::popups_fit_the_screen_data()
{
    QTest::addColumn<int>("unreadable");    // book files the search cannot read
    QTest::addColumn<QString>("message");   // or a message shown as it stands
    QTest::addColumn<QString>("must_read"); // what the popup must say
    QTest::addColumn<QString>("must_not");  // and must not

    const QString lines = [] {
        QStringList l;
        for (int i = 1; i <= 300; ++i)
            l << QStringLiteral("line %1 of a long message").arg(i);
        return l.join(u'\n');
    }();
    const QString word = QString(5000, u'x') + QStringLiteral(" end");
    QTest::newRow("65 unreadable books") << 65 << QString() << QStringLiteral("\u2026 and 60 more")
                                         << QStringLiteral("revelation.txt");
    QTest::newRow("7 unreadable books, named whole")
        << 7 << QString() << QStringLiteral("exodus.txt") << QStringLiteral("more");
    QTest::newRow("300 lines") << 0 << lines << QStringLiteral("line 300 of") << QString();
    QTest::newRow("a word of 5000 letters") << 0 << word << QStringLiteral("x end") << QString();
}

void TestScreenFit::popups_fit_the_screen()
{
    QFETCH(int, unreadable);
    QFETCH(QString, message);
    QFETCH(QString, must_read);
    QFETCH(QString, must_not);

    Folder folder;
    write_small_bible(folder);
    // Genesis stays readable; the books after it hold bytes that are no text.
    for (int i = 1; i <= unreadable; ++i)
        folder.write(BibleFileNames::files().at(i), QByteArray("1:1 \xff\xfe not text\n"));
    platform::Window *main = start();
    QVERIFY(main);

    PopupAnswerer answers;
    if (unreadable > 0) {
        QVERIFY(search(main, QStringLiteral("first verse")));
        QVERIFY(result_of(main).contains(QStringLiteral("Genesis")));
    } else {
        platform::message(message);
    }
    QCOMPARE(answers.popups().size(), 1);
    const Popup &popup = answers.popups().first();
    QVERIFY2(popup.screen.contains(popup.frame),
             qPrintable(geometry(popup.frame) + QStringLiteral(" on ") + geometry(popup.screen)));
    QVERIFY2(!popup.button_frame.isEmpty() && popup.frame.contains(popup.button_frame),
             qPrintable(geometry(popup.button_frame) + QStringLiteral(" in ") + geometry(popup.frame)));
    QVERIFY2(popup.text.contains(must_read), qPrintable(popup.text.left(400)));
    if (!must_not.isEmpty())
        QVERIFY2(!popup.text.contains(must_not), qPrintable(popup.text.left(400)));
}

// The range window, the long search's question and the save dialog.
void TestScreenFit::every_other_window_fits()
{
    Folder folder;
    write_small_bible(folder);
    platform::Window *w = start();
    QVERIFY(w);
    const QRect screen = platform::widget_of(w)->screen()->availableGeometry();

    platform::Window *range = open_range(w);
    QVERIFY(range);
    QVERIFY2(screen.contains(platform::widget_of(range)->frameGeometry()),
             qPrintable(geometry(platform::widget_of(range)->frameGeometry())));
    platform::close_window(range);
    app::state().window2 = nullptr;
    activate(platform::widget_of(w));

    {
        PopupAnswerer answers(QStringLiteral("Cancel"));
        enter(w, QStringLiteral("a"));
        QVERIFY(turn());
        QCOMPARE(answers.popups().size(), 1);
        const Popup &asked = answers.popups().first();
        QVERIFY2(asked.screen.contains(asked.frame) && asked.frame.contains(asked.button_frame),
                 qPrintable(geometry(asked.frame)));
    }

    QVERIFY(search(w, QStringLiteral("first verse")));
    platform::Window *hits = open_hits(w);
    QVERIFY(hits);
    struct Watch : QObject {
        QRect frame;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *dialog = qobject_cast<QFileDialog *>(o);
            if (dialog && e->type() == QEvent::Show) {
                QMetaObject::invokeMethod(
                    dialog,
                    [this, dialog] {
                        frame = dialog->frameGeometry();
                        dialog->reject();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QTest::mouseClick(qobject_cast<QPushButton *>(widget(hits, hits_window::keys::save)), Qt::LeftButton);
    QVERIFY(turn());
    qApp->removeEventFilter(&watch);
    QVERIFY(!watch.frame.isEmpty());
    QVERIFY2(screen.contains(watch.frame), qPrintable(geometry(watch.frame)));
}

void TestScreenFit::side_window_beside_data()
{
    // The main window as the reader left it: maximised, as narrow as it
    // goes at either edge of the screen, or most of the screen's width.
    QTest::addColumn<QString>("main");
    QTest::addColumn<bool>("yields"); // the main window gives up room
    QTest::newRow("maximised") << QStringLiteral("maximised") << true;
    QTest::newRow("narrow, at the left") << QStringLiteral("left") << false;
    QTest::newRow("narrow, at the right") << QStringLiteral("right") << false;
    QTest::newRow("wide, not maximised") << QStringLiteral("wide") << true;
}

void TestScreenFit::side_window_beside()
{
    QFETCH(QString, main);
    QFETCH(bool, yields);

    Folder folder;
    write_small_bible(folder);
    platform::Window *w = start();
    QVERIFY(w);
    QWidget *top = platform::widget_of(w);
    const QRect screen = top->screen()->availableGeometry();
    if (main != u"maximised") {
        const int narrowest = top->minimumSizeHint().width();
        const QRect wanted =
            main == u"left" ? QRect(0, 0, narrowest, 540) : QRect(0, 0, main == u"right" ? narrowest : 700, 540);
        top->showNormal();
        top->setGeometry(wanted);
        QTRY_COMPARE(top->geometry(), wanted);
        // The frame at the screen's edge.
        const int left = main == u"right" ? screen.right() + 1 - top->frameGeometry().width() : 0;
        top->move(left, 0);
        QTRY_COMPARE(top->frameGeometry().topLeft(), QPoint(left, 0));
    }
    const QRect before = top->geometry();

    QVERIFY(search(w, QStringLiteral("first verse")));
    platform::Window *hits = open_hits(w);
    QVERIFY(hits);
    QWidget *side = platform::widget_of(hits);
    activate(side);
    const auto geometries = [&] {
        return QStringLiteral("main %1, hits %2").arg(geometry(top->frameGeometry()), geometry(side->frameGeometry()));
    };
    QVERIFY2(screen.contains(side->frameGeometry()) && screen.contains(top->frameGeometry()), qPrintable(geometries()));
    QVERIFY2(!side->frameGeometry().intersects(top->frameGeometry()), qPrintable(geometries()));
    QCOMPARE(top->isMaximized(), false);
    if (!yields)
        QCOMPARE(top->geometry(), before);
    // Room enough for the chart.
    QVERIFY2(side->width() >= side->minimumSizeHint().width(), qPrintable(geometries()));

    // A chapter opened from a bar, with the keyboard: Return on Genesis,
    // Return on its first chapter. It shows in the main window, in view, and
    // the chart keeps the keyboard for the next.
    press(Qt::Key_Return);
    QVERIFY(turn());
    press(Qt::Key_Return);
    QVERIFY(turn());
    QVERIFY(result_of(w).startsWith(QStringLiteral("1:1 Book 1 chapter one")));
    QPlainTextEdit *result = area(w, main_window::keys::result);
    QVERIFY(result->isVisible() && !top->isMinimized());
    QVERIFY2(!on_screen(result->viewport()).intersects(side->frameGeometry()), qPrintable(geometries()));
    QCOMPARE(QApplication::activeWindow(), side);

    // Closed, the hits window gives the room back.
    platform::close_window(hits);
    app::state().hits_view.window = nullptr;
    if (main == u"maximised")
        QTRY_VERIFY(top->isMaximized());
    else
        QTRY_COMPARE(top->geometry(), before);
}

// The "texts side by side" window on the small screen: wholly on it, beside
// the main window and over none of its result area.
void TestScreenFit::texts_side_by_side_fit()
{
    Folder folder;
    write_small_bible(folder);
    QTemporaryDir other;
    QFile genesis(other.filePath(book_file(QStringLiteral("Genesis")))),
        whole(other.filePath(QStringLiteral("Bible.txt")));
    QVERIFY(genesis.open(QIODevice::WriteOnly) && whole.open(QIODevice::WriteOnly));
    genesis.write("1:1 In the beginning.\n");
    whole.write("Genesis\n1:1 In the beginning.\n");
    genesis.close();
    whole.close();
    platform::Window *w = start();
    QVERIFY(w);
    app::state().side.list = [&other](QList<launcher::Entry> *entries, QString *) {
        launcher::Entry e;
        e.name = e.abbreviation = e.description = QStringLiteral("Other");
        e.installed = e.imported = true;
        e.folder = other.path();
        *entries = {e};
        return true;
    };
    QWidget *top = platform::widget_of(w);
    const QRect screen = top->screen()->availableGeometry();
    QVERIFY(pick(folder, w, main_window::keys::books, QStringLiteral("Genesis")));
    QPlainTextEdit *result = area(w, main_window::keys::result);
    choose_menu_item(result, main_window::menu_items::side_by_side);
    QVERIFY(turn());
    QVERIFY(app::state().side.window);
    QWidget *side = platform::widget_of(app::state().side.window);
    QCOMPARE(side->windowTitle(), QStringLiteral("texts side by side"));
    QApplication::processEvents();
    const auto geometries = [&] {
        return QStringLiteral("main %1, side %2").arg(geometry(top->frameGeometry()), geometry(side->frameGeometry()));
    };
    QVERIFY2(screen.contains(side->frameGeometry()) && screen.contains(top->frameGeometry()), qPrintable(geometries()));
    QVERIFY2(!side->frameGeometry().intersects(top->frameGeometry()), qPrintable(geometries()));
    QVERIFY2(!on_screen(result->viewport()).intersects(side->frameGeometry()), qPrintable(geometries()));
    QVERIFY2(side->width() >= side->minimumSizeHint().width(), qPrintable(geometries()));
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
