// Found words marked in the result area after a search: what the layout of
// each shown block draws with a background, read after the block has been
// shown, against the text the area holds.

#include "app/home.h"
#include "platform/gui_internal.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using namespace harness;

namespace {

const QList<QPair<QString, QByteArray>> books = {
    {book_file("Genesis"), "1:1 In the beginning God created the heaven and the earth.\n"
                           "1:2 And the LORD\xE2\x80\x99s spirit moved; the Lord is God, and the lord of all.\n"},
    {book_file("Mark"), "1:1 the mark of the beast\n"},
    {book_file("John"), "3:16 For God so loved the world, love without end\n"
                        "3:17 For God sent not his Son"}, // no terminator after the last line
    {book_file("Acts"), "1:1 the son of man\n"
                        "1:2 baaab\n"},
    {book_file("Romans"), "1:1 \xC4\xB0STANBUL and \xE2\x84\xAA"
                          "elvin\n" // dotted capital I, Kelvin sign
                          "1:2 C\xC3\xA6sar and \xC3\x86neas\n"},
};

// For each character of the text the result area shows (and one past its
// end), whether its block's layout draws it on a background of its own. Only
// blocks laid out so far count: what the user has been shown.
QList<bool> marked_units(platform::Window *w)
{
    QPlainTextEdit *area = harness::area(w, main_window::keys::result);
    QList<bool> marked(area->toPlainText().size() + 1, false);
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (!range.format.hasProperty(QTextFormat::BackgroundBrush))
                continue;
            for (int i = 0; i < range.length; ++i)
                marked[block.position() + range.start + i] = true;
        }
    }
    return marked;
}

// The text the result area shows, each stretch that is marked put between
// "[" and "]".
QString marked_text(platform::Window *w)
{
    const QString text = harness::area(w, main_window::keys::result)->toPlainText();
    const QList<bool> marked = marked_units(w);
    QString shown;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (marked[i] != (i > 0 && marked[i - 1]))
            shown += marked[i] ? u'[' : u']';
        if (i < text.size())
            shown += text[i];
    }
    return shown;
}

// Every background a block layout draws.
QList<QTextCharFormat> mark_formats(platform::Window *w)
{
    QList<QTextCharFormat> found;
    QPlainTextEdit *area = harness::area(w, main_window::keys::result);
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.hasProperty(QTextFormat::BackgroundBrush))
                found.append(range.format);
        }
    }
    return found;
}

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool pick(platform::Window *w, const QString &key, const QString &text)
{
    return act_at_wait([&] { choose(selector(w, key), text); });
}

} // namespace

class FoundMarks : public QObject {
    Q_OBJECT

private slots:
    void each_occurrence_is_marked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("marked");

