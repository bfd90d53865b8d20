// Texts of some books, in the scripts they come in: a New Testament in Greek
// and an Old Testament in Hebrew, each a folder that records its books. They
// open on the whole text, offer and search their own books only and never
// speak of the others, find a Greek word in any letter case, lay Hebrew
// lines out right to left against the right edge, and copy exactly as the
// files hold them. A folder of all the books without the record still has a
// missing book told of.

#include "app/state.h"
#include "platform/gui_internal.h"
#include "platform/marks.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"
#include "scripture/core/text_books.h"
#include "scripture/core/text_folder_files.h"
#include "support/app_harness.h"
#include "windows/hits_window.h"
#include "windows/main_window.h"
#include "windows/range_window.h"

#include "platform/bar_chart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace harness;

namespace {

const QStringList catalogue = BibleFileNames::files();

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Text {
    QStringList books;
    QList<QPair<QString, QString>> given; // book file, its text; the others get a short one
    QString filler;                       // "%1": the book's place in the catalogue
};

// The Greek New Testament: "λόγος" in John 1:1 three times and 1:14, in
// capitals in Hebrews 4:12 (a final capital sigma), in title case in
// Revelation 19:13.
Text greek()
{
    return {
        catalogue.mid(39),
        {{"john.txt", u("1:1 Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, καὶ θεὸς ἦν ὁ λόγος.\n"
                        "1:2 οὗτος ἦν ἐν ἀρχῇ πρὸς τὸν θεόν.\n"
                        "1:14 Καὶ ὁ λόγος σὰρξ ἐγένετο\n")},
         {"hebrews.txt", u("1:1 Πολυμερῶς καὶ πολυτρόπως\n4:12 ΖΩΝ ΓΑΡ Ο ΛΌΓΟΣ ΤΟΥ ΘΕΟΥ\n")},
         {"revelation.txt", u("1:1 Ἀποκάλυψις Ἰησοῦ Χριστοῦ\n19:13 καὶ κέκληται τὸ ὄνομα αὐτοῦ ὁ Λόγος τοῦ θεοῦ.\n")}},
        u("1:1 Βίβλος %1.\n1:2 καὶ ἐγένετο.\n")};
}

// The Hebrew Old Testament, pointed.
Text hebrew()
{
    return {catalogue.first(39),
            {{"genesis.txt", u("1:1 בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃\n"
                               "1:2 וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ\n")}},
            u("1:1 דָּבָר %1\n1:2 וַיְהִי\n")};
}

// Writes the text as the importer does: its book files and the whole text,
// each line in composed form, and the record of its books. Gives the whole
// text.
QString write_text(const Folder &folder, const Text &text, bool with_record = true)
{
    QString whole;
    for (const QString &book : text.books) {
        QString lines = text.filler.arg(catalogue.indexOf(book) + 1);
        for (const auto &g : text.given) {
            if (g.first == book)
                lines = g.second;
        }
        lines = lines.normalized(QString::NormalizationForm_C);
        folder.write(book, lines.toUtf8());
        if (!whole.isEmpty())
            whole += u'\n';
        whole += scripture::clean(book) + u'\n' + lines;
    }
    folder.write(scripture::text_folder::whole_text, whole.toUtf8());
    if (with_record)
        folder.write(scripture::text_folder::books_record, scripture::books_record_text(text.books).toUtf8());
    return whole;
}

QStringList items_of(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QString count_of(platform::Window *w)
{
    return line(w, main_window::keys::count)->text();
}

// The result area's text under each of its marks.
QStringList marked_words(platform::Window *w)
{
    const QString shown = result_of(w);
    QStringList words;
    for (const platform::Span &span : platform::marks(w, main_window::keys::result))
        words.append(shown.sliced(span.start, span.length));
    return words;
}

QString copied_whole(platform::Window *w)
{
    QPlainTextEdit *result = area(w, main_window::keys::result);
    result->setFocus();
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    choose_menu_item(result, main_window::menu_items::copy);
    if (!turn())
        return {};
    return QGuiApplication::clipboard()->text();
}

// Where the ink of one screen line of the result area lies, as painted: the
// columns of the marks' background, and those of anything else drawn on the
// area's own background.
struct RowInk {
    int ink_left = -1, ink_right = -1;   // not the marks
    int mark_left = -1, mark_right = -1; // the marks' background
    int width = 0;                       // of the view
};

bool near(QRgb a, QColor b, int by)
{
    return std::abs(qRed(a) - b.red()) <= by && std::abs(qGreen(a) - b.green()) <= by
           && std::abs(qBlue(a) - b.blue()) <= by;
}

RowInk row_ink(platform::Window *w, int position)
{
    QPlainTextEdit *result = area(w, main_window::keys::result);
    QTextCursor at(result->document());
    at.setPosition(position);
    const QRect row = result->cursorRect(at);
    const QImage image = result->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = result->palette().color(QPalette::Base);
    const QColor mark = platform::internal::mark_background();
    RowInk ink;
    ink.width = image.width();
    for (int y = std::max(0, row.top() + 1); y < std::min(image.height(), row.bottom()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (near(pixel, base, 40))
                continue;
            int &left = near(pixel, mark, 6) ? ink.mark_left : ink.ink_left;
            int &right = near(pixel, mark, 6) ? ink.mark_right : ink.ink_right;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    }
    return ink;
}

} // namespace

class TextsOfSomeBooks : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void open_on_their_own_books_data()
    {
        QTest::addColumn<bool>("is_greek");
        QTest::newRow("a Greek New Testament") << true;
        QTest::newRow("a Hebrew Old Testament") << false;
    }
    void open_on_their_own_books()
    {
        QFETCH(bool, is_greek);
        const Text text = is_greek ? greek() : hebrew();
        Folder folder;
        const QString whole = write_text(folder, text);
        PopupAnswerer answer;
        platform::Window *w = start();
        QVERIFY(w);

        // The whole text, and the book selector of its books alone.
        QCOMPARE(result_of(w), whole);
        QComboBox *books = selector(w, main_window::keys::books);
        QCOMPARE(items_of(books), scripture::cleanlist(text.books));
        QCOMPARE(books->currentText(), scripture::clean(text.books.first()));
        QCOMPARE(app::state().files, text.books);

        // Each book opens; the range window offers the same books, and
        // "reset to defuault" gives them back.
        choose(books, scripture::clean(text.books.last()));
        QVERIFY(turn());
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read(text.books.last())));
        QVERIFY(narrow(w, scripture::clean(text.books[1]), scripture::clean(text.books[2])));
        QCOMPARE(app::state().files, text.books.mid(1, 2));
        platform::Window *range = open_range(w);
        QVERIFY(range);
        QCOMPARE(items_of(selector(range, range_window::keys::start)), scripture::cleanlist(text.books.mid(1, 2)));
        QTest::mouseClick(qobject_cast<QPushButton *>(widget(range, range_window::keys::reset)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(app::state().files, text.books);

        // A search of every verse 1:1 finds one line in each of its books,
        // and speaks of no other book.
        QVERIFY(search(w, QStringLiteral("1:1 ")));
        QCOMPARE(keyword_search::multiple_results(app::state().latest).size(), text.books.size());
        QCOMPARE(count_of(w), QStringLiteral("%1 results found for '1:1 '").arg(text.books.size()));
        QVERIFY2(answer.popups().isEmpty(), qPrintable(answer.popups().value(0).text));

        // Copying gives the hits, and the whole text, exactly as the files
        // hold them.
        QCOMPARE(copied_whole(w), keyword_search::multiple_results(app::state().latest).join(QString()));
        QTest::mouseClick(qobject_cast<QAbstractButton *>(widget(w, main_window::keys::home)), Qt::LeftButton);
        QVERIFY(turn());
        QCOMPARE(copied_whole(w), whole);
        QVERIFY(answer.popups().isEmpty());
    }

    // The next and previous chapter go through the books the text holds,
    // and "go to" a book it never had says so, naming no file.
    void chapter_steps_and_go_to_keep_to_its_books()
    {
        Folder folder;
        write_text(folder, greek());
        PopupAnswerer answer;
        platform::Window *w = start();
        QComboBox *books = selector(w, main_window::keys::books);
        auto next = [&] {
            return act_at_wait([&] {
                activate(platform::widget_of(w));
                area(w, main_window::keys::result)->setFocus();
                press(Qt::Key_PageDown, Qt::ControlModifier);
            });
        };
        choose(books, QStringLiteral("Matthew"));
        QVERIFY(turn());
        // Before Matthew there is no book of this text (in all the books,
        // Malachi's last chapter): the key does nothing.
        activate(platform::widget_of(w));
        area(w, main_window::keys::result)->setFocus();
        press(Qt::Key_PageUp, Qt::ControlModifier);
        settle();
        QCOMPARE(books->currentText(), QStringLiteral("Matthew"));
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read("matthew.txt")));
        QVERIFY(next()); // the book's first and only chapter
        QCOMPARE(books->currentText(), QStringLiteral("Matthew"));
        QVERIFY(next());
        QCOMPARE(books->currentText(), QStringLiteral("Mark"));
        QCOMPARE(result_of(w), QString::fromUtf8(folder.read("mark.txt")));
        QVERIFY(answer.popups().isEmpty());

