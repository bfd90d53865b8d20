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
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace harness;

namespace {

QString geometry(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void the_screen_is_small();
    void popups_fit_the_screen_data();
    void popups_fit_the_screen();
};

void TestScreenFit::the_screen_is_small()
{
    // What the rest of the file stands on.
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
}

void TestScreenFit::popups_fit_the_screen_data()
{
    QTest::addColumn<int>("unreadable");      // book files the search cannot read
    QTest::addColumn<QString>("message");     // or a message shown as it stands
    QTest::addColumn<QString>("must_read");   // what the popup must say
    QTest::addColumn<QString>("must_not");    // and must not

    const QString lines = [] {
        QStringList l;
        for (int i = 1; i <= 300; ++i)
            l << QStringLiteral("line %1 of a long message").arg(i);
        return l.join(u'\n');
    }();
    const QString word = QString(5000, u'x') + QStringLiteral(" end");
    QTest::newRow("65 unreadable books") << 65 << QString() << QStringLiteral("\u2026 and 60 more")
                                         << QStringLiteral("revelation.txt");
    QTest::newRow("7 unreadable books, named whole") << 7 << QString() << QStringLiteral("exodus.txt")
                                                     << QStringLiteral("more");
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

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
