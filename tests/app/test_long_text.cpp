// Texts far longer than any verse: a line of a megabyte in a book file or in
// Bible.txt, and a key of 100,000 characters pasted into the search box. Each
// must be shown and copied whole, and the result area must hold it in blocks
// small enough to lay out at once (a block is laid out whole, in time that
// grows with its length).

#include "app/home.h"
#include "platform/area_text.h"
#include "platform/gui_internal.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/main_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace harness;
using platform::internal::as_area_text;
using platform::internal::as_user_text;
using platform::internal::longest_block_line;

namespace {

// The longest block of the area's document, in characters.
qsizetype longest_block(QPlainTextEdit *area)
{
    qsizetype longest = 0;
    for (QTextBlock b = area->document()->begin(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length());
    return longest;
}

// What the user gets from selecting everything in the result area and
// choosing "copy" from its menu.
QString copy_all(platform::Window *w)
{
    QPlainTextEdit *result = area(w, main_window::keys::result);
    result->setFocus();
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    choose_menu_item(result, main_window::menu_items::copy);
    settle();
    return QGuiApplication::clipboard()->text();
}

QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

} // namespace

class LongText : public QObject {
    Q_OBJECT

private slots:
    void held_in_bounded_blocks_and_given_back_whole_data()
    {
        QTest::addColumn<QString>("text");
        const QString verse = QStringLiteral("1:1 In the beginning God created the heaven and the earth.\n");
        QTest::newRow("empty") << QString();
        QTest::newRow("one short line, no line break") << QStringLiteral("Jesus wept.");
        QTest::newRow("32 lines") << repeated(verse, verse.size() * 32);
        QTest::newRow("200 lines") << repeated(verse, verse.size() * 200);
        QTest::newRow("a line exactly as long as a block line") << QString(longest_block_line, u'x') + u'\n';
        QTest::newRow("one unit longer") << QString(longest_block_line + 1, u'x') + u'\n';
        QTest::newRow("a megabyte without a space") << QString(1 << 20, u'x');
        QTest::newRow("a megabyte of words, then verses")
            << repeated(QStringLiteral("and the "), 1 << 20) + u'\n' + verse + verse;
        QTest::newRow("surrogate pairs across every cut")
            << repeated(QStringLiteral("\U0001F600"), 3 * longest_block_line + 7);
        QTest::newRow("line breaks between long lines")
            << QString(10000, u'a') + u'\n' + u'\n' + QString(9000, u'b') + u'\n';
        QTest::newRow("no-break spaces") << QStringLiteral("a\u00A0b\n") + QString(5000, QChar(0x00A0));
    }
    void held_in_bounded_blocks_and_given_back_whole()
    {
        QFETCH(QString, text);
        const platform::internal::AreaText held = as_area_text(text);
        // Every block of the document the area makes: runs between block breaks.
        qsizetype run = 0, longest_line = 0, line = 0;
        for (QChar c : held.shown) {
            if (c == u'\n' || c == QChar::ParagraphSeparator) {
                QVERIFY2(run <= 3 * longest_block_line, qPrintable(QString::number(run)));
                run = line = 0;
            } else if (c == QChar::LineSeparator) {
                ++run;
                line = 0;
            } else {
                ++run;
                longest_line = std::max(longest_line, ++line);
            }
        }
        QVERIFY(run <= 3 * longest_block_line);
        QVERIFY(longest_line <= longest_block_line);
        for (qsizetype at : held.inserted)
            QCOMPARE(held.shown.at(at), QChar::ParagraphSeparator);
        QCOMPARE(as_user_text(held.shown, 0, held.inserted), text);
        // A piece from the middle, as a selection gives it.
        if (text.size() > 20) {
            const qsizetype start = held.shown.size() / 3, length = held.shown.size() / 3;
            const QString piece = as_user_text(held.shown.mid(start, length), start, held.inserted);
            QVERIFY(text.contains(piece));
        }
    }