        QTest::newRow("every occurrence in a line, and nothing around it")
            << "love"
            << "John\n3:16 For God so [love]d the world, [love] without end\n";
        QTest::newRow("capitals mark every case")
            << "LORD"
            << QString::fromUtf8("Genesis\n1:2 And the [LORD]\xE2\x80\x99s spirit moved; the [Lord] is God, and the "
                                 "[lord] of all.\n");
        QTest::newRow("across an apostrophe")
            << QString::fromUtf8("lord\xE2\x80\x99s s")
            << QString::fromUtf8("Genesis\n1:2 And the [LORD\xE2\x80\x99s s]pirit moved; the Lord is God, and the "
                                 "lord of all.\n");
        QTest::newRow("across an ash, in another case")
            << QString::fromUtf8("R AND \xC3\x86N")
            << QString::fromUtf8("Romans\n1:2 C\xC3\xA6sa[r and \xC3\x86n]eas\n");
        QTest::newRow("an ash in a word")
            << QString::fromUtf8("C\xC3\x86SAR") << QString::fromUtf8("Romans\n1:2 [C\xC3\xA6sar] and \xC3\x86neas\n");
        QTest::newRow("across spaces") << "so loved the"
                                       << "John\n3:16 For God [so loved the] world, love without end\n";
        QTest::newRow("hits in several books, each at its place")
            << "god"
            << "Genesis\n1:1 In the beginning [God] created the heaven and the earth.\n"
                   + QString::fromUtf8(
                       "Genesis\n1:2 And the LORD\xE2\x80\x99s spirit moved; the Lord is [God], and the "
                       "lord of all.\n")
                   + "John\n3:16 For [God] so loved the world, love without end\n"
                     "John\n3:17 For [God] sent not his Son";
        QTest::newRow("a book name holding the key is not marked") << "mark"
                                                                   << "Mark\n1:1 the [mark] of the beast\n";
        QTest::newRow("nothing across a line without terminator and the next name")
            << "son"
            << "John\n3:17 For God sent not his [Son]Acts\n1:1 the [son] of man\n";
        QTest::newRow("overlapping occurrences") << "aa"
                                                 << "Acts\n1:2 b[aaa]b\n";
        QTest::newRow("a capital that lowers to two units, marked whole")
            << QString::fromUtf8("\xC4\xB0s")
            << QString::fromUtf8("Romans\n1:1 [\xC4\xB0S]TANBUL and \xE2\x84\xAA"
                                 "elvin\n");
        QTest::newRow("the Kelvin sign by its small letter")
            << "kel"
            << QString::fromUtf8("Romans\n1:1 \xC4\xB0STANBUL and [\xE2\x84\xAA"
                                 "el]vin\n");
    }
    void each_occurrence_is_marked()
    {
        QFETCH(QString, key);
        QFETCH(QString, marked);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, key));
        until_painted(w);
        QCOMPARE(marked_text(w), marked);

        // A hue a reader can tell from the page, under black text that reads.
        const QList<QTextCharFormat> formats = mark_formats(w);
        QVERIFY(!formats.isEmpty());
        for (const QTextCharFormat &format : formats) {
            const QColor background = format.background().color();
            QVERIFY2(background.hsvSaturationF() > 0.25, qPrintable(background.name()));
            QCOMPARE(format.foreground().color(), QColor(Qt::black));
            QVERIFY2(contrast(background, Qt::black) >= 4.5,
                     qPrintable(QString::number(contrast(background, Qt::black))));
        }
    }

    // A book's name above each of its hits is no part of what was searched:
    // a key that is also a book's name marks the verses that hold it, and
    // none of the names.
    void book_names_are_not_marked()
    {
        Folder folder;
        write_small_bible(folder, {{book_file("Genesis"), "4:15 And the LORD set a mark upon Cain\n"},
                                   {book_file("Mark"), "1:1 the mark of the beast\n"
                                                       "1:2 no such word here\n"
                                                       "1:3 MARK well, Mark\n"}});
        platform::Window *w = start();
        QVERIFY(search(w, "Mark"));
        QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("3 results found for 'Mark'"));
        until_painted(w);

        // What the area shows, line by line: a book's name, then its verse.
        const QString text = harness::area(w, main_window::keys::result)->toPlainText();
        const QList<bool> marked = marked_units(w);
        const QStringList lines = text.split(u'\n');
        QStringList names;
        qsizetype at = 0;
        int words = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &shown = lines[i];
            const bool verse = i % 2 == 1;
            if (!verse && !shown.isEmpty())
                names.append(shown);
            // In a verse, the characters of each "mark" in any case.
            QList<bool> in_word(shown.size(), false);
            for (qsizetype from = verse ? shown.indexOf("mark", 0, Qt::CaseInsensitive) : -1; from >= 0;
                 from = shown.indexOf("mark", from + 1, Qt::CaseInsensitive), ++words) {
                for (qsizetype k = from; k < from + 4; ++k)
                    in_word[k] = true;
            }
            for (qsizetype k = 0; k < shown.size(); ++k) {
                QVERIFY2(marked[at + k] == in_word[k],
                         qPrintable(QStringLiteral("line %1, \"%2\", character %3").arg(i).arg(shown).arg(k)));
            }
            at += shown.size() + 1;
        }
        QCOMPARE(names, (QStringList{"Genesis", "Mark", "Mark"}));
        QCOMPARE(words, 4);
    }

    // A key the box can hold only by paste: its line break is marked as the
    // search found it, at the end of the line.
    void a_line_break_in_the_key_is_marked()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QGuiApplication::clipboard()->setText("END\n");
        choose_menu_item(line(w, main_window::keys::search_box), "paste");
        QVERIFY(turn());
        QCOMPARE(line(w, main_window::keys::search_box)->text(), QStringLiteral("END\n"));
        activate(platform::widget_of(w));
        QTest::keyClick(line(w, main_window::keys::search_box), Qt::Key_Return);
        QVERIFY(turn());
        until_painted(w);
        QCOMPARE(marked_text(w), QStringLiteral("John\n3:16 For God so loved the world, love without [end\n]"));
    }

    // A pasted key of 100,000 letters over a verse of a million of them is
    // searched, counted and marked as at once as any other. A marker that
    // starts afresh at every position of the line takes 28 s here; this
    // takes a tenth of a second (in a sanitizer build a third, ten times that
    // on a machine loaded twice over), and the bound is far from both.
    void a_long_key_over_a_long_line_is_marked_at_once()
    {
        Folder folder;
        write_small_bible(folder, {{book_file("Psalms"), "1:1 " + QByteArray(1'000'000, 'a') + "\n"}});
        platform::Window *w = start();
        const QString key(100'000, u'A');
        QGuiApplication::clipboard()->setText(key);
        choose_menu_item(line(w, main_window::keys::search_box), "paste");
        QVERIFY(turn());
        activate(platform::widget_of(w));
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(line(w, main_window::keys::search_box), Qt::Key_Return);
        QVERIFY(turn());
        until_painted(w);
        const qint64 taken = clock.elapsed();
        QVERIFY2(taken < 10'000, qPrintable(QString::number(taken) + QStringLiteral(" ms")));
        QCOMPARE(line(w, main_window::keys::count)->text(), "1 result found for '" + key + "'");
        // The line is marked from its first letter on, as far as it is shown.
        const QString marked = marked_text(w);
        QVERIFY2(marked.startsWith("Psalms\n1:1 [" + QString(4000, u'a')), qPrintable(marked.left(40)));
    }

    // Many hits: the blocks far below the first screen carry their marks once
    // the user scrolls to them.
    void hits_far_down_are_marked_when_scrolled_to();

    void marks_go_with_the_search_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("clear") << "clear";
        QTest::newRow("home") << "home";
        QTest::newRow("a book") << "book";
        QTest::newRow("a chapter") << "chapter";
        QTest::newRow("a verse") << "verse";
        QTest::newRow("a search without hits") << "no hits";
        QTest::newRow("a new search") << "new search";
    }
    void marks_go_with_the_search()
    {
        QFETCH(QString, action);
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        PopupAnswerer answer;
        // A chapter is offered once a book is chosen, a verse once a chapter is.
        if (action == "chapter" || action == "verse")
            QVERIFY(pick(w, main_window::keys::books, "Genesis"));
        if (action == "verse")
            QVERIFY(pick(w, main_window::keys::chapters, "1"));
        QVERIFY(search(w, "god"));
        until_painted(w);
        QVERIFY(marked_text(w).contains("[God]"));
        const QString hits = result_of(w);

        if (action == "clear") {
            QVERIFY(act_at_wait(
                [w] { QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton); }));
            QCOMPARE(result_of(w), hits); // the hits stay, unmarked
        } else if (action == "home") {
            QVERIFY(act_at_wait(
                [w] { QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton); }));
        } else if (action == "book") {
            QVERIFY(pick(w, main_window::keys::books, "Genesis"));
        } else if (action == "chapter") {
            QVERIFY(pick(w, main_window::keys::chapters, "1"));
        } else if (action == "verse") {
            QVERIFY(pick(w, main_window::keys::verses, "1"));
        } else if (action == "no hits") {
            QVERIFY(search(w, "godless"));
        } else {
            QVERIFY(search(w, "heaven"));
        }
        until_painted(w);
        if (action == "new search")
            QCOMPARE(marked_text(w),
                     QStringLiteral("Genesis\n1:1 In the beginning God created the [heaven] and the earth.\n"));
        else
            QCOMPARE(marked_text(w), result_of(w));
        QVERIFY(answer.popups().isEmpty());
    }

    void copying_gives_the_plain_text()
    {
        Folder folder;
        write_small_bible(folder, books);
        platform::Window *w = start();
        QVERIFY(search(w, "god"));
        until_painted(w);
        QVERIFY(marked_text(w).contains("[God]"));
        const QString plain = result_of(w);
        QPlainTextEdit *area = harness::area(w, main_window::keys::result);

        // Ctrl+C in the area, on everything it shows: the characters, and
        // rich text without the marks for programs that paste it.
        area->setFocus();
        QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), plain);
        QVERIFY2(!copied->hasHtml() || !copied->html().contains("background", Qt::CaseInsensitive),
                 qPrintable(copied->html()));

        // "copy" from the right-click menu.
        QGuiApplication::clipboard()->clear();
        choose_menu_item(area, "copy");
        QVERIFY(turn());
        QCOMPARE(QGuiApplication::clipboard()->text(), plain);

        // The accessibility bridge reads the same characters as without marks.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(area);
        QVERIFY(accessible && accessible->textInterface());
        QAccessibleTextInterface *text = accessible->textInterface();
        const QString read_marked = text->text(0, text->characterCount());
        QVERIFY(act_at_wait(
            [w] { QTest::mouseClick(qobject_cast<QPushButton *>(widget(w, main_window::keys::clear)), Qt::LeftButton); }));
        until_painted(w);
        QCOMPARE(marked_text(w), plain);
        QCOMPARE(read_marked, text->text(0, text->characterCount()));
        QCOMPARE(QString(read_marked).replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n'),
                 plain);
    }
};