        QLineEdit *box = line(w, main_window::keys::search_box);
        for (const QString &typed : {QStringLiteral("Genesis 1"), QStringLiteral("John 1:2")}) {
            box->clear();
            box->setFocus();
            type(box, typed);
            settle();
            QVERIFY(act_at_wait([&] { choose_menu_item(box, main_window::menu_items::go_to); }));
        }
        QCOMPARE(answer.popups().size(), 1);
        QCOMPARE(answer.popups()[0].text, QStringLiteral("This text does not hold Genesis."));
        QCOMPARE(books->currentText(), QStringLiteral("John"));
        QCOMPARE(result_of(w), u("1:2 οὗτος ἦν ἐν ἀρχῇ πρὸς τὸν θεόν.\n").normalized(QString::NormalizationForm_C));
    }

    // A Greek word in capitals, small letters or title case finds the same
    // lines, final sigma or not, and the marks stand on the word as written.
    void greek_in_any_letter_case()
    {
        Folder folder;
        write_text(folder, greek());
        PopupAnswerer answer;
        platform::Window *w = start();
        QStringList first_hits;
        for (const QString &key : {u("ΛΌΓΟΣ"), u("λόγος"), u("Λόγος")}) {
            QVERIFY(search(w, key));
            QCOMPARE(count_of(w), QStringLiteral("4 results found for '%1'").arg(key));
            if (first_hits.isEmpty())
                first_hits = keyword_search::multiple_results(app::state().latest);
            QCOMPARE(keyword_search::multiple_results(app::state().latest), first_hits);
            QCOMPARE(marked_words(w),
                     (QStringList{u("λόγος"), u("λόγος"), u("λόγος"), u("λόγος"), u("ΛΌΓΟΣ"), u("Λόγος")}));
        }
        QCOMPARE(first_hits.first(),
                 u("John\n") + QString::fromUtf8(folder.read("john.txt")).section(u'\n', 0, 0) + u'\n');
        // The chart has a bar for each of the 27 books, and says nothing of a
        // narrowed range.
        choose_menu_item(widget(w, main_window::keys::result), main_window::menu_items::hits_by_book);
        QVERIFY(turn());
        platform::Window *hits = app::state().hits_view.window;
        QVERIFY(hits);
        const platform::Chart &chart =
            static_cast<platform::internal::BarChart *>(widget(hits, hits_window::keys::chart))->canvas()->chart();
        QCOMPARE(chart.bars.size(), 27);
        QCOMPARE(chart.heading, u("'Λόγος': 4 hits in 3 books"));
        QVERIFY(answer.popups().isEmpty());
    }

    // Every Hebrew verse line is laid out right to left against the right
    // edge, its number at the right; the book's name in Latin letters stays
    // at the left, and so does every line of a left-to-right text.
    void right_to_left_lines_against_the_right_edge_data()
    {
        QTest::addColumn<bool>("is_greek");
        QTest::newRow("Hebrew, right to left") << false;
        QTest::newRow("Greek, left to right") << true;
    }
    void right_to_left_lines_against_the_right_edge()
    {
        QFETCH(bool, is_greek);
        Folder folder;
        write_text(folder, is_greek ? greek() : hebrew());
        PopupAnswerer answer;
        platform::Window *w = start();
        until_painted(w);
        const int first_verse = int(scripture::clean(is_greek ? "matthew.txt" : "genesis.txt").size()) + 1;

        // The whole text: the name, then the first verse.
        const RowInk name = row_ink(w, 0);
        const RowInk verse = row_ink(w, first_verse);
        QVERIFY(name.ink_left >= 0 && verse.ink_left >= 0);
        QVERIFY2(name.ink_left < 20, qPrintable(QString::number(name.ink_left)));
        if (is_greek) {
            QVERIFY2(verse.ink_left < 20, qPrintable(QString::number(verse.ink_left)));
            QVERIFY(verse.ink_right < verse.width / 2);
        } else {
            QVERIFY2(verse.ink_right > verse.width - 20, qPrintable(QString::number(verse.ink_right)));
            QVERIFY(verse.ink_left > verse.width / 3);
        }

        // The number, marked by a search, stands at the line's start: the
        // right end of a Hebrew line, the left end of a Greek one.
        QVERIFY(search(w, QStringLiteral("1:1")));
        until_painted(w);
        const RowInk hit = row_ink(w, first_verse);
        QVERIFY(hit.mark_left >= 0);
        if (is_greek) {
            QVERIFY2(hit.mark_left < 20, qPrintable(QString::number(hit.mark_left)));
            QVERIFY(hit.ink_right > hit.mark_right);
        } else {
            QVERIFY2(hit.mark_right > hit.width - 20, qPrintable(QString::number(hit.mark_right)));
            QVERIFY(hit.ink_left < hit.mark_left);    // the words to its left
            QVERIFY(hit.ink_right <= hit.mark_right); // and nothing to its right
        }
        // The hit's book name stays at the left.
        QVERIFY(row_ink(w, 0).ink_left < 20);
        QVERIFY(answer.popups().isEmpty());
    }

    // Without the record a folder holds every book: one that is missing is
    // told of when the search reaches it, as ever. With a record, a book it
    // names that is missing is told of too; the others are never looked for.
    void missing_books_data()
    {
        QTest::addColumn<bool>("with_record");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<bool>("told");
        QTest::newRow("all the books, one missing") << false << "jude.txt" << true;
        QTest::newRow("the New Testament, one of it missing") << true << "jude.txt" << true;
        QTest::newRow("the New Testament, the Old one absent") << true << QString() << false;
    }
    void missing_books()
    {
        QFETCH(bool, with_record);
        QFETCH(QString, removed);
        QFETCH(bool, told);
        Folder folder;
        Text text = greek();
        if (!with_record)
            text.books = catalogue;
        write_text(folder, text, with_record);
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(folder.file_path(removed)));
        PopupAnswerer answer;
        platform::Window *w = start();
        QVERIFY(answer.popups().isEmpty());
        QCOMPARE(items_of(selector(w, main_window::keys::books)).size(), text.books.size());
        QVERIFY(search(w, QStringLiteral("1:1 ")));
        QCOMPARE(answer.popups().size(), told ? 1 : 0);
        if (told) {
            QVERIFY(answer.popups()[0].text.startsWith(u("These book files could not be searched")));
            QVERIFY(answer.popups()[0].text.contains(u("\"%1\"").arg(removed)));
            QVERIFY(answer.popups()[0].text.contains(u("is missing")));
        }
        QCOMPARE(keyword_search::multiple_results(app::state().latest).size(),
                 text.books.size() - (removed.isEmpty() ? 0 : 1));
    }

    // A record that is not in its form is told of once, at start-up, and
    // the program offers every book, as for a folder without it.
    void a_faulty_record_is_told_at_start_up()
    {
        Folder folder;
        write_small_bible(folder);
        folder.write(scripture::text_folder::books_record, "john.txt\nmark.txt\n");
        PopupAnswerer answer;
        platform::Window *w = start();
        QVERIFY(w);
        QCOMPARE(answer.popups().size(), 1);
        const QString told = answer.popups()[0].text;
        QVERIFY2(told.startsWith(u("Which books this text holds cannot be told")), qPrintable(told));
        QVERIFY(told.contains(u("\"%1\"").arg(scripture::text_folder::books_record)));
        QVERIFY(told.contains(u("\"mark.txt\" on line 2 after \"john.txt\"")));
        QCOMPARE(items_of(selector(w, main_window::keys::books)), scripture::cleanlist(catalogue));
        QCOMPARE(app::state().files, catalogue);
    }
};

QTEST_MAIN(TextsOfSomeBooks)
#include "test_texts_of_some_books.moc"
