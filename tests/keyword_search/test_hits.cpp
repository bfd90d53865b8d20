// A hit's shape: made, taken apart again, found under a place of the shown
// text, and traced back to its book file, chapter and verse.

#include "keyword_search/core/hits.h"
#include "scripture/core/bible_file_names.h"
#include "scripture/core/book_names.h"

#include <QTest>

using namespace keyword_search;

Q_DECLARE_METATYPE(std::optional<keyword_search::ChapterAndVerse>)

class Hits : public QObject {
    Q_OBJECT

private slots:
    void made_and_taken_apart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("a verse") << "John"
                                 << "3:16 For God so loved the world\n";
        QTest::newRow("a book's last line, without a line break") << "First Samuel"
                                                                  << "31:13 And they took their bones";
        QTest::newRow("a line that holds the name, a CR and a colon") << "Mark"
                                                                      << "1:1 Mark\r:\n";
        QTest::newRow("an empty line") << "Jude" << QString();
    }
    void made_and_taken_apart()
    {
        QFETCH(QString, name);
        QFETCH(QString, line);
        const QString hit = make_hit(name, line);
        QCOMPARE(hit, name + u'\n' + line); // what the scratch file and the result area hold
        const Hit parts = parse_hit(hit);
        QCOMPARE(parts.display_name.toString(), name);
        QCOMPARE(parts.line.toString(), line);
        QCOMPARE(hit.sliced(parts.line_start), line);
    }

    void a_text_without_a_line_break_is_a_name()
    {
        const QString text = QStringLiteral("John");
        const Hit parts = parse_hit(text);
        QCOMPARE(parts.display_name.toString(), text);
        QVERIFY(parts.line.isEmpty());
        QCOMPARE(parts.line_start, text.size());
    }

    void the_hit_under_a_place()
    {
        const QStringList hits = {make_hit(u"John", u"3:16 a\n"), make_hit(u"Acts", u"1:1 b"),
                                  make_hit(u"Jude", u"1:1 c\n")};
        const QString shown = hits.join(QString());
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const std::optional<HitPlace> place = hit_at(hits, at);
            QVERIFY(place);
            // The place lies within the hit found, and the hit stands there.
            QVERIFY(place->start <= at && at < place->start + hits[place->index].size());
            QCOMPARE(shown.sliced(place->start, hits[place->index].size()), hits[place->index]);
        }
        QCOMPARE(hit_at(hits, 0)->index, 0);
        QCOMPARE(hit_at(hits, hits[0].size())->index, 1);
        QCOMPARE(hit_at(hits, shown.size() - 1)->index, 2);
        QVERIFY(!hit_at(hits, shown.size()));
        QVERIFY(!hit_at(hits, -1));
        QVERIFY(!hit_at({}, 0));
    }

    void every_book_name_gives_its_file()
    {
        for (const QString &file : BibleFileNames::files())
            QCOMPARE(book_file(scripture::clean(file)), file);
        QCOMPARE(book_file(u"Eccliasiastes"), QStringLiteral("eccliasiastes.txt"));
        QCOMPARE(book_file(u"First Samuel"), QStringLiteral("first_samuel.txt"));
        QVERIFY(!book_file(u"first samuel")); // not a name the search gives
        QVERIFY(!book_file(u"Hezekiah"));
        QVERIFY(!book_file(u""));
    }

    void chapter_and_verse_of_a_line_data()
    {
        using Numbers = std::optional<ChapterAndVerse>;
        QTest::addColumn<QString>("line");
        QTest::addColumn<Numbers>("numbers");
        QTest::newRow("a verse") << "3:16 For God so loved the world\n" << Numbers({3, 16});
        QTest::newRow("nothing after the numbers") << "150:6" << Numbers({150, 6});
        QTest::newRow("a line break right after") << "1:1\n" << Numbers({1, 1});
        QTest::newRow("the verse ends at the first non-digit") << "2:3:4 x" << Numbers({2, 3});
        QTest::newRow("a verse with leading zeros") << "3:016 x" << Numbers({3, 16});
        QTest::newRow("a chapter with a leading zero is none") << "03:16 x" << Numbers();
        QTest::newRow("chapter 0 is none") << "0:1 x" << Numbers();
        QTest::newRow("verse 0 is none") << "1:0 x" << Numbers();
        QTest::newRow("a space before the chapter") << " 3:16 x" << Numbers();
        QTest::newRow("no verse number") << "3: x" << Numbers();
        QTest::newRow("no colon") << "316 x\n" << Numbers();
        QTest::newRow("a title") << "The Gospel of John\n" << Numbers();
        QTest::newRow("other scripts' digits") << QString::fromUtf8("\xD9\xA3:16 x") << Numbers();
        QTest::newRow("the largest int") << "2147483647:2147483647" << Numbers({2147483647, 2147483647});
        QTest::newRow("a chapter past it") << "2147483648:1" << Numbers();
        QTest::newRow("a verse past it") << "1:2147483648" << Numbers();
        QTest::newRow("an empty line") << "" << Numbers();
    }
    void chapter_and_verse_of_a_line()
    {
        QFETCH(QString, line);
        QFETCH(std::optional<ChapterAndVerse>, numbers);
        QCOMPARE(chapter_and_verse(line), numbers);
    }
};

QTEST_APPLESS_MAIN(Hits)
#include "test_hits.moc"