    // The toolkit lays a block out in the direction of its first strong
    // character: each block holds lines of one direction, so that every
    // line goes its own way; a text of one direction is cut into blocks as
    // it always was.
    void each_block_goes_one_way_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("blocks"); // -1: not counted
        const QString verse = QStringLiteral("1:1 In the beginning God created the heaven and the earth.\n");
        const QString hebrew = QStringLiteral("1:1 \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0\n");
        const QString arabic = QStringLiteral("1:1 \u0641\u064A \u0627\u0644\u0628\u062F\u0621\n");
        QTest::newRow("left to right, 200 lines") << repeated(verse, verse.size() * 200) << 7;
        QTest::newRow("right to left, 200 lines") << repeated(hebrew, hebrew.size() * 200) << 7;
        QTest::newRow("a Latin name over Hebrew verses") << QStringLiteral("Genesis\n") + hebrew + hebrew << 2;
        QTest::newRow("hits: a name and a verse, by turns")
            << repeated(QStringLiteral("Genesis\n") + hebrew, 10 * (8 + hebrew.size())) << 20;
        QTest::newRow("blank lines go with the lines around them")
            << QStringLiteral("\n") + hebrew + QStringLiteral("\n") + hebrew + QStringLiteral("\nExodus\n") << 2;
        QTest::newRow("Arabic after Latin") << verse + arabic + verse << 3;
        QTest::newRow("a long Hebrew line among Latin ones")
            << verse + repeated(QStringLiteral("\u05D0\u05D1\u05D2 "), 3 * longest_block_line) + u'\n' + verse << -1;
    }
    void each_block_goes_one_way()
    {
        QFETCH(QString, text);
        QFETCH(int, blocks);
        const platform::internal::AreaText held = as_area_text(text);
        QCOMPARE(as_user_text(held.shown, 0, held.inserted), text);
        QCOMPARE(held.right_to_left, text.contains(QChar(0x05D0)) || text.contains(QChar(0x05D1))
                                          || text.contains(QChar(0x0641)));
        QString shown = held.shown;
        shown.replace(QChar::ParagraphSeparator, u'\n');
        QStringList parts = shown.split(u'\n');
        if (parts.last().isEmpty())
            parts.removeLast();
        for (const QString &block : std::as_const(parts)) {
            const bool block_right_to_left = block.isRightToLeft(); // as the toolkit takes it
            for (const QString &one : block.split(QChar::LineSeparator)) {
                using platform::internal::Direction;
                const Direction direction = platform::internal::direction_of(one);
                if (direction != Direction::none)
                    QCOMPARE(direction == Direction::right_to_left, block_right_to_left);
                // The toolkit's own rule for the line on its own agrees.
                if (direction != Direction::none)
                    QCOMPARE(one.isRightToLeft(), direction == Direction::right_to_left);
            }
        }
        if (blocks >= 0)
            QCOMPARE(parts.size(), blocks);
    }