void FoundMarks::hits_far_down_are_marked_when_scrolled_to()
{
    QByteArray psalms;
    for (int verse = 1; verse <= 400; ++verse)
        psalms += "1:" + QByteArray::number(verse) + " we love him\n";
    Folder folder;
    write_small_bible(folder, {{book_file("Psalms"), psalms}});
    platform::Window *w = start();
    QVERIFY(search(w, "LOVE"));
    QCOMPARE(line(w, main_window::keys::count)->text(), QStringLiteral("400 results found for 'LOVE'"));
    until_painted(w);
    QVERIFY(marked_text(w).startsWith("Psalms\n1:1 we [love] him\nPsalms\n1:2 we [love] him\n"));

    QPlainTextEdit *area = harness::area(w, main_window::keys::result);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    until_painted(w);
    QVERIFY(marked_text(w).endsWith("Psalms\n1:399 we [love] him\nPsalms\n1:400 we [love] him\n"));

    // Every block shown on the way back up is marked alike.
    while (area->verticalScrollBar()->value() > 0) {
        QTest::keyClick(area, Qt::Key_PageUp);
        until_painted(w);
    }
    QString all;
    for (int verse = 1; verse <= 400; ++verse)
        all += "Psalms\n1:" + QString::number(verse) + " we [love] him\n";
    QCOMPARE(marked_text(w), all);
}

QTEST_MAIN(FoundMarks)
#include "test_found_marks.moc"
