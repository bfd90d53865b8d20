// Reading as readers do, in the real main window: every new text in the
// result area starts at its top (but the hits a reader goes back to, which
// come back where they were left), the next and previous chapter from the
// result area's menu and keys, and a reference typed into the search box
// and gone to.

#include "app/state.h"
#include "platform/area_text.h"
#include "platform/gui_internal.h"
#include "scripture/core/results_file.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    const QList<qsizetype> inserted = platform::internal::inserted_breaks(area);
    return shown - (std::lower_bound(inserted.cbegin(), inserted.cend(), shown) - inserted.cbegin());
}

// The line of the area's text that holds `at`.
QString line_at(const QString &text, qsizetype at)
{
    const qsizetype start = at > 0 ? text.lastIndexOf(u'\n', at - 1) + 1 : 0;
    const qsizetype end = text.indexOf(u'\n', at);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// One act of the user while the program waits, which must find the scratch
// file empty.
bool act(const Folder &folder, const std::function<void()> &action)
{
    QByteArray scratch = "<not read>";
    const bool going = act_at_wait([&] {
        scratch = folder.read(name);
        action();
    });
    if (!scratch.isEmpty()) {
        QTest::qFail(qPrintable("the scratch file held \"" + QString::fromUtf8(scratch) + "\" at the wait"), __FILE__,
                     __LINE__);
        return false;
    }
    return going;
}

bool pick(const Folder &folder, platform::Window *w, const QString &key, const QString &text)
{
    return act(folder, [&] { choose(selector(w, key), text); });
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
        QTest::newRow("a search whose hits come at once") << "search love"
                                                          << "First John";
        QTest::newRow("a search whose hits come in steps") << "search the"
                                                           << "Psalms";
        QTest::newRow("a long book") << "book Psalms"
                                     << "1:1 Blessed is the man that walketh not in the "
                                        "counsel of the ungodly, verse 1.";
        QTest::newRow("a long chapter") << "chapter Psalms 1"
                                        << "1:1 Blessed is the man that walketh not in the "
                                           "counsel of the ungodly, verse 1.";
        QTest::newRow("a chapter of some screens")
            << "chapter First John 4"
            << "4:1 Beloved, let us love one another: for love is of God, verse 1.";
        QTest::newRow("the whole text") << "home"
                                        << "Genesis";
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
};

QTEST_MAIN(Reading)
#include "test_reading.moc"