    // A long text comes into the area a stretch at a time; the stretches,
    // one after another, are the text as the area holds it, however small.
    void stretches_make_the_whole_text_data()
    {
        QTest::addColumn<QString>("text");
        const QString verse = QStringLiteral("1:1 In the beginning God created the heaven and the earth.\n");
        QTest::newRow("200 lines") << repeated(verse, verse.size() * 200);
        QTest::newRow("long lines between verses")
            << verse + QString(10000, u'a') + u'\n' + u'\n' + repeated(QStringLiteral("and the "), 9000) + u'\n' + verse;
        QTest::newRow("a long last line, no line break") << verse + QString(3 * longest_block_line + 5, u'x');
        QTest::newRow("surrogate pairs across every cut")
            << repeated(QStringLiteral("\U0001F600"), 3 * longest_block_line + 7);
        QTest::newRow("Hebrew verses under Latin names")
            << repeated(QStringLiteral("Genesis\n1:1 \u05D1\u05E8\u05D0\u05E9\u05D9\u05EA\n1:2 \u05D5\u05D4\u05D0\u05E8\u05E5\n\n"),
                        20000);
    }
    void stretches_make_the_whole_text()
    {
        QFETCH(QString, text);
        const platform::internal::AreaText whole = as_area_text(text);
        // Stretches of so many characters, or else of so many lines, and of
        // blocks of other sizes.
        struct Rule {
            qsizetype at_least;
            int lines = -1;
            int block_lines = platform::internal::lines_per_block;
        };
        for (const Rule &rule : {Rule{1}, Rule{100}, Rule{5000}, Rule{1000000, 0}, Rule{1000000, 1}, Rule{1000000, 40},
                                 Rule{5000, 40}, Rule{1000000, -1, 8}, Rule{100, 40, 1}}) {
            const auto [at_least, lines, block_lines] = rule;
            QString shown;
            QList<qsizetype> inserted;
            qsizetype from = 0;
            while (from < text.size()) {
                const platform::internal::AreaStretch stretch =
                    platform::internal::area_stretch(text, from, at_least, shown.size(), lines, block_lines);
                QVERIFY(stretch.end > from);
                shown += stretch.shown;
                inserted += stretch.inserted;
                from = stretch.end;
            }
            // Stretches by lines end blocks where the lines end; the rest is
            // the same, character for character.
            if (lines < 0 && block_lines == platform::internal::lines_per_block)
                QCOMPARE(shown, whole.shown);
            else
                QCOMPARE(QString(shown).replace(QChar::LineSeparator, u'\n'),
                         QString(whole.shown).replace(QChar::LineSeparator, u'\n'));
            QCOMPARE(inserted, whole.inserted);
            QCOMPARE(as_user_text(shown, 0, inserted), text);
        }
    }

    // A stretch asked for by lines ends with a block break right after them,
    // within a block or at its end.
    void a_stretch_of_lines_ends_right_after_them()
    {
        const QString verse = QStringLiteral("1:1 In the beginning God created the heaven and the earth.\n");
        const QString text = repeated(verse, verse.size() * 500);
        for (const int lines : {1, 31, 32, 33, 40, 100}) {
            const platform::internal::AreaStretch stretch =
                platform::internal::area_stretch(text, 0, text.size(), 0, lines);
            QCOMPARE(stretch.end, verse.size() * lines);
            QVERIFY(stretch.shown.endsWith(u'\n'));
            QCOMPARE(as_user_text(stretch.shown, 0, stretch.inserted), text.left(stretch.end));
        }
    }

    // A text of many screens is taken in by steps once its first screen is
    // shown; whatever the user does in the result area finds it all there
    // at once. Nothing runs the event loop between the view and the user's
    // action here, so no step has run when the action comes.
    void a_long_text_is_all_there_for_the_user_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("action");
        for (const char *where : {"home", "book"}) {
            for (const char *action : {"jump to the end", "select all and copy", "drag the scroll bar down"})
                QTest::addRow("%s, %s", where, action) << where << action;
        }
    }
    void a_long_text_is_all_there_for_the_user()
    {
        QFETCH(QString, where);
        QFETCH(QString, action);
        Folder folder;
        QByteArray genesis;
        for (int verse = 1; verse <= 20000; ++verse)
            genesis += "1:" + QByteArray::number(verse) + " And God said, Let there be light: and there was light.\n";
        write_small_bible(folder, {{QStringLiteral("genesis.txt"), genesis}});
        w = start();
        QString expected;
        if (where == "home") {
            QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
            QVERIFY(turn());
            expected = QString::fromUtf8(folder.read(scripture::text_folder::whole_text));
        } else {
            choose(selector(w, main_window::keys::books), QStringLiteral("Genesis"));
            QVERIFY(turn());
            expected = QString::fromUtf8(genesis);
        }
        QPlainTextEdit *result = area(w, main_window::keys::result);
        QScrollBar *bar = result->verticalScrollBar();
        if (action == "jump to the end") {
            result->setFocus();
            QTest::keyClick(result, Qt::Key_End, Qt::ControlModifier);
            // The cursor stands after the text's last character, and the
            // view has gone down with it.
            QCOMPARE(result->textCursor().position(), expected.size());
            until_painted(w);
            QVERIFY(result->viewport()->rect().contains(result->cursorRect().center()));
        } else if (action == "select all and copy") {
            QCOMPARE(copy_all(w), expected);
        } else {
            // The handle's top, which stays where it is however long the
            // text turns out to be, dragged past the bottom of the bar.
            QStyleOptionSlider handle;
            handle.initFrom(bar);
            handle.orientation = Qt::Vertical;
            handle.minimum = bar->minimum();
            handle.maximum = bar->maximum();
            handle.sliderPosition = handle.sliderValue = bar->value();
            handle.pageStep = bar->pageStep();
            handle.singleStep = bar->singleStep();
            const QRect on =
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &handle, QStyle::SC_ScrollBarSlider, bar);
            const QPoint grip(on.center().x(), on.top() + 2);
            QTest::mousePress(bar, Qt::LeftButton, {}, grip);
            QTest::mouseMove(bar, QPoint(grip.x(), bar->height() + 100));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grip.x(), bar->height() + 100));
            until_painted(w);
            // The view has gone down to the text's last line.
            const QTextCursor bottom = result->cursorForPosition(QPoint(4, result->viewport()->height() - 4));
            const qsizetype last_line = expected.lastIndexOf(u'\n', expected.size() - 2) + 1;
            QVERIFY2(bottom.position() >= last_line, qPrintable(QString::number(bottom.position())));
        }
        QVERIFY(result_of(w) == expected);
    }

    // A book file or Bible.txt with one line of a megabyte: shown, and copied
    // back equal to the file's text, wherever the program shows it.
    // The whole text of a start goes in while the window manager is still
    // putting the window up, and is laid out once the window has its size.
    // It scrolls as the same text put in once the window is up: the scroll
    // bar shows from the first paint and goes as far, and a text that fits
    // has none.
    void a_text_put_in_at_start_up_scrolls_as_one_put_in_later()
    {
        Folder folder;
        QByteArray genesis;
        for (int verse = 1; verse <= 20000; ++verse)
            genesis += "1:" + QByteArray::number(verse) + " And God said, Let there be light: and there was light.\n";
        write_small_bible(folder, {{QStringLiteral("genesis.txt"), genesis}});
        const QString whole = QString::fromUtf8(folder.read(scripture::text_folder::whole_text));
        w = start();
        QPlainTextEdit *result = area(w, main_window::keys::result);
        QScrollBar *bar = result->verticalScrollBar();
        const auto until_whole = [this, result, &whole] {
            while (result->document()->characterCount() - 1 < whole.size())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            until_painted(w);
        };
        until_painted(w);
        QVERIFY(bar->isVisible());
        until_whole();
        const int at_start = bar->maximum();
        QVERIFY(at_start > 0);
        QCOMPARE(result->toPlainText(), whole);

        QTest::mouseClick(qobject_cast<QToolButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        until_whole();
        QCOMPARE(bar->maximum(), at_start);

        platform::set_text(w, main_window::keys::result, QStringLiteral("1:1 In the beginning.\n"));
        until_painted(w);
        QVERIFY(!bar->isVisible());
    }

    void a_megabyte_line_is_shown_and_copied_whole_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("start-up") << "start-up";
        QTest::newRow("home") << "home";
        QTest::newRow("book") << "book";
        QTest::newRow("chapter") << "chapter";
        QTest::newRow("verse") << "verse";
        QTest::newRow("search hit") << "search";
    }
    void a_megabyte_line_is_shown_and_copied_whole()
    {
        QFETCH(QString, where);
        Folder folder;
        const QByteArray long_line = "1:2 " + QByteArray(1 << 20, 'x') + "\n";
        const QByteArray genesis = "1:1 In the beginning\n" + long_line + "2:1 Thus the heavens\n";
        write_small_bible(folder, {{book_file("Genesis"), genesis}});
        if (where == "start-up" || where == "home")
            folder.write(scripture::text_folder::whole_text, "Genesis\n" + genesis);
        w = start();
        QVERIFY(w);
        QString expected = QString::fromUtf8(genesis);
        if (where == "start-up") {
            expected = QString::fromUtf8("Genesis\n" + genesis);
        } else if (where == "home") {
            QTest::mouseClick(widget(w, main_window::keys::home), Qt::LeftButton);
            QVERIFY(turn());
            expected = QString::fromUtf8("Genesis\n" + genesis);
        } else if (where == "search") {
            QVERIFY(search(w, QStringLiteral("XXXXXXXXXX")));
            expected = QStringLiteral("Genesis\n") + QString::fromUtf8(long_line);
        } else {
            choose(selector(w, main_window::keys::books), QStringLiteral("Genesis"));
            QVERIFY(turn());
            if (where != "book") {
                choose(selector(w, main_window::keys::chapters), QStringLiteral("1"));
                QVERIFY(turn());
                expected = QString::fromUtf8("1:1 In the beginning\n" + long_line);
            }
            if (where == "verse") {
                choose(selector(w, main_window::keys::verses), QStringLiteral("2"));
                QVERIFY(turn());
                expected = QString::fromUtf8(long_line);
            }
        }
        QPlainTextEdit *result = area(w, main_window::keys::result);
        until_painted(w);
        QVERIFY(longest_block(result) <= 3 * longest_block_line);
        QCOMPARE(result_of(w).size(), expected.size());
        QVERIFY(result_of(w) == expected);
        const QString copied = copy_all(w);
        QCOMPARE(copied.size(), expected.size());
        QVERIFY(copied == expected);
    }

    // Whatever the script, the result area looks as it does with every line
    // shaped: points stay on their Hebrew letters, Arabic letters join,
    // combining accents sit on their letters, whether the line comes in with
    // the first screen or screens later.
    void every_line_looks_as_shaped_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("far"); // after screens of English verses
        const QList<std::pair<const char *, QString>> lines = {
            {"English", QStringLiteral("1:1 In the beginning God created \u201cthe heaven\u201d \u2014 and the earth.")},
            {"Greek, precomposed", QStringLiteral("1:1 \u1f18\u03bd \u1f00\u03c1\u03c7\u1fc7 \u1f26\u03bd \u1f41 \u03bb\u03cc\u03b3\u03bf\u03c2")},
            {"Hebrew, pointed", QStringLiteral("1:1 \u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea \u05d1\u05bc\u05b8\u05e8\u05b8\u05d0")},
            {"Arabic", QStringLiteral("1:1 \u0641\u0650\u064a \u0627\u0644\u0652\u0628\u064e\u062f\u0652\u0621\u0650 \u062e\u064e\u0644\u064e\u0642\u064e")},
            {"combining accents", QStringLiteral("1:1 Cre\u0301ation, lumie\u0300re, na\u0308he")},
        };
        for (const auto &[name, line] : lines) {
            QTest::addRow("%s, first screen", name) << line << false;
            QTest::addRow("%s, far down", name) << line << true;
        }
    }
    void every_line_looks_as_shaped()
    {
        QFETCH(QString, line);
        QFETCH(bool, far);
        Folder folder;
        write_small_bible(folder);
        QByteArray text;
        for (int verse = 1; far && verse <= 5000; ++verse)
            text += "1:" + QByteArray::number(verse) + " And God said, Let there be light: and there was light.\n";
        text += line.toUtf8() + '\n';
        folder.write(scripture::text_folder::whole_text, text);
        w = start();
        QPlainTextEdit *result = area(w, main_window::keys::result);
        result->setFocus();
        QTest::keyClick(result, Qt::Key_End, Qt::ControlModifier); // the line in view
        QCOMPARE(result_of(w), QString::fromUtf8(text));
        const QImage drawn = result->viewport()->grab().toImage();

        QFont font = result->font();
        font.setStyleStrategy(QFont::PreferDefault);
        result->setFont(font);
        QTest::keyClick(result, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(drawn, result->viewport()->grab().toImage());
    }

    // Marks of a search hit on a line cut by block breaks of ours fall on the
    // found characters, not shifted by the breaks before them: on a result
    // taken in at once, with its marks, and on one that comes in steps.
    void marks_on_a_long_line_fall_on_the_key_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("a result taken in at once") << 20000;
        QTest::newRow("a result that comes in steps") << 300000;
    }
    void marks_on_a_long_line_fall_on_the_key()
    {
        QFETCH(int, length);
        Folder folder;
        const QString line_text = QStringLiteral("1:1 ") + repeated(QStringLiteral("abcdefghij"), length) + u'\n';
        write_small_bible(folder, {{book_file("Exodus"), line_text.toUtf8()}});
        w = start();
        QVERIFY(search(w, QStringLiteral("FGH")));
        const QString shown_to_user = result_of(w);
        QCOMPARE(shown_to_user, QStringLiteral("Exodus\n") + line_text);

        QPlainTextEdit *result = area(w, main_window::keys::result);
        const QList<qsizetype> inserted = platform::internal::inserted_breaks(result_area(w));
        QVERIFY(!inserted.isEmpty());
        QTextDocument *document = result->document();
        qsizetype marked = 0;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            document->documentLayout()->blockBoundingRect(b); // lays it out, as scrolling to it would
            for (const QTextLayout::FormatRange &range : b.layout()->formats()) {
                for (int i = range.start; i < range.start + range.length; ++i) {
                    const qsizetype at = b.position() + i;
                    const qsizetype before =
                        std::lower_bound(inserted.cbegin(), inserted.cend(), at) - inserted.cbegin();
                    const QChar c = shown_to_user.at(at - before);
                    QVERIFY2(c == u'f' || c == u'g' || c == u'h', qPrintable(QString(c)));
                    ++marked;
                }
            }
        }
        QCOMPARE(marked, 3 * length / 10);
    }

    // A key far longer than a line edit holds by default comes through the
    // paste whole, and the search and its count message use it whole.
    void a_pasted_key_of_100000_characters_is_kept_whole()
    {
        Folder folder;
        const QString key = repeated(QStringLiteral("abcdefghij"), 100000);
        write_small_bible(folder, {{book_file("Exodus"), "1:1 " + key.toUtf8() + " end\n"}});
        w = start();
        QGuiApplication::clipboard()->setText(key);
        QLineEdit *box = line(w, main_window::keys::search_box);
        QCOMPARE(choose_menu_item(box, main_window::menu_items::paste).contains(main_window::menu_items::paste), true);
        QVERIFY(turn());
        QCOMPARE(box->text().size(), key.size());
        QVERIFY(box->text() == key);
        // The menu has gone; a window manager gives the window its focus back.
        activate(platform::widget_of(w));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(turn());
        const QString count = line(w, main_window::keys::count)->text();
        QCOMPARE(count, QStringLiteral("1 result found for '") + key + u'\'');
        QVERIFY(result_of(w) == QStringLiteral("Exodus\n1:1 ") + key + QStringLiteral(" end\n"));
    }

    // The box paints its whole line at every flash of a blinking cursor:
    // with a long key that alone would keep the waiting program busy. A short
    // key blinks as the desktop has it.
    void a_long_key_is_not_repainted_while_the_program_waits_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("blinks");
        QTest::newRow("a short key") << 4 << true;
        QTest::newRow("100,000 characters") << 100000 << false;
    }
    void a_long_key_is_not_repainted_while_the_program_waits()
    {
        QFETCH(int, length);
        QFETCH(bool, blinks);
        Folder folder;
        write_small_bible(folder);
        w = start();
        QGuiApplication::clipboard()->setText(repeated(QStringLiteral("love "), length));
        QLineEdit *box = line(w, main_window::keys::search_box);
        choose_menu_item(box, main_window::menu_items::paste);
        QVERIFY(turn());
        QCOMPARE(box->text().size(), length);
        activate(platform::widget_of(w));
        box->setFocus();
        QVERIFY(box->hasFocus());

        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        QTest::qWait(100); // what the paste itself left to paint
        box->installEventFilter(&count);
        // Two whole flash periods of the cursor: a blinking one shows and
        // hides at least twice.
        QTest::qWait(2 * qMax(QGuiApplication::styleHints()->cursorFlashTime(), 1000) + 100);
        box->removeEventFilter(&count);
        if (blinks)
            QVERIFY2(count.paints >= 2, qPrintable(QString::number(count.paints)));
        else
            QCOMPARE(count.paints, 0);

        // Cut short again, the key blinks as before.
        if (!blinks) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            type(box, "love");
            settle();
            QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime() > 0, true);
        }
    }

    // A text that would make the key longer than the box takes is refused
    // on every road into the box, with a message naming the limit; the box
    // keeps what it held.
    void a_text_past_the_limit_is_refused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("held");     // characters in the box before
        QTest::addColumn<int>("clipboard"); // characters on the clipboard
        QTest::addColumn<QString>("would_be");
        QTest::newRow("10 MB by the paste item") << "menu" << 3 << 10 * 1000 * 1000 << "10,000,000";
        QTest::newRow("10 MB by Ctrl+V") << "ctrl+v" << 3 << 10 * 1000 * 1000 << "10,000,003";
        QTest::newRow("Ctrl+V onto what the box holds") << "ctrl+v" << 60000 << 50000 << "110,000";
        QTest::newRow("one key typed past the limit") << "type" << 100000 << 0 << "100,001";
    }
    void a_text_past_the_limit_is_refused()
    {
        QFETCH(QString, road);
        QFETCH(int, held);
        QFETCH(int, clipboard);
        QFETCH(QString, would_be);
        Folder folder;
        write_small_bible(folder);
        w = start();
        QLineEdit *box = line(w, main_window::keys::search_box);
        const QString before = repeated(QStringLiteral("abc"), held);
        QGuiApplication::clipboard()->setText(before);
        choose_menu_item(box, main_window::menu_items::paste);
        QVERIFY(turn());
        QCOMPARE(box->text(), before);
        QGuiApplication::clipboard()->setText(repeated(QStringLiteral("xyz "), clipboard));
        activate(platform::widget_of(w));
        box->setFocus();
        box->end(false);

        PopupAnswerer answer;
        if (road == u"menu") {
            choose_menu_item(box, main_window::menu_items::paste);
            QVERIFY(turn());
        } else if (road == u"ctrl+v") {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(box, Qt::Key_X);
        }
        QTRY_COMPARE(answer.popups().size(), 1);
        const QString text = answer.popups().first().text;
        QVERIFY2(text.contains("at most 100,000 characters") && text.contains(would_be + " characters long")
                     && text.contains("keeps what it held"),
                 qPrintable(text));
        QVERIFY(box->text() == before);
        settle();
        QVERIFY(box->text() == before);

        // Up to the limit, the box takes it.
        box->selectAll();
        QGuiApplication::clipboard()->setText(repeated(QStringLiteral("xyz "), 100000));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), 100000);
        QCOMPARE(answer.popups().size(), 1);
    }

private:
    platform::Window *w = nullptr;
};

QTEST_MAIN(LongText)
#include "test_long_text.moc"
